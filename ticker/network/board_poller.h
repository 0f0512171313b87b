// The network board's share thread: every access to the shared folder (the
// message and user polls, the presence file, the group names, sends and
// deletes) runs here, one piece of work after another in the order the
// main loop posted them. Each piece answers what the main thread does with
// its result; the main loop takes those answers on a later tick, so that a
// slow or hung share never stops the line, the settings window or the
// markers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class BoardPoller {
 public:
  // What the main thread does with a finished piece of work.
  using Done = std::function<void()>;
  // Share work: runs on the thread and answers its Done (may be empty).
  using Work = std::function<Done()>;

  BoardPoller();
  // Ends the thread; a thread still held by a hung share is left to end on
  // its own (it owns what it works on).
  ~BoardPoller();
  BoardPoller(const BoardPoller&) = delete;
  BoardPoller& operator=(const BoardPoller&) = delete;

  // Queues work behind what was posted before.
  void Post(Work work);
  // Runs the Done of each finished piece, in order, on the calling (main)
  // thread; how many there were.
  size_t TakeDone();
  // True while posted work has not finished yet.
  bool Busy() const;
  // How many pieces the thread finished so far (a count that stands still
  // while Busy tells of a share that hangs).
  uint64_t Finished() const;
  // Waits up to `seconds` until all posted work has finished (tests,
  // shutdown); false when it has not.
  bool WaitIdle(double seconds);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};
