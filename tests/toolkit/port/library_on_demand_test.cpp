// Libraries opened on first use: a call resolves to the library's own, a
// missing library or call says which, and the first answer stands.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/port/posix/library_on_demand.h"

namespace {

using kivo::port::LibraryOnDemand;

TEST(LibraryOnDemand, CallsResolveToTheLibrarysOwn) {
  LibraryOnDemand library("libc.so.6");
  size_t (*length)(const char*) = nullptr;
  int binds = 0;
  auto bind = [&](LibraryOnDemand& lib) {
    ++binds;
    return lib.symbol("strlen", length);
  };
  ASSERT_TRUE(library.open(bind));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
  EXPECT_TRUE(library.open(bind));  // opened once: bind does not run again
  EXPECT_EQ(binds, 1);
  EXPECT_EQ(library.error(), "");
}

TEST(LibraryOnDemand, WhatIsMissingIsNamedAndStaysMissing) {
  struct Case {
    const char* soname;
    const char* call;
    const char* said;
  };
  const Case cases[] = {
      {"libkivo-no-such-library.so.0", "strlen", "cannot open libkivo-no-such-library.so.0"},
      {"libc.so.6", "kivo_no_such_call", "libc.so.6 lacks kivo_no_such_call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soname);
    LibraryOnDemand library(c.soname);
    void (*call)() = nullptr;
    auto bind = [&](LibraryOnDemand& lib) { return lib.symbol(c.call, call); };
    EXPECT_FALSE(library.open(bind));
    EXPECT_EQ(call, nullptr);
    EXPECT_EQ(library.error().rfind(c.said, 0), 0u) << library.error();
    EXPECT_FALSE(library.open(bind));
  }
}

}  // namespace
