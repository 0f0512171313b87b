// Desktop notifications of the real ticker against a notification server
// written here with sd-bus on the test's private bus: the Notify call and
// its arguments, one grouped notification for several new headlines, the
// "open" action, and no server at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_support.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

namespace vabrel::test {
namespace {

struct Notification {
  std::string app, icon, summary, body;
  std::vector<std::string> actions;
  bool imageData = false;
  int expire = 0;
  std::string sender;
};

class FakeNotificationServer {
 public:
  FakeNotificationServer() {
    EXPECT_GE(sd_bus_open_user(&bus_), 0) << "no session bus: run the test under tools/with-dbus";
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationServer::OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("ActionInvoked", "us", 0), SD_BUS_VTABLE_END};
    EXPECT_GE(sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", vtable, this),
              0);
    EXPECT_GE(sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0), 0);
  }
  ~FakeNotificationServer() {
    sd_bus_slot_unref(slot_);
    sd_bus_flush_close_unref(bus_);
  }
  void Process(double seconds) {
    sd_bus_wait(bus_, uint64_t(seconds * 1e6));
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
  }
  void Invoke(uint32_t id, const char* action) {
    sd_bus_emit_signal(bus_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked",
                       "us", id, action);
    sd_bus_flush(bus_);
  }
  std::vector<Notification> received;

 private:
  static int OnNotify(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<FakeNotificationServer*>(userdata);
    Notification n;
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body) < 0) return -EINVAL;
    n.app = app;
    n.icon = icon;
    n.summary = summary;
    n.body = body;
    sd_bus_message_enter_container(m, 'a', "s");
    const char* action = nullptr;
    while (sd_bus_message_read(m, "s", &action) > 0) n.actions.push_back(action);
    sd_bus_message_exit_container(m);
    sd_bus_message_enter_container(m, 'a', "{sv}");
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(m, "s", &key);
      if (std::string(key) == "image-data") n.imageData = true;
      sd_bus_message_skip(m, "v");
      sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    sd_bus_message_read(m, "i", &n.expire);
    n.sender = sd_bus_message_get_sender(m);
    self->received.push_back(n);
    return sd_bus_reply_method_return(m, "u", uint32_t(self->received.size()));
  }
  sd_bus* bus_ = nullptr;
  sd_bus_slot* slot_ = nullptr;
};

class Notifications : public ProgramTest {
 protected:
  std::string Feed(const std::vector<std::string>& titles) {
    std::string xml = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Local News</title>";
    for (const std::string& t : titles)
      xml += "<item><title>" + t + "</title><link>https://news.example.org/" + t + "</link></item>";
    return xml + "</channel></rss>\n";
  }
  void WriteFeed(const std::vector<std::string>& titles) {
    ASSERT_TRUE(kvfile_writetext(Feed(titles), (feed_ + ".new").c_str()));
    ASSERT_EQ(std::rename((feed_ + ".new").c_str(), feed_.c_str()), 0);
  }
  // The ticker on a list with the local feed first, notifications on.
  pid_t StartWithFeed(const std::vector<std::string>& environment = {}) {
    feed_ = InApp("local.xml");
    WriteFeed({"Alpha", "Beta"});
    EXPECT_TRUE(kvfile_writetext("1," + feed_ + " [Local News]\n", InApp("feeds.txt").c_str()));
    WriteSettings([] {
      TickerSettings.messageMode = kModeFeeds;
      TickerSettings.notifyFirstSource = 1;
    });
    return StartTicker({}, environment);
  }
  // Asks for the next text until the server got `count` notifications.
  bool WaitForNotifications(FakeNotificationServer& server, size_t count, double seconds) {
    const double deadline = Now() + seconds;
    while (server.received.size() < count) {
      if (Now() > deadline) return false;
      WaitExit(Start("vabrel", {"-AppDir=" + app(), "-next"}), 10);
      server.Process(0.2);
    }
    return true;
  }
  std::string feed_;
};

