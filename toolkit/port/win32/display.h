// The Windows message pump and screen facts: waiting for and dispatching
// window messages, screen metrics, system colours, screen capture. Main thread.
#pragma once

#include "toolkit/port/display.h"
#include "toolkit/port/win32/windows.h"

namespace kivo::port::win32 {

class Win32Display : public Display {
 public:
  // Made on the thread that pumps the messages.
  explicit Win32Display(Win32Windows& windows);
  int screen_width() override;
  int screen_height() override;
  int depth() override;
  FrameMetrics frame_metrics() override;
  SystemColours system_colours() override;
  bool has_pending() override;
  bool wait_pending(int timeout_ms) override;
  void wake() override;
  bool dispatch_one() override;
  void flush() override;
  bool capture_screen(int x, int y, int width, int height, uint32_t* pixels, int stride) override;

 private:
  Win32Windows& windows_;
  unsigned long thread_id_;  // the pumping thread, which wake() posts to
};

}  // namespace kivo::port::win32
