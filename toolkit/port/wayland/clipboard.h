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

namespace kivo::port::wayland {

class WaylandClipboard : public Clipboard {
 public:
  WaylandClipboard(WaylandDisplay& display, WaylandSeat& seat);
  ~WaylandClipboard() override;
  bool set_text(const std::string& utf8) override;
  bool get_text(std::string& utf8) override;

  // Listener entry points.
  void offer_mime(wl_data_offer* offer, const char* mime);
  void new_offer(wl_data_offer* offer);
  void selection(wl_data_offer* offer);
  void send(wl_data_source* source, const char* mime, int fd);
  void cancelled(wl_data_source* source);

 private:
  static constexpr size_t kMaxText = 16u << 20;  // larger clipboard text is cut off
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
};

}  // namespace kivo::port::wayland
