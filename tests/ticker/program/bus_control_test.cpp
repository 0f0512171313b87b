// The control interface of a running ticker on the test's private session
// bus (the folder's tests run under tools/with-dbus): the switches of
// vabrel, the methods and properties seen by another bus client, a second
// ticker on the same bus, and a ticker without a bus.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <string>
#include <vector>

#include "program_support.h"
#include "ticker/app/bus_control.h"
#include "toolkit/core/environment/environment.h"

namespace vabrel::test {
namespace {

// A client of the test's bus, written with sd-bus as any script's tool would be.
class BusClient {
 public:
  BusClient() { EXPECT_GE(sd_bus_open_user(&bus_), 0) << "no session bus: run the test under tools/with-dbus"; }
  ~BusClient() { sd_bus_flush_close_unref(bus_); }
  sd_bus* get() { return bus_; }

  bool Paused() {
    int paused = -1;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_get_property_trivial(bus_, kBusName, kBusPath, kBusInterface, "Paused", &error, 'b', &paused);
    sd_bus_error_free(&error);
    return paused == 1;
  }
  std::string Text(const char* property) {
    char* value = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_get_property_string(bus_, kBusName, kBusPath, kBusInterface, property, &error, &value);
    sd_bus_error_free(&error);
    std::string text = value ? value : "";
    free(value);
    return text;
  }
  int Call(const char* method) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_call_method(bus_, kBusName, kBusPath, kBusInterface, method, &error, nullptr, "");
    sd_bus_error_free(&error);
    return r;
  }

 private:
  sd_bus* bus_ = nullptr;
};

class BusControl : public ProgramTest {
 protected:
  // Runs vabrel with a switch on this test's folder; its exit code.
  int Switch(const std::string& argument) { return WaitExit(Start("vabrel", {"-AppDir=" + app(), argument}), 20); }
  // Waits until the condition holds; false after `seconds`.
  template <typename Condition>
  bool WaitFor(Condition condition, double seconds) {
    const double deadline = Now() + seconds;
    while (!condition()) {
      if (Now() > deadline) return false;
      Sleep(0.02);
    }
    return true;
  }
};

TEST_F(BusControl, SwitchesReachTheRunningTickerAndTheStateFollows) {
  const pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  ASSERT_TRUE(WaitForLog("session bus: org.vabrel.Ticker", 10));
  BusClient client;
  struct Case {
    const char* argument;
    bool paused;
    const char* log;
  };
  const Case cases[] = {
      {"-pause", true, "held by command"},
      {"-resume", false, "let go by command"},
      {"-togglepause", true, nullptr},
      {"-togglepause", false, nullptr},
      {"-TogglePause", true, nullptr},  // switch names are read without regard to case
      {"-resume", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(Switch(c.argument), 0);
    EXPECT_TRUE(WaitFor([&] { return client.Paused() == c.paused; }, 10));
    if (c.log) {
      EXPECT_TRUE(WaitForLog(c.log, 10));
    }
  }
  EXPECT_EQ(Switch("-next"), 0);
  EXPECT_EQ(Switch("-reload"), 0);
  EXPECT_FALSE(client.Text("Source").empty());
  EXPECT_FALSE(Ended(ticker));
  EXPECT_EQ(client.Call("Quit"), 1);
  EXPECT_EQ(WaitExit(ticker, 20), 0);
  EXPECT_TRUE(WaitForLog("quit by command", 5));
}

TEST_F(BusControl, AMessageFromOutsideRunsAsPlainTextAndTheCycleGoesOn) {
  const pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("session bus: org.vabrel.Ticker", 60));
  BusClient client;
  ASSERT_TRUE(WaitFor([&] { return !client.Text("Headline").empty(); }, 30));
  // Markup, a key marker and a local link: all of it is text.
  EXPECT_EQ(Switch("-message=Backup <key13>done <a href=\"/etc/passwd\">log</a>"), 0);
  std::string shown;
  ASSERT_TRUE(WaitFor([&] { return (shown = client.Text("Headline")).find("Backup") != std::string::npos; }, 30));
  EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
  EXPECT_NE(shown.find("\xE2\x80\xB9key13>done"), std::string::npos) << shown;  // "<" shows as U+2039
  EXPECT_NE(shown.find("a href=\"/etc/passwd\">log"), std::string::npos) << shown;
  EXPECT_FALSE(Ended(ticker));
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(ticker, 30), 0);
}

