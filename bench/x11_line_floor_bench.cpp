// The least an X client that scrolls a line at the refresh rate can cost,
// itself and the X server, measured beside nothing else:
//   OneCopyPerFrame  the thread sleeps until each refresh, copies the
//                    line's 1920x38 stretch of text from a band pixmap into
//                    its window and flushes: one wake, one request and one
//                    write per frame, nothing else (the ticker's x11 frame
//                    at its barest);
//   QueuedAhead/K    the thread wakes once per K frames and queues the next
//                    K frames with PresentPixmap, each showing the band at
//                    its own offset at its own target refresh: fewer wakes
//                    of the client, the X server still shows every frame.
// Each reports per frame client_us (this process) and xserver_us (the X
// server's threads from /proc; its process id is read from the display's
// lock file, or KIVO_XSERVER_PID), and the same as a share of one core at
// the frame rate (client_pct, xserver_pct), comparable with measure-line's
// exact CPU figures. A run lasts KIVO_FLOOR_SECONDS (default 15) at 60 Hz.
// Run it under tools/with-xvfb:
//   tools/with-xvfb build/bench/x11_line_floor_bench
// or beside the ticker: tools/measure-line --floor --against=DIR.
#include <benchmark/benchmark.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xpresent.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "bench/process_cpu.h"

