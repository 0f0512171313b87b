// The Files service on Linux: names that are pipes or devices are refused
// without blocking the caller.
#include "toolkit/port/files.h"

#include <sys/stat.h>

#include <string>

#include "support/test_support.h"
#include "toolkit/port/backend.h"

namespace {

TEST(PortFiles, PipesAndDevicesAreRefusedWithoutBlocking) {
  kivo::test::TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string out;
  bool truncated = false;
  // Opening a pipe with no writer would block a plain reader forever.
  EXPECT_FALSE(kivo::port::backend().files().read_regular(fifo, 100, out, truncated));
  EXPECT_FALSE(kivo::port::backend().files().read_regular("/dev/zero", 100, out, truncated))
      << "an endless device is not read either";
  EXPECT_EQ(out, "");
}

}  // namespace
