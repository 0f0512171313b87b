// Choosing the wayland backend: only where a compositor with layer-shell
// answers; what it says it cannot do.
#include "toolkit/port/backend_list.h"
#include "wayland_fixture.h"

namespace kivo::test {
namespace {

using BackendChoice = WaylandTest;

const port::BackendEntry* wayland_entry() {
  for (const port::BackendEntry* e : port::backend_list())
    if (std::string(e->name) == "wayland") return e;
  return nullptr;
}

TEST_F(BackendChoice, ProbeAnswersOnlyWhereTheCompositorConnects) {
  const port::BackendEntry* entry = wayland_entry();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->probe());
  const std::string saved = std::getenv("WAYLAND_DISPLAY");
  // Each fallback is announced in one line; an unset display is no fallback.
  struct Case {
    const char* value;
    const char* said;
  };
  for (const Case c : {Case{"", ""}, Case{"kivo-no-such-display",
                                          "kivo: the Wayland display \"kivo-no-such-display\" does not answer, "
                                          "trying the next backend\n"}}) {
    SCOPED_TRACE(c.value);
    setenv("WAYLAND_DISPLAY", c.value, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(entry->probe());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
  }
  setenv("WAYLAND_DISPLAY", saved.c_str(), 1);
  EXPECT_TRUE(entry->probe());
}

TEST_F(BackendChoice, CapabilitiesSayWhatWaylandGivesNoClient) {
  const port::Capabilities caps = backend().capabilities();
  EXPECT_STREQ(backend().name(), "wayland");
  EXPECT_TRUE(caps.real_display);
  EXPECT_TRUE(caps.work_area_reservation);
  EXPECT_FALSE(caps.foreign_windows);
  EXPECT_FALSE(caps.synthetic_input);
  EXPECT_FALSE(caps.scan_line);
  int x = 0, y = 0;
  EXPECT_FALSE(backend().desktop().pointer_position(x, y));
  EXPECT_TRUE(backend().desktop().top_levels().empty());
  EXPECT_EQ(backend().desktop().window_at(10, 10), 0u);
  const auto monitors = backend().monitors().list();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(monitors.front().name, "HEADLESS-1");
  EXPECT_EQ(monitors.front().bounds, (port::Rect{0, 0, 1920, 1080}));
  EXPECT_NEAR(monitors.front().refresh_hz, 60, 1);
}

}  // namespace
}  // namespace kivo::test