namespace {

constexpr int kWidth = 1920, kLineHeight = 50;
constexpr int kBandHeight = 38, kBandTop = 6;  // the text band of a default line
constexpr int kBandWidth = 2 * kWidth;         // every column twice, as the ticker keeps it
constexpr int kStep = 2;                       // pixels the text moves per frame
constexpr int64_t kPeriodNs = 1000000000 / 60;

int64_t monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t process_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void sleep_until(int64_t ns) {
  const timespec t{time_t(ns / 1000000000), long(ns % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
}

// The X server's process id: KIVO_XSERVER_PID, else the lock file of the
// display DISPLAY names (":N" or ":N.S" on this machine).
std::string xserver_pid() {
  if (const char* pid = std::getenv("KIVO_XSERVER_PID")) return pid;
  const char* display = std::getenv("DISPLAY");
  if (!display || display[0] != ':') return "";
  const std::string number = std::string(display + 1).substr(0, std::string(display + 1).find('.'));
  std::ifstream lock("/tmp/.X" + number + "-lock");
  long pid = 0;
  return lock >> pid && pid > 0 ? std::to_string(pid) : "";
}

int frames_to_run() {
  const char* seconds = std::getenv("KIVO_FLOOR_SECONDS");
  const int s = seconds ? std::atoi(seconds) : 15;
  return std::clamp(s, 1, 3600) * 60;
}

// A line window of its own (no window manager's frame) and the band pixmap
// with text-like content in it.
struct Line {
  Display* dpy = nullptr;
  Window window = None;
  Pixmap band = None;
  GC gc = nullptr;

  bool open() {
    dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
    window = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, kWidth, kLineHeight, 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(dpy, window);
    const int depth = DefaultDepth(dpy, DefaultScreen(dpy));
    band = XCreatePixmap(dpy, window, kBandWidth, kBandHeight, unsigned(depth));
    gc = XCreateGC(dpy, window, 0, nullptr);
    XSetGraphicsExposures(dpy, gc, False);
    XImage* image = XCreateImage(dpy, DefaultVisual(dpy, DefaultScreen(dpy)), unsigned(depth), ZPixmap, 0, nullptr,
                                 kBandWidth, kBandHeight, 32, 0);
    if (!image) return false;
    image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * kBandHeight));
    uint32_t seed = 12345;
    for (int x = 0; x < kWidth;) {  // glyph-like blocks, the second half repeats the first
      seed = seed * 1103515245 + 12345;
      const int glyph = 6 + int(seed >> 28);
      const bool gap = ((seed >> 20) & 7) == 0;
      for (int gx = x; gx < std::min(kWidth, x + glyph); ++gx)
        for (int y = 0; y < kBandHeight; ++y) {
          const bool ink = !gap && gx < x + glyph - 1 && y >= 6 && y < kBandHeight - 6 &&
                           ((gx * 7 + y * 3 + int(seed >> 24)) % 5) < 2;
          const unsigned long pixel = ink ? 0xf0f0f0 : 0x203040;
          XPutPixel(image, gx, y, pixel);
          XPutPixel(image, gx + kWidth, y, pixel);
        }
      x += glyph;
    }
    XPutImage(dpy, band, gc, image, 0, 0, 0, 0, kBandWidth, kBandHeight);
    XDestroyImage(image);
    XSync(dpy, False);
    return true;
  }
  ~Line() {
    if (!dpy) return;
    if (gc) XFreeGC(dpy, gc);
    if (band) XFreePixmap(dpy, band);
    if (window) XDestroyWindow(dpy, window);
    XCloseDisplay(dpy);
  }
};

// Measures the loop `run(frames)` and sets the counters per frame.
template <class Run>
void measure(benchmark::State& state, Run run) {
  const std::string server = xserver_pid();
  const int frames = frames_to_run();
  for (auto _ : state) {
    const int64_t wall0 = monotonic_ns(), cpu0 = process_cpu_ns(), x0 = ProcessThreadsCpuNs(server);
    run(frames);
    const int64_t wall1 = monotonic_ns(), cpu1 = process_cpu_ns(), x1 = ProcessThreadsCpuNs(server);
    const double seconds = double(wall1 - wall0) / 1e9;
    state.counters["client_us"] = double(cpu1 - cpu0) / 1e3 / frames;
    state.counters["client_pct"] = 100.0 * double(cpu1 - cpu0) / 1e9 / seconds;
    state.counters["xserver_us"] = x0 < 0 ? -1 : double(x1 - x0) / 1e3 / frames;
    state.counters["xserver_pct"] = x0 < 0 ? -1 : 100.0 * double(x1 - x0) / 1e9 / seconds;
  }
}

void BM_OneCopyPerFrame(benchmark::State& state) {
  Line line;
  if (!line.open()) {
    state.SkipWithError("no X display");
    return;
  }
  measure(state, [&](int frames) {
    int64_t next = monotonic_ns();
    for (int i = 0; i < frames; ++i) {
      next += kPeriodNs;
      sleep_until(next);
      XCopyArea(line.dpy, line.band, line.window, line.gc, (i * kStep) % kWidth, 0, kWidth, kBandHeight, 0, kBandTop);
      XFlush(line.dpy);
    }
  });
}
BENCHMARK(BM_OneCopyPerFrame)->Iterations(1)->Unit(benchmark::kSecond);

// The refresh count (MSC) of the window's monitor now: one notify, waited for.
bool current_msc(Line& line, int opcode, uint64_t& msc) {
  XPresentSelectInput(line.dpy, line.window, PresentCompleteNotifyMask);
  XPresentNotifyMSC(line.dpy, line.window, 1, 0, 1, 0);
  XFlush(line.dpy);
  bool found = false;
  for (int tries = 0; tries < 1000 && !found; ++tries) {
    XEvent e;
    XNextEvent(line.dpy, &e);
    if (e.type != GenericEvent || e.xcookie.extension != opcode || !XGetEventData(line.dpy, &e.xcookie)) continue;
    const auto* complete = static_cast<XPresentCompleteNotifyEvent*>(e.xcookie.data);
    if (complete->kind == PresentCompleteKindNotifyMSC) {
      msc = complete->msc;
      found = true;
    }
    XFreeEventData(line.dpy, &e.xcookie);
  }
  XPresentSelectInput(line.dpy, line.window, 0);
  XSync(line.dpy, False);
  return found;
}

void BM_QueuedAhead(benchmark::State& state) {
  Line line;
  int opcode = 0, event = 0, error = 0;
  uint64_t msc = 0;
  if (!line.open() || !XPresentQueryExtension(line.dpy, &opcode, &event, &error) || !current_msc(line, opcode, msc)) {
    state.SkipWithError("no X display with the Present extension");
    return;
  }
  const int batch = int(state.range(0));
  measure(state, [&](int frames) {
    // Each wake queues the batch after the one the server shows meanwhile.
    int64_t next = monotonic_ns();
    uint32_t serial = 1;
    for (int frame = 0; frame < frames;) {
      for (int i = 0; i < batch && frame < frames; ++i, ++frame)
        XPresentPixmap(line.dpy, line.window, line.band, serial++, None, None, -((frame * kStep) % kWidth), kBandTop,
                       None, None, None, PresentOptionNone, msc + uint64_t(batch + frame), 0, 0, nullptr, 0);
      XFlush(line.dpy);
      next += int64_t(batch) * kPeriodNs;
      sleep_until(next);
    }
  });
}
BENCHMARK(BM_QueuedAhead)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
