// The selection through wl_data_device: served from our source, read from
// another program's offer through a pipe, bounded in size and time.
#include "toolkit/port/wayland/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "toolkit/port/uri_list.h"

namespace kivo::port::wayland {
namespace {

constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
constexpr int kTimeoutMs = 1000;
constexpr const char* kUriList = "text/uri-list";  // a program that does not answer in time gives nothing

WaylandClipboard& self(void* data) { return *static_cast<WaylandClipboard*>(data); }

void offer_offer(void* data, wl_data_offer* offer, const char* mime) { self(data).offer_mime(offer, mime); }
void offer_actions(void*, wl_data_offer*, uint32_t) {}
void offer_action(void*, wl_data_offer*, uint32_t) {}
const wl_data_offer_listener kOffer = {offer_offer, offer_actions, offer_action};

void device_offer(void* data, wl_data_device*, wl_data_offer* offer) {
  wl_data_offer_add_listener(offer, &kOffer, data);
  self(data).new_offer(offer);
}
void device_enter(void* data, wl_data_device*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y,
                  wl_data_offer* offer) {
  self(data).drag_enter(serial, surface, x, y, offer);
}
void device_leave(void* data, wl_data_device*) { self(data).drag_leave(); }
void device_motion(void* data, wl_data_device*, uint32_t, wl_fixed_t x, wl_fixed_t y) { self(data).drag_motion(x, y); }
void device_drop(void* data, wl_data_device*) { self(data).drop(); }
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

WaylandClipboard::WaylandClipboard(WaylandDisplay& display, WaylandSeat& seat, WaylandWindows& windows)
    : windows_(windows), display_(display), seat_(seat) {
  const Globals& g = display_.globals();
  if (!g.data_device_manager || !g.seat) return;
  device_ = wl_data_device_manager_get_data_device(g.data_device_manager, g.seat);
  wl_data_device_add_listener(device_, &kDevice, this);
}

WaylandClipboard::~WaylandClipboard() {
  for (Offer& o : offers_) wl_data_offer_destroy(o.offer);
  if (drag_offer_) wl_data_offer_destroy(drag_offer_);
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
  std::string text;
  if (!receive(selection_.offer, type, kMaxText, text)) return false;
  utf8 = std::move(text);
  return true;
}

bool WaylandClipboard::receive(wl_data_offer* offer, const char* type, size_t limit, std::string& out) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wl_data_offer_receive(offer, type, fds[1]);
  close(fds[1]);
  display_.flush();
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  char buffer[65536];
  bool complete = false;
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, size_t(std::min<size_t>(size_t(n), limit - text.size())));
      if (text.size() >= limit) break;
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
  out = std::move(text);
  return true;
}

void WaylandClipboard::drag_enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y,
                                  wl_data_offer* offer) {
  drag_leave();
  // The drag's offer is ours until the drag leaves or drops.
  bool uri_list = false;
  for (auto it = offers_.begin(); it != offers_.end(); ++it) {
    if (it->offer != offer) continue;
    uri_list = std::find(it->mimes.begin(), it->mimes.end(), kUriList) != it->mimes.end();
    offers_.erase(it);
    break;
  }
  drag_offer_ = offer;
  drag_window_ = surface ? windows_.window_of(surface) : 0;
  drag_x_ = wl_fixed_to_double(x);
  drag_y_ = wl_fixed_to_double(y);
  drag_accepted_ = offer && uri_list && drag_window_ && windows_.accepts_drops(drag_window_);
  if (!offer) return;
  wl_data_offer_accept(offer, serial, drag_accepted_ ? kUriList : nullptr);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(offer)) >= 3) {
    const uint32_t copy = WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY;
    wl_data_offer_set_actions(offer, drag_accepted_ ? copy : 0, drag_accepted_ ? copy : 0);
  }
}

void WaylandClipboard::drag_motion(wl_fixed_t x, wl_fixed_t y) {
  drag_x_ = wl_fixed_to_double(x);
  drag_y_ = wl_fixed_to_double(y);
}

void WaylandClipboard::drag_leave() {
  if (drag_offer_) wl_data_offer_destroy(drag_offer_);
  drag_offer_ = nullptr;
  drag_window_ = 0;
  drag_accepted_ = false;
}

void WaylandClipboard::drop() {
  if (!drag_offer_ || !drag_accepted_) {
    drag_leave();
    return;
  }
  std::string list;
  const bool read = receive(drag_offer_, kUriList, kMaxUriList, list);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(drag_offer_)) >= 3) wl_data_offer_finish(drag_offer_);
  const WindowId window = drag_window_;
  const double x = drag_x_, y = drag_y_;
  drag_leave();
  if (!read) return;
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
  WindowEvent e;
  e.type = WindowEvent::FilesDropped;
  e.files = files_from_uri_list(list, host);
  if (e.files.empty()) return;
  Rect client;
  int scale = 1;
  if (!windows_.geometry(window, client, scale)) return;
  e.x = int(std::lround(x * scale));
  e.y = int(std::lround(y * scale));
  windows_.post(window, e);
}

}  // namespace kivo::port::wayland
