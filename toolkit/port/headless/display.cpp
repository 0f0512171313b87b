#include "toolkit/port/headless/display.h"

#include <chrono>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include "toolkit/port/headless/clock.h"
#include "toolkit/port/headless/virtual_desktop.h"

namespace kivo::port::headless {

int HeadlessDisplay::screen_width() { return desktop_->screen().width; }
int HeadlessDisplay::screen_height() { return desktop_->screen().height; }
int HeadlessDisplay::depth() { return desktop_->screen().depth; }
FrameMetrics HeadlessDisplay::frame_metrics() { return desktop_->screen().frame; }

bool HeadlessDisplay::capture_screen(int x, int y, int width, int height, uint32_t* pixels, int stride) {
  return desktop_->capture(x, y, width, height, pixels, stride);
}

bool HeadlessDisplay::has_pending() {
  std::lock_guard lock(mutex_);
  return !queue_.empty();
}

HeadlessDisplay::~HeadlessDisplay() {
#ifndef _WIN32
  for (int fd : wake_pipe_)
    if (fd >= 0) close(fd);
#endif
}

bool HeadlessDisplay::wait_pending(int timeout_ms) {
  if (clock_.is_virtual()) {
    // In virtual time the caller's loop comes back at once, and the runtime
    // reads a watched descriptor on every turn.
    if (has_pending()) return true;
    if (timeout_ms > 0) clock_.advance_us(int64_t(timeout_ms) * 1000);
    return has_pending();
  }
  if (extra_fd_ >= 0) return poll_descriptor(timeout_ms);
  std::unique_lock lock(mutex_);
  if (timeout_ms > 0)
    arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return woken_ || !queue_.empty(); });
  woken_ = false;
  return !queue_.empty();
}

bool HeadlessDisplay::watch_descriptor(int fd, short events) {
#ifdef _WIN32
  (void)fd, (void)events;
  return false;
#else
  if (fd >= 0 && wake_pipe_[0] < 0) {
    if (pipe(wake_pipe_) != 0) return false;
    for (int end : wake_pipe_) {
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
  }
  extra_fd_ = fd;
  extra_events_ = events;
  return true;
#endif
}

bool HeadlessDisplay::poll_descriptor(int timeout_ms) {
#ifdef _WIN32
  (void)timeout_ms;
  return has_pending();
#else
  {
    std::lock_guard lock(mutex_);
    if (woken_ || !queue_.empty() || timeout_ms <= 0) {
      woken_ = false;
      return !queue_.empty();
    }
    polling_ = true;
  }
  pollfd fds[2] = {{wake_pipe_[0], POLLIN, 0}, {extra_fd_, extra_events_, 0}};
  poll(fds, 2, timeout_ms);
  char drain[64];
  while (read(wake_pipe_[0], drain, sizeof drain) > 0) {
  }
  std::lock_guard lock(mutex_);
  polling_ = false;
  woken_ = false;
  return !queue_.empty();
#endif
}

void HeadlessDisplay::nudge_poll() {
#ifndef _WIN32
  const char one = 1;
  if (polling_ && write(wake_pipe_[1], &one, 1) < 0) {
    // The pipe is full: the poller wakes anyway.
  }
#endif
}

void HeadlessDisplay::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
    nudge_poll();
  }
  arrived_.notify_all();
}

bool HeadlessDisplay::dispatch_one() {
  std::function<void()> deliver;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    deliver = std::move(queue_.front());
    queue_.pop_front();
  }
  deliver();
  return true;
}

void HeadlessDisplay::post(std::function<void()> deliver) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(deliver));
    nudge_poll();
  }
  arrived_.notify_all();
}

}  // namespace kivo::port::headless
