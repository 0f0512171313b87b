// The connection to the Wayland compositor: the globals we bind, the outputs,
// the queue of translated window events and the two readers of the socket
// (the entry thread on the default queue, the frame thread on its own queue).
#pragma once

#include <wayland-client.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/port/display.h"
#include "toolkit/port/geometry.h"
#include "toolkit/port/windows.h"

struct wp_presentation;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zxdg_decoration_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace kivo::port::wayland {

// One wl_output as the compositor describes it. Logical values are in the
// compositor's layout space; the toolkit sees each output in its own buffer
// pixels (logical size × scale), so text is drawn at the output's resolution,
// with its corner where the desktop layout of all outputs puts it (layout.h).
struct Output {
  uint32_t global = 0;          // registry name
  wl_output* output = nullptr;
  zxdg_output_v1* xdg = nullptr;
  std::string name;
  int logical_x = 0, logical_y = 0, logical_width = 0, logical_height = 0;
  int mode_width = 0, mode_height = 0;
  int refresh_mhz = 0;
  int scale = 1;
  bool ready = false;  // its first description is complete (wl_output.done)
  int x = 0, y = 0;     // its corner in toolkit coordinates (see outputs())
  // The output in toolkit coordinates.
  Rect bounds() const;
};

struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wm_base = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;
  uint32_t layer_shell_version = 0;
  zxdg_decoration_manager_v1* decorations = nullptr;
  zxdg_output_manager_v1* output_manager = nullptr;
  wl_data_device_manager* data_device_manager = nullptr;
  wp_presentation* presentation = nullptr;
};

class WaylandDisplay : public Display {
 public:
  // Binds the globals and learns the outputs (two round trips).
  explicit WaylandDisplay(wl_display* connection);
  ~WaylandDisplay() override;

  wl_display* connection() const { return connection_; }
  const Globals& globals() const { return globals_; }
  // A compositor we can be a ticker on: shm buffers, xdg-shell and layer-shell.
  bool usable() const;

  int screen_width() override;
  int screen_height() override;
  int depth() override { return 32; }
  FrameMetrics frame_metrics() override { return {}; }
  SystemColours system_colours() override { return {}; }
  bool has_pending() override;
  bool wait_pending(int timeout_ms) override;
  void wake() override;
  bool dispatch_one() override;
  void flush() override;
  // Runs before each flush and before the entry thread waits (windows commit
  // the pieces drawn since). Set while no other thread uses the display.
  void set_before_flush(std::function<void()> before) { before_flush_ = std::move(before); }

  // Window events, queued while the compositor's events are dispatched and
  // delivered one at a time by dispatch_one().
  using Deliver = std::function<void(WindowId, const WindowEvent&)>;
  void set_deliver(Deliver deliver) { deliver_ = std::move(deliver); }
  void post(WindowId window, const WindowEvent& event);

  // Outputs, primary (the first announced) first; only those described
  // completely (one that was just plugged in waits for its first "done").
  // Any thread.
  std::vector<Output> outputs();
  // The output of a wl_output, or of the first one when unknown.
  bool output_of(wl_output* output, Output& out);
  // The current record of the output with registry name `global`; when it
  // is gone, the first output that is not `avoid` (0: none), else any.
  // False without any output.
  bool output_or_other(uint32_t global, uint32_t avoid, Output& out);

  // Work for the entry thread after the current dispatch (a listener must
  // not re-create the object that is calling it): run by has_pending() and
  // dispatch_one(). Entry thread.
  void defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
  // Called on the entry thread, after the dispatch, when an output was
  // added, described anew or removed.
  void set_outputs_changed(std::function<void()> changed) { on_outputs_changed_ = std::move(changed); }

  // Reads and dispatches the events of `queue` (the frame thread's own) for
  // at most timeout_ms; true if any was dispatched. Both threads announce
  // their reads (prepare_read), so neither sleeps on bytes the other took.
  bool read_queue(wl_event_queue* queue, int timeout_ms);

  // Sleeps at most timeout_ms or until `wake_fd` is readable (then drains
  // it) and reads the socket: a thread other than the entry thread (the
  // clock's timers). A short sleep reads at its end, a longer one wakes for
  // any event. While such a reader sleeps the entry thread does not poll the
  // socket; events read for the default queue wake it.
  void sleep_reading(int timeout_ms, int wake_fd);

  // A timer of the entry thread (key repeat): `fire(expirations)` runs on
  // the entry thread when it expires. arm_timer(0, 0) stops it.
  void set_timer_handler(std::function<void(uint64_t)> fire) { timer_fire_ = std::move(fire); }
  void arm_timer(int first_ms, int interval_ms);

  // Round trip on the default queue (entry thread).
  void roundtrip();

  // Registry and output listeners (C callbacks reach these).
  void on_global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void on_global_remove(uint32_t name);
  // The record of an output; the caller holds outputs_mutex().
  Output* output_record(wl_output* output);
  Output* output_record(zxdg_output_v1* output);
  std::mutex& outputs_mutex() { return outputs_mutex_; }
  void output_changed() { outputs_changed_.store(true); }
  void output_described(wl_output* output);
  void xdg_described(zxdg_output_v1* output);  // the done of xdg-output before version 3
  // The clock of wp_presentation's times (CLOCK_MONOTONIC until it says).
  void set_presentation_clock(uint32_t clock) { presentation_clock_.store(int(clock)); }
  int presentation_clock() const { return presentation_clock_.load(); }

 private:
  // Reads the socket into the queues (entry thread), at most timeout_ms.
  void read_default(int timeout_ms);
  void bind_xdg_output(Output& output);
  // Runs the deferred work and tells of changed outputs (entry thread).
  void run_deferred();

  wl_display* connection_;
  wl_registry* registry_ = nullptr;
  Globals globals_;
  std::mutex outputs_mutex_;
  std::deque<Output> outputs_;  // stable addresses for the listeners
  std::atomic<bool> outputs_changed_{false};
  bool outputs_listed_ = false;  // the first outputs are known (constructor done)
  std::deque<std::function<void()>> deferred_;
  std::function<void()> on_outputs_changed_;
  std::atomic<int> presentation_clock_{1};  // CLOCK_MONOTONIC
  // A queue that never holds a proxy: a sleeping reader announces its
  // read on it (no events ever wait there).
  wl_event_queue* idle_queue_ = nullptr;
  std::atomic<int> sleeping_readers_{0};
  std::deque<std::pair<WindowId, WindowEvent>> events_;
  Deliver deliver_;
  std::function<void()> before_flush_;
  int wake_fd_ = -1;
  int timer_fd_ = -1;
  std::function<void(uint64_t)> timer_fire_;
  // Reads the timer after a poll that found it ready.
  void timer_ready();
};

}  // namespace kivo::port::wayland