TEST_F(BusControl, PropertiesChangedAnnouncesAPause) {
  const pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("session bus: org.vabrel.Ticker", 60));
  BusClient client;
  struct Seen {
    bool paused = false;
    bool value = false;
  } seen;
  auto on_changed = [](sd_bus_message* m, void* userdata, sd_bus_error*) -> int {
    auto* s = static_cast<Seen*>(userdata);
    const char* interface = nullptr;
    if (sd_bus_message_read(m, "s", &interface) < 0) return 0;
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return 0;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* name = nullptr;
      sd_bus_message_read(m, "s", &name);
      if (std::string(name) == "Paused") {
        int b = 0;
        sd_bus_message_read(m, "v", "b", &b);
        s->paused = true;
        s->value = b != 0;
      } else {
        sd_bus_message_skip(m, "v");
      }
      sd_bus_message_exit_container(m);
    }
    return 0;
  };
  sd_bus_slot* slot = nullptr;
  ASSERT_GE(sd_bus_match_signal(client.get(), &slot, kBusName, kBusPath, "org.freedesktop.DBus.Properties",
                                "PropertiesChanged", on_changed, &seen),
            0);
  EXPECT_EQ(client.Call("Pause"), 1);
  const double deadline = Now() + 10;
  while (!seen.paused && Now() < deadline) {
    while (sd_bus_process(client.get(), nullptr) > 0) {
    }
    sd_bus_wait(client.get(), 100000);
  }
  EXPECT_TRUE(seen.paused);
  EXPECT_TRUE(seen.value);
  sd_bus_slot_unref(slot);
  EXPECT_EQ(client.Call("Quit"), 1);
  EXPECT_EQ(WaitExit(ticker, 20), 0);
}

TEST_F(BusControl, ASecondTickerOnAnotherFolderRunsWithoutTheName) {
  const pid_t first = StartTicker();
  ASSERT_TRUE(WaitForLog("session bus: org.vabrel.Ticker", 60));
  const std::string other = InApp("other");
  ASSERT_TRUE(kvmkdir(other.c_str()));
  const pid_t second = Start("vabrel", {"-AppDir=" + other});
  EXPECT_TRUE(WaitForLog("session bus: org.vabrel.Ticker is taken by a ticker on another folder, running without it",
                         60, other));
  EXPECT_TRUE(WaitForLog("mainloop", 30, other));
  // The switches still reach the first ticker.
  EXPECT_EQ(Switch("-pause"), 0);
  EXPECT_TRUE(WaitForLog("held by command", 10));
  BusClient client;
  EXPECT_EQ(client.Call("Quit"), 1);
  EXPECT_EQ(WaitExit(first, 20), 0);
  EXPECT_FALSE(Ended(second));
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + other}), 10), 0);
  EXPECT_EQ(WaitExit(second, 30), 0);
}

TEST_F(BusControl, ASwitchWithoutARunningTickerFails) {
  for (const char* argument : {"-pause", "-next", "-message=hello"}) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(Switch(argument), 1);
  }
  // No bus at all.
  EXPECT_EQ(WaitExit(Start("vabrel", {"-AppDir=" + app(), "-pause"},
                           {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"}),
                     20),
            1);
}

TEST_F(BusControl, WithoutABusTheTickerRunsOnAndSaysSoOnce) {
  const pid_t ticker = StartTicker({}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
  ASSERT_TRUE(WaitForLog("mainloop", 60));
  EXPECT_TRUE(WaitForLog("session bus: no session bus", 5));
  Sleep(1.5);
  EXPECT_FALSE(Ended(ticker));
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(ticker, 30), 0);
}

}  // namespace
}  // namespace vabrel::test