TEST_F(Notifications, NewHeadlinesOfTheFirstSourceNotifyOncePerCycle) {
  FakeNotificationServer server;
  const std::string opened = InApp("opened.txt");
  const std::string opener = InApp("opener.sh");
  ASSERT_TRUE(kvfile_writetext("#!/bin/sh\necho \"$1\" >> '" + opened + "'\n", opener.c_str()));
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  const pid_t ticker = StartWithFeed({"KIVO_OPENER=" + opener});
  ASSERT_TRUE(WaitForLog("conversion ok, 2 entries", 60));
  // What the ticker saw at its start is no news.
  server.Process(0.5);
  EXPECT_TRUE(server.received.empty());

  WriteFeed({"Gamma", "Alpha", "Beta"});
  ASSERT_TRUE(WaitForNotifications(server, 1, 30));
  const Notification& one = server.received[0];
  EXPECT_EQ(one.app, "Vabrel");
  EXPECT_EQ(one.summary, "Gamma");
  EXPECT_EQ(one.body, "Local News");
  EXPECT_EQ(one.actions, (std::vector<std::string>{"open", "Open"}));
  EXPECT_TRUE(one.imageData);
  EXPECT_EQ(one.expire, -1);  // the server's default

  // The "open" action opens the headline's link.
  server.Invoke(1, "open");
  std::string text;
  for (int i = 0; i < 100 && text.empty(); ++i) {
    Sleep(0.05);
    kvfile_readtext(text, opened.c_str());
  }
  EXPECT_EQ(text, "https://news.example.org/Gamma\n");

  // Three new ones at once: one notification for them.
  WriteFeed({"Delta", "Epsilon", "Zeta", "Gamma", "Alpha", "Beta"});
  ASSERT_TRUE(WaitForNotifications(server, 2, 30));
  EXPECT_EQ(server.received[1].summary, "3 new headlines from Local News");
  EXPECT_EQ(server.received[1].body, "Delta");
  server.Process(1);
  EXPECT_EQ(server.received.size(), 2u);

  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(ticker, 30), 0);
}

TEST_F(Notifications, WithoutANotificationServiceOneLogLine) {
  const pid_t ticker = StartWithFeed();
  ASSERT_TRUE(WaitForLog("conversion ok, 2 entries", 60));
  WriteFeed({"Gamma", "Alpha", "Beta"});
  const double deadline = Now() + 30;
  bool logged = false;
  while (!logged && Now() < deadline) {
    WaitExit(Start("vabrel", {"-AppDir=" + app(), "-next"}), 10);
    for (const std::string& line : LogTexts()) logged = logged || line.rfind("notifications: ", 0) == 0;
  }
  EXPECT_TRUE(logged);
  WriteFeed({"Delta", "Gamma", "Alpha", "Beta"});
  for (int i = 0; i < 5; ++i) WaitExit(Start("vabrel", {"-AppDir=" + app(), "-next"}), 10);
  int lines = 0;
  for (const std::string& line : LogTexts()) lines += line.rfind("notifications: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(Ended(ticker));
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(ticker, 30), 0);
}

// A "notify" rule: every matching item notifies once, the ones present at
// the start too, and never again, not even after a restart.
TEST_F(Notifications, ANotifyRuleTellsOfEachMatchingItemOnceEver) {
  FakeNotificationServer server;
  ASSERT_TRUE(kvfile_writetext("notify,*,earthquake\n", InApp("rules.txt").c_str()));
  feed_ = InApp("local.xml");
  WriteFeed({"Calm", "Earthquake north"});
  ASSERT_TRUE(kvfile_writetext("1," + feed_ + " [Local News]\n", InApp("feeds.txt").c_str()));
  WriteSettings([] { TickerSettings.messageMode = kModeFeeds; });
  pid_t ticker = StartTicker();
  ASSERT_TRUE(WaitForNotifications(server, 1, 30));
  EXPECT_EQ(server.received[0].summary, "Earthquake north");
  EXPECT_EQ(server.received[0].body, "Local News");
  for (int i = 0; i < 3; ++i) WaitExit(Start("vabrel", {"-AppDir=" + app(), "-next"}), 10);
  server.Process(0.5);
  EXPECT_EQ(server.received.size(), 1u);
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(ticker, 30), 0);
  std::string seen;
  ASSERT_TRUE(kvfile_readtext(seen, InApp("seen.txt").c_str()));
  EXPECT_NE(seen.find("\tn\thttps://news.example.org/Earthquake north\n"), std::string::npos) << seen;

  // After a restart the same item stays quiet; a new one notifies.
  ticker = StartTicker();
  ASSERT_TRUE(WaitForLog("conversion ok, 2 entries", 60));
  for (int i = 0; i < 3; ++i) WaitExit(Start("vabrel", {"-AppDir=" + app(), "-next"}), 10);
  server.Process(0.5);
  EXPECT_EQ(server.received.size(), 1u);
  WriteFeed({"Earthquake south", "Calm", "Earthquake north"});
  ASSERT_TRUE(WaitForNotifications(server, 2, 30));
  EXPECT_EQ(server.received[1].summary, "Earthquake south");
  for (int i = 0; i < 3; ++i) WaitExit(Start("vabrel", {"-AppDir=" + app(), "-next"}), 10);
  server.Process(0.5);
  EXPECT_EQ(server.received.size(), 2u);
  ASSERT_EQ(WaitExit(Start("stopvabrel", {"-AppDir=" + app()}), 10), 0);
  EXPECT_EQ(WaitExit(ticker, 30), 0);
}

}  // namespace
}  // namespace vabrel::test
