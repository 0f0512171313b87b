// The selection through wl_data_device: served from our source, read from
// another program's offer through a pipe, bounded in size and time.
#include "toolkit/port/wayland/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace kivo::port::wayland {
namespace {

constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
constexpr int kTimeoutMs = 1000;  // a program that does not answer in time gives nothing

WaylandClipboard& self(void* data) { return *static_cast<WaylandClipboard*>(data); }

void offer_offer(void* data, wl_data_offer* offer, const char* mime) { self(data).offer_mime(offer, mime); }
void offer_actions(void*, wl_data_offer*, uint32_t) {}
void offer_action(void*, wl_data_offer*, uint32_t) {}
const wl_data_offer_listener kOffer = {offer_offer, offer_actions, offer_action};

void device_offer(void* data, wl_data_device*, wl_data_offer* offer) {
  wl_data_offer_add_listener(offer, &kOffer, data);
  self(data).new_offer(offer);
}
void device_enter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {}
void device_leave(void*, wl_data_device*) {}
void device_motion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void device_drop(void*, wl_data_device*) {}
void device_selection(void* data, wl_data_device*, wl_data_offer* offer) { self(data).selection(offer); }
const wl_data_device_listener kDevice = {device_offer, device_enter, device_leave, device_motion, device_drop,
                                         device_selection};

void source_target(void*, wl_data_source*, const char*) {}
void source_send(void* data, wl_data_source* source, const char* mime, int32_t fd) { self(data).send(source, mime, fd); }
void source_cancelled(void* data, wl_data_source* source) { self(data).cancelled(source); }
void source_dnd_drop(void*, wl_data_source*) {}
void source_dnd_finished(void*, wl_data_source*) {}
void source_action(void*, wl_data_source*, uint32_t) {}
const wl_data_source_listener kSource = {source_target, source_send, source_cancelled,
                                         source_dnd_drop, source_dnd_finished, source_action};

int remaining_ms(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return int(std::max<int64_t>(0, left.count()));
}

}  // namespace

WaylandClipboard::WaylandClipboard(WaylandDisplay& display, WaylandSeat& seat) : display_(display), seat_(seat) {
  const Globals& g = display_.globals();
  if (!g.data_device_manager || !g.seat) return;
  device_ = wl_data_device_manager_get_data_device(g.data_device_manager, g.seat);
  wl_data_device_add_listener(device_, &kDevice, this);
}

WaylandClipboard::~WaylandClipboard() {
  for (Offer& o : offers_) wl_data_offer_destroy(o.offer);
  if (selection_.offer) wl_data_offer_destroy(selection_.offer);
  if (source_) wl_data_source_destroy(source_);
  if (device_) wl_data_device_release(device_);
}

void WaylandClipboard::new_offer(wl_data_offer* offer) { offers_.push_back({offer, {}}); }

void WaylandClipboard::offer_mime(wl_data_offer* offer, const char* mime) {
  if (selection_.offer == offer) {
    selection_.mimes.emplace_back(mime);
    return;
  }
  for (Offer& o : offers_)
    if (o.offer == offer && o.mimes.size() < 64) o.mimes.emplace_back(mime);
}

void WaylandClipboard::selection(wl_data_offer* offer) {
  if (selection_.offer) wl_data_offer_destroy(selection_.offer);
  selection_ = {};
  for (auto it = offers_.begin(); it != offers_.end();) {
    if (it->offer == offer) {
      selection_ = std::move(*it);
    } else {
      wl_data_offer_destroy(it->offer);  // a drag's offer or an older one
    }
    it = offers_.erase(it);
  }
}

void WaylandClipboard::send(wl_data_source*, const char*, int fd) {
  // The reader is another program: written with a time limit, never blocking
  // the event loop for longer.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  size_t done = 0;
  while (done < text_.size()) {
    const ssize_t n = write(fd, text_.data() + done, text_.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, remaining_ms(deadline)) <= 0) break;
  }
  close(fd);
}

void WaylandClipboard::cancelled(wl_data_source* source) {
  // Another program took the selection.
  wl_data_source_destroy(source);
  if (source_ == source) source_ = nullptr;
}

bool WaylandClipboard::set_text(const std::string& utf8) {
  const Globals& g = display_.globals();
  if (!device_) return false;
  wl_data_source* source = wl_data_device_manager_create_data_source(g.data_device_manager);
  wl_data_source_add_listener(source, &kSource, this);
  for (const char* type : kTextTypes) wl_data_source_offer(source, type);
  wl_data_device_set_selection(device_, source, seat_.last_serial());
  if (source_) wl_data_source_destroy(source_);
  source_ = source;
  text_ = utf8.substr(0, kMaxText);
  display_.roundtrip();  // the selection is the compositor's before we return
  return true;
}

bool WaylandClipboard::get_text(std::string& utf8) {
  if (!device_) return false;
  display_.roundtrip();  // a selection announced meanwhile
  if (source_) {
    utf8 = text_;
    return true;
  }
  if (!selection_.offer) return false;
  const char* type = nullptr;
  for (const char* wanted : kTextTypes)
    if (!type && std::find(selection_.mimes.begin(), selection_.mimes.end(), wanted) != selection_.mimes.end())
      type = wanted;
  if (!type) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wl_data_offer_receive(selection_.offer, type, fds[1]);
  close(fds[1]);
  display_.flush();
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  char buffer[65536];
  bool complete = false;
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, size_t(std::min<size_t>(size_t(n), kMaxText - text.size())));
      if (text.size() >= kMaxText) break;
      continue;
    }
    if (n == 0) {
      complete = true;
      break;
    }
    if (errno != EAGAIN && errno != EINTR) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, remaining_ms(deadline)) <= 0) break;
  }
  close(fds[0]);
  if (!complete && text.empty()) return false;
  utf8 = std::move(text);
  return true;
}

}  // namespace kivo::port::wayland
