// The tray icon as a StatusNotifierItem, against a StatusNotifierWatcher
// written here with sd-bus on the test's private bus (tools/with-dbus): the
// registration, the item's pixmaps and tool tip, its clicks, a panel that
// restarts, a watcher that goes away, and no watcher at all.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_watcher.h"
#include "toolkit/core/window/llgui_fixture.h"

namespace kivo::test {
namespace {

class StatusNotifier : public LlguiTest {
 protected:
  // Turns the toolkit and the watcher until done() or two seconds pass.
  template <typename Done>
  bool Turn(FakeWatcher* watcher, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pump_into(collected);
      if (watcher) watcher->Process();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void pump_into(std::vector<Message>& out) {
    for (const Message& m : without_focus(pump())) out.push_back(m);
  }
  std::vector<Message> collected;
};

TEST_F(StatusNotifier, AnItemRegistersShowsTheIconAndTakesClicks) {
  FakeWatcher watcher;
  sd_bus* const panel = static_cast<sd_bus*>(watcher.bus());
  ASSERT_TRUE(open(10, 10, 200, 40, "Vabrel"));
  ASSERT_TRUE(kvllgui_totray(&window));
  EXPECT_TRUE(ctl().tray_icons().empty());  // not in the window system's tray
  ASSERT_TRUE(Turn(&watcher, [&] { return watcher.items.size() == 1; }));
  const std::string item = watcher.items[0];
  EXPECT_EQ(item.rfind("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-", 0), 0u) << item;

  // The panel reads the item's properties.
  auto text = [&](const char* name) {
    char* value = nullptr;
    std::string out;
    std::thread ask([&] {
      sd_bus_error error = SD_BUS_ERROR_NULL;
      sd_bus_get_property_string(panel, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                                 name, &error, &value);
      sd_bus_error_free(&error);
    });
    // The toolkit answers on this thread while the panel waits on its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline && !value) {
      kvpump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ask.join();
    if (value) out = value;
    free(value);
    return out;
  };
  EXPECT_EQ(text("Title"), "Vabrel");
  EXPECT_EQ(text("Status"), "Active");
  EXPECT_EQ(text("Category"), "ApplicationStatus");

  // The pixmaps: 16, 22, 32 and 48 pixels, four bytes each.
  std::vector<std::pair<int, size_t>> pixmaps;
  std::thread ask([&] {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    if (sd_bus_get_property(panel, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                            "IconPixmap", &error, &reply, "a(iiay)") >= 0) {
      sd_bus_message_enter_container(reply, 'v', "a(iiay)");
      sd_bus_message_enter_container(reply, 'a', "(iiay)");
      while (sd_bus_message_enter_container(reply, 'r', "iiay") > 0) {
        int w = 0, h = 0;
        const void* bytes = nullptr;
        size_t size = 0;
        sd_bus_message_read(reply, "ii", &w, &h);
        sd_bus_message_read_array(reply, 'y', &bytes, &size);
        if (w == h) pixmaps.emplace_back(w, size);
        sd_bus_message_exit_container(reply);
      }
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
  });
  for (int i = 0; i < 500 && pixmaps.empty(); ++i) {
    kvpump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ask.join();
  EXPECT_EQ(pixmaps, (std::vector<std::pair<int, size_t>>{{16, 16 * 16 * 4}, {22, 22 * 22 * 4}, {32, 32 * 32 * 4},
                                                          {48, 48 * 48 * 4}}));

  // Each click method reaches the window as a click on a tray icon.
  struct Case {
    const char* method;
    intptr_t button;
  };
  for (const Case& c : {Case{"Activate", KV_MSG_LBUTTONUP}, Case{"SecondaryActivate", KV_MSG_MBUTTONUP},
                        Case{"ContextMenu", KV_MSG_RBUTTONUP}}) {
    SCOPED_TRACE(c.method);
    collected.clear();
    ASSERT_TRUE(watcher.CallItem(item, c.method));
    EXPECT_TRUE(Turn(&watcher, [&] { return !collected.empty(); }));
    EXPECT_EQ(collected, (std::vector<Message>{{KV_MSG_TRAY, c.button, 0}}));
  }

  // Back from the tray: the item is gone from the bus.
  kvllgui_fromtray(&window);
  Turn(&watcher, [] { return false; });
  int owned = 1;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  if (sd_bus_call_method(panel, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", &error, &reply, "s", item.c_str()) >= 0)
    sd_bus_message_read(reply, "b", &owned);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  EXPECT_EQ(owned, 0);
}

TEST_F(StatusNotifier, APanelThatRestartsGetsTheItemAgain) {
  auto watcher = std::make_unique<FakeWatcher>();
  ASSERT_TRUE(open(10, 10, 200, 40, "Vabrel"));
  ASSERT_TRUE(kvllgui_totray(&window));
  ASSERT_TRUE(Turn(watcher.get(), [&] { return watcher->items.size() == 1; }));
  // The panel ends: the window waits in the window system's tray.
  watcher.reset();
  ASSERT_TRUE(Turn(nullptr, [&] { return ctl().tray_icons().size() == 1; }));
  kivo::port::headless::WindowInfo info;
  ASSERT_TRUE(ctl().window(window.handle, info));
  EXPECT_FALSE(info.visible);
  // It starts again: the item is registered with it, the other icon goes.
  auto again = std::make_unique<FakeWatcher>();
  ASSERT_TRUE(Turn(again.get(), [&] { return again->items.size() == 1; }));
  EXPECT_TRUE(ctl().tray_icons().empty());
}

TEST_F(StatusNotifier, AWatcherThatEndsWithoutAnyTrayBringsTheWindowBack) {
  port::headless::ScreenConfig screen = ctl().screen();
  screen.tray = false;
  ctl().set_screen(screen);
  auto watcher = std::make_unique<FakeWatcher>();
  ASSERT_TRUE(open(10, 10, 200, 40, "Vabrel"));
  ASSERT_TRUE(kvllgui_totray(&window));
  ASSERT_TRUE(Turn(watcher.get(), [&] { return watcher->items.size() == 1; }));
  collected.clear();
  watcher.reset();
  // The owner hears a left click on its icon, as if the user brought it back.
  ASSERT_TRUE(Turn(nullptr, [&] { return !collected.empty(); }));
  EXPECT_EQ(collected, (std::vector<Message>{{KV_MSG_TRAY, KV_MSG_LBUTTONUP, 0}}));
}

TEST_F(StatusNotifier, WithoutAWatcherTheWindowSystemsTrayIsUsed) {
  ASSERT_TRUE(open(10, 10, 200, 40, "Vabrel"));
  ASSERT_TRUE(kvllgui_totray(&window));
  EXPECT_EQ(ctl().tray_icons().size(), 1u);
  kvllgui_fromtray(&window);
  // And with neither, the window stays where it is.
  port::headless::ScreenConfig screen = ctl().screen();
  screen.tray = false;
  ctl().set_screen(screen);
  EXPECT_FALSE(kvllgui_totray(&window));
}

}  // namespace
}  // namespace kivo::test
