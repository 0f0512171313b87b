// Monitors from XRandR and the vertical blank from the Present extension.
// On Xvfb the Present timing comes from the server's own clock; the
// answers must agree with each other whichever way the server goes.
#include "x11_fixture.h"

#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace kivo::test {
namespace {

using Monitors = X11Test;

TEST_F(Monitors, ListComesFromRandrPrimaryFirst) {
  const auto monitors = backend().monitors().list();
  ASSERT_FALSE(monitors.empty());
  const port::MonitorInfo& m = monitors.front();
  EXPECT_TRUE(m.primary);
  EXPECT_FALSE(m.name.empty());
  EXPECT_EQ(m.bounds, (port::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(m.visible_lines, 1080);
  EXPECT_GE(m.refresh_hz, 0);
  if (m.total_lines) {
    EXPECT_GT(m.total_lines, m.visible_lines);
  }
  for (size_t i = 1; i < monitors.size(); ++i) EXPECT_FALSE(monitors[i].primary);
}

TEST_F(Monitors, VerticalBlankAnswersAgree) {
  auto& monitors = backend().monitors();
  auto& clock = backend().clock();
  const bool source = backend().capabilities().vertical_blank;
  const bool waited = monitors.wait_vblank(0);
  port::VblankTiming timing;
  const bool timed = monitors.vblank_timing(0, timing);
  const int line = monitors.scan_line(0);
  EXPECT_EQ(waited, source);
  EXPECT_EQ(timed, source);
  EXPECT_EQ(line >= 0, source);
  EXPECT_EQ(backend().capabilities().scan_line, source);
  if (!source) return;
  // The last retrace lies in the past, less than a period or two ago.
  EXPECT_GT(timing.period_us, 2000);
  EXPECT_LT(timing.period_us, 100000);
  const int64_t now = clock.now_us();
  EXPECT_LE(timing.last_vblank_us, now);
  EXPECT_LT(now - timing.last_vblank_us, 2 * timing.period_us + 5000);
  const auto info = monitors.list().front();
  const int total = info.total_lines ? info.total_lines : info.visible_lines + info.visible_lines / 24;
  EXPECT_LT(line, total);
  // Waiting really waits for the next one: ten of them take about ten periods.
  const int64_t start = clock.now_us();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(monitors.wait_vblank(0));
  const int64_t took = clock.now_us() - start;
  EXPECT_GT(took, 8 * timing.period_us);
  EXPECT_LT(took, 20 * timing.period_us);
  // Retrace times move on by whole periods.
  port::VblankTiming later;
  ASSERT_TRUE(monitors.vblank_timing(0, later));
  EXPECT_GE(later.last_vblank_us, timing.last_vblank_us + 8 * timing.period_us);
}

// Sets the first CRTC to a mode of the given size (made if the server lacks
// it), as a user changing the resolution would.
void SetMonitorSize(::Display* d, unsigned width, unsigned height) {
  const ::Window root = DefaultRootWindow(d);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root);
  ASSERT_TRUE(res && res->ncrtc > 0 && res->noutput > 0);
  RRMode mode = 0;
  for (int i = 0; i < res->nmode; ++i)
    if (res->modes[i].width == width && res->modes[i].height == height) mode = res->modes[i].id;
  if (!mode) {
    XRRModeInfo info;
    std::memset(&info, 0, sizeof info);
    std::string name = std::to_string(width) + "x" + std::to_string(height);
    info.width = width;
    info.height = height;
    info.dotClock = 74250000;
    info.hTotal = width + 370;
    info.vTotal = height + 30;
    info.name = name.data();
    info.nameLength = unsigned(name.size());
    mode = XRRCreateMode(d, root, &info);
    XRRAddOutputMode(d, res->outputs[0], mode);
  }
  EXPECT_EQ(XRRSetCrtcConfig(d, res, res->crtcs[0], CurrentTime, 0, 0, mode, RR_Rotate_0, res->outputs, 1), 0);
  XSync(d, False);
  XRRFreeScreenResources(res);
}

// The list is not read from the server at every call but again when the
// server tells of a change: a new resolution shows at once.
TEST_F(Monitors, ListFollowsAResolutionChange) {
  auto& monitors = backend().monitors();
  ASSERT_EQ(monitors.list().front().bounds, (port::Rect{0, 0, 1920, 1080}));
  SetMonitorSize(raw_, 1280, 720);
  EXPECT_TRUE(wait_property([&] { return monitors.list().front().bounds == port::Rect{0, 0, 1280, 720}; }));
  SetMonitorSize(raw_, 1920, 1080);
  EXPECT_TRUE(wait_property([&] { return monitors.list().front().bounds == port::Rect{0, 0, 1920, 1080}; }));
}

TEST_F(Monitors, UnknownMonitorHasNoVerticalBlank) {
  auto& monitors = backend().monitors();
  port::VblankTiming timing;
  EXPECT_FALSE(monitors.wait_vblank(7));
  EXPECT_FALSE(monitors.vblank_timing(-1, timing));
  EXPECT_EQ(monitors.scan_line(7), -1);
}

}  // namespace
}  // namespace kivo::test
