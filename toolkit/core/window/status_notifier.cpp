// The tray icon as a StatusNotifierItem on the session bus, shown when a
// StatusNotifierWatcher runs (KDE Plasma, waybar, GNOME's AppIndicator
// extension, and every Wayland desktop, which has no XEmbed): the panel asks
// the item for its pixmaps and tool tip and calls Activate (left click),
// SecondaryActivate (middle click) and ContextMenu (right click). The item
// follows the watcher's owner: when the watcher goes away the window moves
// to the window system's own tray or, without one, comes back on the
// screen, so that it never stays hidden without an icon; when a watcher
// comes (a panel restarted) a window in the window system's tray moves back
// to an item, and an item is registered again.
#include <memory>

#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/window/llgui_internal.h"
#include "toolkit/core/window/window.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/session_bus.h"
#include "toolkit/port/tray.h"
#include "toolkit/port/windows.h"

namespace kivo::core::llgui {
namespace {

using port::BusValue;

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr int kRegisterTimeoutMs = 3000;

struct Item {
  port::WindowId handle = 0;
  std::string title;
  std::string name;  // org.kde.StatusNotifierItem-PID-N
  std::unique_ptr<port::BusObjectHandle> object;
};

struct Notifier {
  std::unique_ptr<Item> item;
  // Objects withdrawn inside one of their own calls: freed on the next add.
  std::vector<std::unique_ptr<port::BusObjectHandle>> retired;
  bool watching = false;
  int serial = 0;
  // The window the watcher's end moved to the window system's tray.
  port::WindowId fallback = 0;
  std::string fallback_title;
};
Notifier& notifier() {
  static Notifier n;
  return n;
}

// The program icon at `size` as the item's pixmap: ARGB32 in network byte
// order (the toolkit's 0 is transparent).
BusValue Pixmap(int size) {
  const std::vector<uint32_t> pixels = icon_pixels(size);
  std::string bytes;
  bytes.reserve(pixels.size() * 4);
  for (uint32_t p : pixels) {
    const uint32_t argb = p == 0 ? 0 : (0xFF000000u | (p & 0xFFFFFFu));
    bytes += char(argb >> 24);
    bytes += char((argb >> 16) & 0xFF);
    bytes += char((argb >> 8) & 0xFF);
    bytes += char(argb & 0xFF);
  }
  return BusValue::Struct({BusValue::Int(size), BusValue::Int(size), BusValue::Bytes(std::move(bytes))});
}

BusValue Pixmaps() {
  std::vector<BusValue> list;
  for (int size : {16, 22, 32, 48}) list.push_back(Pixmap(size));
  return BusValue::Array("(iiay)", std::move(list));
}

// A click on the item reaches the window as a click on a tray icon would.
void Click(int button) {
  Notifier& n = notifier();
  if (!n.item) return;
  port::WindowEvent e;
  e.type = port::WindowEvent::TrayClick;
  e.button = button;
  on_port_event(nullptr, n.item->handle, e);
}

port::BusReply Clicked(int button) {
  Click(button);
  return {};
}

port::BusObject ItemObject(const std::string& title) {
  port::BusObject o;
  o.path = kItemPath;
  o.interface_name = kItemInterface;
  auto text = [](std::string s) { return [s] { return BusValue::Text(s); }; };
  o.properties = {
      {"Category", "s", text("ApplicationStatus")},
      {"Id", "s", text(title)},
      {"Title", "s", text(title)},
      {"Status", "s", text("Active")},
      {"WindowId", "i", [] { return BusValue::Int(0); }},
      {"IconName", "s", text("")},
      {"IconPixmap", "a(iiay)", Pixmaps},
      {"OverlayIconName", "s", text("")},
      {"AttentionIconName", "s", text("")},
      {"ItemIsMenu", "b", [] { return BusValue::Flag(false); }},
      {"ToolTip", "(sa(iiay)ss)",
       [title] {
         return BusValue::Struct({BusValue::Text(""), BusValue::Array("(iiay)", {}), BusValue::Text(title),
                                  BusValue::Text("")});
       }},
  };
  // Activate: left click. SecondaryActivate: middle click. ContextMenu: no
  // menu can be placed from here (the panel gives only a point, on Wayland
  // not even a usable one), so it does what a right click on a tray icon
  // does.
  o.methods = {
      {"Activate", "ii", "", [](const std::vector<BusValue>&) { return Clicked(1); }},
      {"SecondaryActivate", "ii", "", [](const std::vector<BusValue>&) { return Clicked(2); }},
      {"ContextMenu", "ii", "", [](const std::vector<BusValue>&) { return Clicked(3); }},
      {"Scroll", "is", "", [](const std::vector<BusValue>&) { return port::BusReply{}; }},
  };
  o.signals = {{"NewTitle", ""}, {"NewIcon", ""}, {"NewToolTip", ""}, {"NewStatus", "s"}};
  return o;
}

void Register() {
  Notifier& n = notifier();
  if (!n.item) return;
  kvsession_bus().call_async(kWatcher, "/StatusNotifierWatcher", kWatcher, "RegisterStatusNotifierItem",
                             {BusValue::Text(n.item->name)}, kRegisterTimeoutMs, nullptr);
}

// The watcher went away for good: the window must stay reachable.
void WatcherGone() {
  Notifier& n = notifier();
  if (!n.item) return;
  const port::WindowId handle = n.item->handle;
  const std::string title = n.item->title;
  status_notifier_remove(handle);
  const std::vector<uint32_t> icon = icon_pixels(16);
  if (port::backend().tray().add(handle, icon.data(), 16, 16, title)) {
    n.fallback = handle;
    n.fallback_title = title;
    return;
  }
  port::WindowEvent e;
  e.type = port::WindowEvent::TrayClick;
  e.button = 1;
  on_port_event(nullptr, handle, e);
}

void WatchWatcher() {
  Notifier& n = notifier();
  if (n.watching) return;
  n.watching = kvsession_bus().watch_name(kWatcher, [](const std::string&, const std::string& owner) {
    Notifier& n = notifier();
    if (owner.empty()) {
      WatcherGone();
    } else if (n.item) {
      Register();  // a panel that restarted: register again
    } else if (n.fallback) {
      const port::WindowId handle = n.fallback;
      if (status_notifier_add(handle, n.fallback_title)) port::backend().tray().remove(handle);
    }
  });
}

}  // namespace

bool status_notifier_add(port::WindowId handle, const std::string& utf8_title) {
  Notifier& n = notifier();
  n.retired.clear();
  port::SessionBus& bus = kvsession_bus();
  if (!bus.connect(nullptr) || !bus.name_has_owner(kWatcher)) return false;
  if (n.item) status_notifier_remove(n.item->handle);
  n.fallback = 0;
  auto item = std::make_unique<Item>();
  item->handle = handle;
  item->title = utf8_title;
  item->name = "org.kde.StatusNotifierItem-" + std::to_string(bus.process_id()) + "-" + std::to_string(++n.serial);
  item->object = bus.serve(ItemObject(utf8_title));
  if (!item->object || bus.request_name(item->name) != port::BusNameResult::Owned) return false;
  n.item = std::move(item);
  WatchWatcher();
  Register();
  return true;
}

bool status_notifier_remove(port::WindowId handle) {
  Notifier& n = notifier();
  if (n.fallback == handle) n.fallback = 0;
  if (!n.item || n.item->handle != handle) return false;
  kvsession_bus().release_name(n.item->name);
  // This may run inside one of the object's own calls (Activate brings the
  // window back): the object is freed later.
  n.retired.push_back(std::move(n.item->object));
  n.item.reset();
  return true;
}

bool status_notifier_shown(port::WindowId handle) {
  const Notifier& n = notifier();
  return n.item && n.item->handle == handle;
}

}  // namespace kivo::core::llgui
