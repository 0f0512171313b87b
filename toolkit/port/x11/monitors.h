// Monitors of the x11 backend: XRandR for the monitor list and refresh
// rates, the Present extension for the vertical blank.
//
// The frame clock calls wait_vblank, vblank_timing and scan_line from its
// own thread, so everything here runs on a connection of its own, under a
// lock; the main connection is never touched. The list is kept and read
// again only when RandR tells of a change of the screen, a CRTC or an
// output (reading it takes several round trips, and callers ask for it
// every second even while the line rests).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "toolkit/port/clock.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/x11/display.h"

namespace kivo::port::x11 {

class X11Monitors : public Monitors {
 public:
  X11Monitors(X11Display& display, Clock& clock);
  ~X11Monitors() override;

  std::vector<MonitorInfo> list() override;
  bool wait_vblank(int index) override;
  bool vblank_timing(int index, VblankTiming& timing) override;
  int scan_line(int index) override;

  // True while the server delivers vertical-blank notifications.
  bool has_vblank_source();

 private:
  struct Output {
    MonitorInfo info;
    ::Window probe = None;   // a never-shown window on the monitor, for Present
    // The latest vertical blank seen, on the server's clock (µs) and counter.
    int64_t anchor_ust = 0;
    uint64_t anchor_msc = 0;
    int64_t period_us = 0;
    bool period_measured = false;  // from two anchors, not only the mode's rate
    int64_t base_ust = 0;          // a retrace the period is measured from
    uint64_t base_msc = 0;
    uint32_t pending_serial = 0;  // an anchor request on its way
    int64_t pending_since_us = 0;
  };

  void refresh_locked();
  void refresh_if_changed_locked();
  Output* output_locked(int index);
  void drain_locked();
  void take_completion(uint32_t serial, uint64_t ust, uint64_t msc);
  bool request_and_wait_locked(Output& out);
  bool timing_locked(Output& out, VblankTiming& timing);
  static int64_t monotonic_us();

  X11Display& display_;
  Clock& clock_;
  std::mutex mutex_;
  ::Display* conn_ = nullptr;
  int present_opcode_ = 0;
  bool present_ = false;
  int failures_ = 0;           // notifications that never came, in a row
  uint32_t next_serial_ = 1;
  std::vector<Output> outputs_;
  int64_t listed_at_us_ = 0;
  int64_t drained_at_us_ = 0;
  int randr_event_base_ = -1;  // RandR's change events come to conn_ (-1: no RandR 1.2)
  bool list_stale_ = true;     // RandR told of a change since the last reading

  static constexpr int kWaitMs = 100;           // longest wait for one retrace
  static constexpr int kMaxFailures = 3;        // then the server has no vertical blank for us
  // Re-anchor in the background this often once the period is measured
  // (until then every kFirstAnchorAgeUs). Each anchor costs the server two
  // wake-ups (the request and the retrace it answers at), beside the line's
  // one per frame; the period is measured between anchors, so anchors far
  // apart measure it closer, and whole periods carried over two seconds
  // stay within a fraction of a frame.
  static constexpr int64_t kAnchorAgeUs = 2000000;
  static constexpr int64_t kFirstAnchorAgeUs = 250000;
  // The period comes from the base retrace once it is this many periods back.
  static constexpr int64_t kLongRunPeriods = 60;
  // An anchor this old (nobody asked for a while) is renewed before it is
  // used, by a wait for the next retrace; it stays below the five seconds
  // beyond which timing_locked takes the server's clock for another one.
  static constexpr int64_t kStaleAnchorUs = 4000000;
  // With no completion awaited, the connection is read at most this often
  // (every read that finds nothing is a system call; the frame clock looks
  // several times a frame). RandR's news waits that long at most.
  static constexpr int64_t kDrainIntervalUs = 100000;
  static constexpr int64_t kListAgeUs = 2000000;   // without RandR's events: re-read this often
  static constexpr int64_t kListSafetyAgeUs = 30000000;  // with them: still re-read this often
};

}  // namespace kivo::port::x11
