// Letter and digit rotation.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/text/textrot.h"

namespace {

TEST(TextRotation, Rot13AndRot18) {
  std::string a = "abc XYZ 09!";
  kvrot13(a);
  EXPECT_EQ(a, "nop KLM 09!");
  std::string b = "abc09";
  kvrot18(b);
  EXPECT_EQ(b, "nop54");
  kvrot18(b);
  EXPECT_EQ(b, "abc09") << "rot18 is its own inverse";
  char c[] = "Hello, World 2026";
  kvrot18(c);
  kvrot18(c);
  EXPECT_STREQ(c, "Hello, World 2026");
}

}  // namespace
