// The posix session bus service against a peer written with sd-bus on the
// test's private bus (tools/with-dbus), and against a bus that dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/port/posix/services.h"

namespace {

using kivo::port::BusNameResult;
using kivo::port::BusValue;

// A second program on the bus.
struct Peer {
  Peer() { EXPECT_GE(sd_bus_open_user(&bus), 0) << "no session bus: run the test under tools/with-dbus"; }
  ~Peer() { sd_bus_flush_close_unref(bus); }
  sd_bus* bus = nullptr;
};

// Turns both ends until done() or two seconds pass.
template <typename Done>
bool Turn(kivo::port::SessionBus& ours, Peer& peer, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ours.process();
    while (sd_bus_process(peer.bus, nullptr) > 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

struct Answer {
  bool done = false;
  std::string error;
  std::string text;
};

int OnReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* a = static_cast<Answer*>(userdata);
  a->done = true;
  if (const sd_bus_error* e = sd_bus_message_get_error(m)) {
    a->error = e->name;
    return 0;
  }
  const char* s = nullptr;
  if (sd_bus_message_peek_type(m, nullptr, nullptr) > 0 && sd_bus_message_read(m, "s", &s) >= 0 && s) a->text = s;
  return 0;
}

TEST(SessionBus, ServedMethodsAndPropertiesAnswerAPeer) {
  auto bus = kivo::port::make_posix_session_bus();
  ASSERT_TRUE(bus->connect(nullptr));
  std::string got;
  int count = 0;
  kivo::port::BusObject object;
  object.path = "/org/example/Thing";
  object.interface_name = "org.example.Thing1";
  object.methods.push_back({"Echo", "s", "s", [&](const std::vector<BusValue>& a) {
                              got = a.at(0).text;
                              return kivo::port::BusReply{{BusValue::Text("echo " + got)}, {}, {}};
                            }});
  object.methods.push_back({"Refuse", "", "", [](const std::vector<BusValue>&) {
                              return kivo::port::BusReply{{}, "org.example.Error.No", "no"};
                            }});
  object.properties.push_back({"Count", "i", [&] { return BusValue::Int(count); }});
  auto handle = bus->serve(object);
  ASSERT_NE(handle, nullptr);
  Peer peer;
  const std::string us = bus->unique_name();
  ASSERT_FALSE(us.empty());

  struct Case {
    const char* method;
    std::string argument;
    const char* error;
    std::string text;
  };
  const std::string longText(kivo::port::kBusStringMax + 100, 'x');
  const Case cases[] = {
      {"Echo", "hello", "", "echo hello"},
      // A text beyond the bound reaches the handler cut.
      {"Echo", longText, "", "echo " + longText.substr(0, kivo::port::kBusStringMax)},
      {"Refuse", "", "org.example.Error.No", ""},
      {"Missing", "", "org.freedesktop.DBus.Error.UnknownMethod", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Answer answer;
    const bool withText = std::string(c.method) == "Echo";
    const int sent =
        withText ? sd_bus_call_method_async(peer.bus, nullptr, us.c_str(), "/org/example/Thing", "org.example.Thing1",
                                            c.method, OnReply, &answer, "s", c.argument.c_str())
                 : sd_bus_call_method_async(peer.bus, nullptr, us.c_str(), "/org/example/Thing", "org.example.Thing1",
                                            c.method, OnReply, &answer, "");
    ASSERT_GE(sent, 0);
    ASSERT_TRUE(Turn(*bus, peer, [&] { return answer.done; }));
    EXPECT_EQ(answer.error, c.error);
    EXPECT_EQ(answer.text, c.text);
  }

  // PropertiesChanged carries the current value.
  int announced = -1;
  auto on_changed = [](sd_bus_message* m, void* userdata, sd_bus_error*) -> int {
    const char* interface = nullptr;
    sd_bus_message_read(m, "s", &interface);
    sd_bus_message_enter_container(m, 'a', "{sv}");
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* name = nullptr;
      int value = 0;
      sd_bus_message_read(m, "s", &name);
      if (sd_bus_message_read(m, "v", "i", &value) >= 0) *static_cast<int*>(userdata) = value;
      sd_bus_message_exit_container(m);
    }
    return 0;
  };
  sd_bus_slot* slot = nullptr;
  ASSERT_GE(sd_bus_match_signal(peer.bus, &slot, us.c_str(), "/org/example/Thing", "org.freedesktop.DBus.Properties",
                                "PropertiesChanged", on_changed, &announced),
            0);
  Turn(*bus, peer, [] { return false; });  // the match reaches the bus
  count = 7;
  handle->properties_changed({"Count"});
  EXPECT_TRUE(Turn(*bus, peer, [&] { return announced == 7; }));
  sd_bus_slot_unref(slot);

  // Withdrawn: the object is gone for the peer.
  handle.reset();
  Answer gone;
  ASSERT_GE(sd_bus_call_method_async(peer.bus, nullptr, us.c_str(), "/org/example/Thing", "org.example.Thing1", "Echo",
                                     OnReply, &gone, "s", "x"),
            0);
  ASSERT_TRUE(Turn(*bus, peer, [&] { return gone.done; }));
  EXPECT_FALSE(gone.error.empty());
}

TEST(SessionBus, NamesAreOwnedOnceAndTheirOwnersWatched) {
  auto bus = kivo::port::make_posix_session_bus();
  Peer peer;
  std::vector<std::string> owners;
  ASSERT_TRUE(bus->watch_name("org.example.Watched", [&](const std::string&, const std::string& owner) {
    owners.push_back(owner);
  }));
  EXPECT_EQ(bus->request_name("org.example.Mine"), BusNameResult::Owned);
  EXPECT_TRUE(bus->name_has_owner("org.example.Mine"));
  ASSERT_GE(sd_bus_request_name(peer.bus, "org.example.Watched", 0), 0);
  EXPECT_EQ(bus->request_name("org.example.Watched"), BusNameResult::Taken);
  ASSERT_TRUE(Turn(*bus, peer, [&] { return owners.size() == 1; }));
  EXPECT_FALSE(owners[0].empty());
  ASSERT_GE(sd_bus_release_name(peer.bus, "org.example.Watched"), 0);
  ASSERT_TRUE(Turn(*bus, peer, [&] { return owners.size() == 2; }));
  EXPECT_TRUE(owners[1].empty());
  // A call to nobody fails with an error, it does not hang.
  const auto reply = bus->call("org.example.Nobody", "/", "org.example.X", "Y", {}, 500);
  EXPECT_FALSE(reply.error.empty());
}

TEST(SessionBus, ABusThatDiesClosesTheConnectionForGood) {
  // A bus daemon of this test's own, killed under the connection.
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t daemon = fork();
  ASSERT_GE(daemon, 0);
  if (daemon == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
    _exit(127);
  }
  close(out[1]);
  char address[512] = {};
  FILE* reader = fdopen(out[0], "r");
  ASSERT_NE(fgets(address, sizeof address, reader), nullptr);
  fclose(reader);
  std::string text = address;
  text = text.substr(0, text.find('\n'));
  const std::string saved = getenv("DBUS_SESSION_BUS_ADDRESS") ? getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", text.c_str(), 1);
  auto bus = kivo::port::make_posix_session_bus();
  const bool connected = bus->connect(nullptr);
  setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  kill(daemon, SIGKILL);
  waitpid(daemon, nullptr, 0);
  ASSERT_TRUE(connected);
  for (int i = 0; i < 100 && bus->process(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(bus->connected());
  EXPECT_EQ(bus->descriptor(), -1);
  std::string reason;
  EXPECT_FALSE(bus->connect(&reason));
  EXPECT_NE(reason.find("ended"), std::string::npos) << reason;
  EXPECT_EQ(bus->request_name("org.example.Late"), BusNameResult::Unavailable);
}

TEST(SessionBus, NoBusAnswersNotAvailable) {
  const std::string saved = getenv("DBUS_SESSION_BUS_ADDRESS") ? getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  auto bus = kivo::port::make_posix_session_bus();
  std::string reason;
  EXPECT_FALSE(bus->connect(&reason));
  setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(bus->serve({"/a", "org.example.A", {}, {}, {}}), nullptr);
  EXPECT_FALSE(bus->process());
  EXPECT_FALSE(bus->call("org.example.A", "/a", "org.example.A", "B", {}, 100).error.empty());
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) saved_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Without any address to try the service answers without opening sd-bus,
// with the reason sd-bus itself gives for the same environment.
TEST(SessionBus, NoAddressGivesTheReasonOfSdBus) {
  char folder[] = "/tmp/session-bus-test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::optional<std::string> runtimes[] = {std::nullopt, std::string(folder)};
  for (const auto& runtime : runtimes) {
    SCOPED_TRACE(runtime.value_or("XDG_RUNTIME_DIR unset"));
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    ScopedEnv runtime_dir("XDG_RUNTIME_DIR", runtime);
    sd_bus* direct = nullptr;
    const int r = sd_bus_open_user(&direct);
    ASSERT_LT(r, 0);
    auto bus = kivo::port::make_posix_session_bus();
    std::string reason;
    EXPECT_FALSE(bus->connect(&reason));
    EXPECT_EQ(reason, std::string("no session bus: ") + std::strerror(-r));
    EXPECT_FALSE(bus->connected());
  }
  rmdir(folder);
}

}  // namespace
