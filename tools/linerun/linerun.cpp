// linerun: the line alone, for measuring and looking at it. Opens the line
// with the ticker's own pieces (glyph cache, scroller window, frame clock)
// on a text read from a file, scrolls for a while and prints the frame
// clock's figures. tools/measure-line runs it (or vabrel) under Xvfb.
//
//   linerun [-AppDir=DIR] [--seconds=N] [--text=FILE] [--gdi=0|1] [--paused]
//           [--tray] [--speed=N] [--font=DESCRIPTION] [--shot=FILE.png --shotafter=S]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ticker/core/ticker_text.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/retracer.h"
#include "ticker/display/scroller_window.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/window/window.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/display.h"
#include "toolkit/port/windows.h"

namespace {

std::string Option(const char* name, const std::string& fallback) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < kvargc(); ++i) {
    const char* a = kvargv()[i];
    if (a && std::string(a).rfind(prefix, 0) == 0) return a + prefix.size();
  }
  return fallback;
}

bool Flag(const char* name) {
  const std::string want = std::string("--") + name;
  for (int i = 1; i < kvargc(); ++i)
    if (kvargv()[i] && want == kvargv()[i]) return true;
  return false;
}

void TextFromFile(const std::string& file) {
  std::string text;
  if (file.empty() || !kvfile_readtext(text, file.c_str()))
    text = "+++ Vabrel: the line scrolls one step per refresh of the monitor +++ 0123456789 "
           "The quick brown fox jumps over the lazy dog. ";
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  std::string repeated;
  while (repeated.size() < 20000) repeated += text;
  // Lead-in: a line's width of blanks, as the text assembly writes it.
  const int blank = std::max(1, FontSlots[0].widths[static_cast<unsigned char>(' ')]);
  const int leadIn = TickerSettings.lineWidth / blank + 2;
  TickerText.Reserve(leadIn + int(repeated.size()) + 1);
  int i = 0;
  for (; i < leadIn; ++i) TickerText.codes[size_t(i)] = kCodeBlank;
  for (unsigned char c : repeated) TickerText.codes[size_t(i++)] = c >= 128 ? uint16_t(0xFF00 | c) : c;
  TickerText.codes[size_t(i)] = kCodeEnd;
  TickerText.leadIn = leadIn;
}

}  // namespace

void kvmain() {
  auto& clock = kivo::port::backend().clock();
  const int64_t started = clock.now_us();
  std::vector<std::string> args;
  for (int i = 1; i < kvargc(); ++i)
    if (kvargv()[i]) args.emplace_back(kvargv()[i]);
  ResolveFolders(ParseTickerOptions(args));
  const int screenW = kivo::port::backend().display().screen_width();
  SetDefaultSettings(TickerSettings, screenW);
  TickerSettings.gdiMode = std::atoi(Option("gdi", "0").c_str());
  TickerSettings.speed = std::atoi(Option("speed", "3").c_str());
  TickerSettings.fontSpec = Option("font", "Arial,points=24,bold");
  TickerSettings.textColor = TickerSettings.textColor2 = 0xC0C0FF;
  TickerSettings.backgroundColor = TickerSettings.backgroundColor2 = 0x402080;
  TickerSettings.outlineWidth = 1;
  TickerSettings.outlineColorFixed = 0;
  TickerSettings.outlineDarken = 250 - 256;
  TickerSettings.frameWidth = 2;
  TickerSettings.frameColor = 0xFF8000;
  TickerSettings.frameStyle = 1;
  TickerSettings.yOffset = 4;
  TickerSettings.fixBottom = 1;
  const double seconds = std::atof(Option("seconds", "30").c_str());

  CreateFontFolder();
  RetracerInit(0);
  LoadCurrentFont(TickerSettings.textColor);
  OpenScrollerWin();
  TextFromFile(Option("text", ""));
  TickerState.line.textShown = true;
  if (Flag("paused")) TickerState.handOver.pauseCountdown = 1 << 30;
  if (Flag("tray")) {
    SuspendScrolling();
    TickerState.line.inTray = true;
    if (!kvllgui_totray(&LineWindow.window.llwin)) kivo::port::backend().windows().hide(LineWindow.window.llwin.handle);
  } else {
    ResumeScrolling();
  }

  const std::string shot = Option("shot", "");
  const double shotAfter = std::atof(Option("shotafter", "2").c_str());
  bool shotTaken = shot.empty();
  while (kvrunning() && clock.now_us() - started < int64_t(seconds * 1e6)) {
    kvwait(0.1);
    TakeFrameNotices();
    if (!shotTaken && clock.now_us() - started > int64_t(shotAfter * 1e6)) {
      shotTaken = true;
      kvpxmap screen;
      kvpxmap_init(&screen);
      screen.width = screenW;
      screen.height = kivo::port::backend().display().screen_height();
      screen.format = KVPX_TRUECOLOR;
      if (kvpxmap_allocate(&screen)) {
        kvllgui_grabscreen(&screen, 0, 0, 0, 0, screen.width, screen.height);
        kvpxmap_savetofile(&screen, "%s", shot.c_str());
      }
      kvpxmap_free(&screen);
    }
  }
  const int64_t framesDrawn = Retracer.framesDrawn, wakeUps = Retracer.wakeUps;
  const int64_t first = Retracer.firstFrameUs ? Retracer.firstFrameUs - started : -1;
  RetracerStop();
  std::printf("linerun: method=%s refresh=%.2f frames=%lld wakeups=%lld first_frame_ms=%.1f longest_gap_ms=%.1f "
              "divider=%d\n",
              TickerSettings.gdiMode ? "gdi" : "fast", Retracer.refreshRate100 / 100.0, (long long)framesDrawn,
              (long long)wakeUps, double(first) / 1000, double(Retracer.longestFrameGapUs) / 1000,
              Retracer.divider.load());
  std::fflush(stdout);
  CloseScrollerWin();
  kvexit(0);
}
