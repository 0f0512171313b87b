// The clipboard on Wayland: the seat's selection through wl_data_device.
// Text we place is served from a wl_data_source while we own the selection;
// text of other programs is read from the offer the compositor announced
// (it announces one only while one of our surfaces has the keyboard focus).
#pragma once

#include <wayland-client.h>

#include <string>
#include <vector>

#include "toolkit/port/clipboard.h"
#include "toolkit/port/wayland/display.h"
#include "toolkit/port/wayland/seat.h"
#include "toolkit/port/wayland/windows.h"

namespace kivo::port::wayland {

class WaylandClipboard : public Clipboard {
 public:
  WaylandClipboard(WaylandDisplay& display, WaylandSeat& seat, WaylandWindows& windows);
  ~WaylandClipboard() override;
  bool set_text(const std::string& utf8) override;
  bool get_text(std::string& utf8) override;

  // Listener entry points.
  void offer_mime(wl_data_offer* offer, const char* mime);
  void new_offer(wl_data_offer* offer);
  void selection(wl_data_offer* offer);
  void send(wl_data_source* source, const char* mime, int fd);
  void cancelled(wl_data_source* source);
  // A drag over our windows: files (text/uri-list) dropped on a window that
  // takes drops come as FilesDropped.
  void drag_enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y, wl_data_offer* offer);
  void drag_motion(wl_fixed_t x, wl_fixed_t y);
  void drag_leave();
  void drop();

 private:
  static constexpr size_t kMaxText = 16u << 20;  // larger clipboard text is cut off
  static constexpr size_t kMaxUriList = 1u << 20;  // a longer list of dropped files is cut off
  // Reads an offer of `type` through a pipe, at most `limit` bytes and one
  // second; false if nothing came.
  bool receive(wl_data_offer* offer, const char* type, size_t limit, std::string& out);
  WaylandWindows& windows_;
  WaylandDisplay& display_;
  WaylandSeat& seat_;
  wl_data_device* device_ = nullptr;
  wl_data_source* source_ = nullptr;  // ours while we own the selection
  std::string text_;
  struct Offer {
    wl_data_offer* offer = nullptr;
    std::vector<std::string> mimes;
  };
  std::vector<Offer> offers_;           // announced, not yet the selection
  Offer selection_;                     // the selection of another program
  // The drag over one of our windows.
  wl_data_offer* drag_offer_ = nullptr;
  WindowId drag_window_ = 0;
  bool drag_accepted_ = false;
  double drag_x_ = 0, drag_y_ = 0;  // surface-local, logical
};

}  // namespace kivo::port::wayland
