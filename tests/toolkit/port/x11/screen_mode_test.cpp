// The kept monitor list follows the screen's mode: size and refresh rate.
// These tests change the mode of the X server they run on, which would
// disturb every other test on it: suites named "...OnPrivateServer" run on
// an X server of their own (see kivo_add_test_dir).
#include "x11_fixture.h"

#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstring>

namespace kivo::test {
namespace {

class MonitorsOnPrivateServer : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFailure()) return;  // no X server (or a required one did not answer)
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(raw_, root_);
    ASSERT_TRUE(res && res->ncrtc > 0 && res->noutput > 0);
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(raw_, res, res->crtcs[0]);
    ASSERT_NE(crtc, nullptr);
    original_mode_ = crtc->mode;
    XRRFreeCrtcInfo(crtc);
    XRRFreeScreenResources(res);
  }
  void TearDown() override {
    if (raw_ && original_mode_) set_mode(original_mode_);
    X11Test::TearDown();
  }

  // A mode of the given size whose refresh rate follows from the dot clock
  // (made on the first output if the server lacks it).
  RRMode make_mode(unsigned width, unsigned height, unsigned long dot_clock) {
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(raw_, root_);
    RRMode mode = 0;
    for (int i = 0; i < res->nmode; ++i) {
      const XRRModeInfo& m = res->modes[i];
      if (m.width == width && m.height == height && m.dotClock == dot_clock) mode = m.id;
    }
    if (!mode) {
      std::string name = std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(dot_clock);
      XRRModeInfo info;
      std::memset(&info, 0, sizeof info);
      info.width = width;
      info.height = height;
      info.dotClock = dot_clock;
      info.hTotal = width + kHBlank;
      info.vTotal = height + kVBlank;
      info.name = name.data();
      info.nameLength = unsigned(name.size());
      mode = XRRCreateMode(raw_, root_, &info);
      XRRAddOutputMode(raw_, res->outputs[0], mode);
    }
    XRRFreeScreenResources(res);
    return mode;
  }
  // Puts the first CRTC in a mode, as a user changing the resolution would.
  void set_mode(RRMode mode) {
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(raw_, root_);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(XRRSetCrtcConfig(raw_, res, res->crtcs[0], CurrentTime, 0, 0, mode, RR_Rotate_0, res->outputs, 1),
              0);
    XSync(raw_, False);
    XRRFreeScreenResources(res);
  }

  static constexpr unsigned kHBlank = 370, kVBlank = 30;
  RRMode original_mode_ = 0;
};

// Each change shows in the list (and in the work area, which lies on the
// primary monitor); the same process then goes on timing frames to the
// vertical blank and presenting a window's pictures.
TEST_F(MonitorsOnPrivateServer, ListFollowsSizeAndRateChanges) {
  auto& monitors = backend().monitors();
  struct Case {
    unsigned width, height;
    unsigned long dot_clock;
  } cases[] = {
      {1280, 720, 74250000},    // smaller
      {1920, 1080, 74250000},   // the full size again, about 29 Hz
      {1920, 1080, 148500000},  // the same size at about 58 Hz
  };
  for (const Case& c : cases) {
    const double hz =
        std::round(double(c.dot_clock) / (double(c.width + kHBlank) * double(c.height + kVBlank)) * 100) / 100;
    const port::Rect bounds{0, 0, int(c.width), int(c.height)};
    set_mode(make_mode(c.width, c.height, c.dot_clock));
    EXPECT_TRUE(wait_property([&] {
      const port::MonitorInfo m = monitors.list().front();
      return m.bounds == bounds && m.refresh_hz == hz;
    })) << c.width << "x" << c.height << " at " << hz << " Hz";
    const port::MonitorInfo m = monitors.list().front();
    EXPECT_EQ(m.visible_lines, int(c.height));
    EXPECT_EQ(m.total_lines, int(c.height + kVBlank));
    const port::Rect work = backend().desktop().work_area();
    EXPECT_GT(work.width, 0);
    EXPECT_LE(work.x + work.width, bounds.width);
    EXPECT_LE(work.y + work.height, bounds.height);
  }

  const port::WindowId w = open(spec(100, 100, 320, 64));
  ASSERT_NE(w, 0u);
  pump_for(100);
  port::Surface* s = backend().surfaces().create(320, 64);
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 5; ++i) {
    std::fill(s->pixels, s->pixels + 64 * s->stride, uint32_t(0x102030 * (i + 1)));
    if (!windows().present_on_vblank(w, *s, 0, 0, 320, 64, 0, 0)) windows().present(w, *s, 0, 0, 320, 64, 0, 0, true);
    pump_for(30);
  }
  backend().surfaces().destroy(s);
  if (backend().capabilities().vertical_blank) {
    port::VblankTiming timing;
    ASSERT_TRUE(monitors.vblank_timing(0, timing));
    EXPECT_GT(timing.period_us, 2000);
    EXPECT_LT(timing.period_us, 100000);
    EXPECT_GE(monitors.scan_line(0), 0);
  }
}

}  // namespace
}  // namespace kivo::test
