// The session bus through systemd's sd-bus, used directly: it is a plain C
// library that never starts a thread of its own and gives the connection's
// descriptor, so the entry thread's idle wait serves it.
#include <poll.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>

#include "toolkit/port/posix/library_on_demand.h"
#include "toolkit/port/posix/services.h"

namespace kivo::port {
namespace {

// sd-bus is opened on the first connect: a start that never reaches the
// bus does not map libsystemd and the libraries it brings. Its calls are
// pointers of the same names, so the code below reads as plain sd-bus; all
// of them run only once a connection exists.
#define KIVO_SD_BUS_CALLS(X) \
  X(sd_bus_add_match) \
  X(sd_bus_add_object_vtable) \
  X(sd_bus_call) \
  X(sd_bus_call_async) \
  X(sd_bus_emit_properties_changed_strv) \
  X(sd_bus_error_free) \
  X(sd_bus_error_set) \
  X(sd_bus_flush_close_unref) \
  X(sd_bus_get_events) \
  X(sd_bus_get_fd) \
  X(sd_bus_get_unique_name) \
  X(sd_bus_interface_name_is_valid) \
  X(sd_bus_is_open) \
  X(sd_bus_match_signal) \
  X(sd_bus_message_append_array) \
  X(sd_bus_message_append_basic) \
  X(sd_bus_message_close_container) \
  X(sd_bus_message_get_error) \
  X(sd_bus_message_get_member) \
  X(sd_bus_message_new_method_call) \
  X(sd_bus_message_new_method_return) \
  X(sd_bus_message_new_signal) \
  X(sd_bus_message_open_container) \
  X(sd_bus_message_peek_type) \
  X(sd_bus_message_read) \
  X(sd_bus_message_read_basic) \
  X(sd_bus_message_skip) \
  X(sd_bus_message_unref) \
  X(sd_bus_object_path_is_valid) \
  X(sd_bus_open_user) \
  X(sd_bus_process) \
  X(sd_bus_release_name) \
  X(sd_bus_request_name) \
  X(sd_bus_send) \
  X(sd_bus_slot_unref)
#define KIVO_SD_BUS_POINTER(name) decltype(&::name) name = nullptr;
KIVO_SD_BUS_CALLS(KIVO_SD_BUS_POINTER)
#undef KIVO_SD_BUS_POINTER
// The vtable format the library understands, which the start of every
// vtable points at.
const unsigned* vtable_format = nullptr;

// The answer sd_bus_open_user gives without a bus to try, found without
// opening the library: ENOMEDIUM without DBUS_SESSION_BUS_ADDRESS and
// XDG_RUNTIME_DIR, ENOENT when the runtime folder holds no bus socket; 0
// when there is an address to try (the library then decides).
int MissingBusAddress() {
  if (secure_getenv("DBUS_SESSION_BUS_ADDRESS")) return 0;
  const char* runtime = secure_getenv("XDG_RUNTIME_DIR");
  if (!runtime) return ENOMEDIUM;
  struct stat socket_file;
  if (stat((std::string(runtime) + "/bus").c_str(), &socket_file) != 0 && errno == ENOENT) return ENOENT;
  return 0;
}

LibraryOnDemand& SdBusLibrary() {
  static LibraryOnDemand library("libsystemd.so.0");
  return library;
}

bool OpenSdBus() {
  return SdBusLibrary().open([](LibraryOnDemand& lib) {
    bool ok = true;
#define KIVO_SD_BUS_BIND(name) ok = lib.symbol(#name, name) && ok;
    KIVO_SD_BUS_CALLS(KIVO_SD_BUS_BIND)
#undef KIVO_SD_BUS_BIND
    return lib.symbol("sd_bus_object_vtable_format", vtable_format) && ok;
  });
}

// Cuts a text at kBusStringMax bytes without splitting a UTF-8 sequence.
std::string Bounded(const char* text) {
  std::string s = text ? text : "";
  if (s.size() <= kBusStringMax) return s;
  size_t cut = kBusStringMax;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  return s;
}

bool IsBasic(char type) { return std::strchr("bisuo", type) != nullptr && type != 0; }

int AppendValue(sd_bus_message* m, const BusValue& v) {
  switch (v.type) {
    case 'b': {
      const int b = v.flag ? 1 : 0;
      return sd_bus_message_append_basic(m, 'b', &b);
    }
    case 'i': {
      const int32_t n = int32_t(v.number);
      return sd_bus_message_append_basic(m, 'i', &n);
    }
    case 'u': {
      const uint32_t n = uint32_t(v.number);
      return sd_bus_message_append_basic(m, 'u', &n);
    }
    case 's':
    case 'o':
      return sd_bus_message_append_basic(m, v.type, v.text.c_str());
    case 'a': {
      if (v.element == "y") return sd_bus_message_append_array(m, 'y', v.text.data(), v.text.size());
      int r = sd_bus_message_open_container(m, 'a', v.element.c_str());
      for (size_t i = 0; r >= 0 && i < v.items.size(); ++i) r = AppendValue(m, v.items[i]);
      return r < 0 ? r : sd_bus_message_close_container(m);
    }
    case '(':
    case '{': {
      const std::string whole = BusSignature(v);
      const std::string inner = whole.substr(1, whole.size() - 2);
      int r = sd_bus_message_open_container(m, v.type == '(' ? 'r' : 'e', inner.c_str());
      for (size_t i = 0; r >= 0 && i < v.items.size(); ++i) r = AppendValue(m, v.items[i]);
      return r < 0 ? r : sd_bus_message_close_container(m);
    }
    case 'v': {
      if (v.items.size() != 1) return -EINVAL;
      int r = sd_bus_message_open_container(m, 'v', BusSignature(v.items[0]).c_str());
      if (r >= 0) r = AppendValue(m, v.items[0]);
      return r < 0 ? r : sd_bus_message_close_container(m);
    }
    default:
      return -EINVAL;
  }
}

// Reads one basic value of the given type.
int ReadValue(sd_bus_message* m, char type, BusValue& out) {
  out.type = type;
  switch (type) {
    case 'b': {
      int b = 0;
      const int r = sd_bus_message_read_basic(m, 'b', &b);
      out.flag = b != 0;
      return r;
    }
    case 'i': {
      int32_t n = 0;
      const int r = sd_bus_message_read_basic(m, 'i', &n);
      out.number = n;
      return r;
    }
    case 'u': {
      uint32_t n = 0;
      const int r = sd_bus_message_read_basic(m, 'u', &n);
      out.number = n;
      return r;
    }
    case 's':
    case 'o': {
      const char* s = nullptr;
      const int r = sd_bus_message_read_basic(m, type, &s);
      out.text = Bounded(s);
      return r;
    }
    default:
      return -EINVAL;
  }
}

// Reads the basic values at the top level of a message; other values are
// skipped.
std::vector<BusValue> ReadValues(sd_bus_message* m) {
  std::vector<BusValue> values;
  for (int guard = 0; guard < 64; ++guard) {
    char type = 0;
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(m, &type, &contents) <= 0) break;
    if (IsBasic(type)) {
      BusValue v;
      if (ReadValue(m, type, v) < 0) break;
      values.push_back(std::move(v));
    } else if (sd_bus_message_skip(m, nullptr) < 0) {
      break;
    }
  }
  return values;
}

class SdBus;

// A served object: its description (whose strings the vtable points into)
// and the vtable's slot.
class SdObject : public BusObjectHandle {
 public:
  SdObject(SdBus& owner, BusObject object) : owner_(owner), object_(std::move(object)) {}
  ~SdObject() override { sd_bus_slot_unref(slot_); }

  bool add(sd_bus* bus);
  void properties_changed(const std::vector<std::string>& names) override;
  void emit(const std::string& signal, const std::vector<BusValue>& values) override;

 private:
  static int OnMethod(sd_bus_message* m, void* userdata, sd_bus_error* error);
  static int OnGet(sd_bus* bus, const char* path, const char* interface, const char* property, sd_bus_message* reply,
                   void* userdata, sd_bus_error* error);

  SdBus& owner_;
  BusObject object_;
  std::vector<sd_bus_vtable> vtable_;
  sd_bus_slot* slot_ = nullptr;
};

class SdBus : public SessionBus {
 public:
  ~SdBus() override {
    watches_.clear();
    pending_.clear();
    retired_.clear();
    if (bus_) sd_bus_flush_close_unref(bus_);
  }

  bool connect(std::string* reason) override {
    if (bus_) return true;
    if (!tried_) {
      tried_ = true;
      if (const int missing = MissingBusAddress()) {
        reason_ = std::string("no session bus: ") + std::strerror(missing);
      } else if (!OpenSdBus()) {
        reason_ = "no session bus: " + SdBusLibrary().error();
      } else if (const int r = sd_bus_open_user(&bus_); r < 0) {
        bus_ = nullptr;
        reason_ = std::string("no session bus: ") + std::strerror(-r);
      }
    }
    if (!bus_ && reason) *reason = reason_;
    return bus_ != nullptr;
  }

  bool connected() override { return bus_ != nullptr; }

  BusNameResult request_name(const std::string& name) override {
    if (!connect(nullptr)) return BusNameResult::Unavailable;
    const int r = sd_bus_request_name(bus_, name.c_str(), 0);
    if (r >= 0 || r == -EALREADY) return BusNameResult::Owned;
    if (r == -EEXIST) return BusNameResult::Taken;
    check_broken(r);
    return BusNameResult::Unavailable;
  }

  void release_name(const std::string& name) override {
    if (bus_) sd_bus_release_name(bus_, name.c_str());
  }

  bool name_has_owner(const std::string& name) override {
    const BusReply reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "NameHasOwner", {BusValue::Text(name)}, 2000);
    return reply.error.empty() && !reply.values.empty() && reply.values[0].type == 'b' && reply.values[0].flag;
  }

  std::string unique_name() override {
    const char* unique = nullptr;
    if (!bus_ || sd_bus_get_unique_name(bus_, &unique) < 0 || !unique) return {};
    return unique;
  }

  long process_id() override { return long(getpid()); }

  std::unique_ptr<BusObjectHandle> serve(BusObject object) override {
    if (!connect(nullptr)) return nullptr;
    auto handle = std::make_unique<SdObject>(*this, std::move(object));
    if (!handle->add(bus_)) return nullptr;
    return handle;
  }

  BusReply call(const std::string& destination, const std::string& path, const std::string& interface_name,
                const std::string& method, const std::vector<BusValue>& arguments, int timeout_ms) override {
    BusReply result;
    if (!connect(nullptr)) {
      result.error = "org.freedesktop.DBus.Error.NoServer";
      result.error_text = reason_;
      return result;
    }
    sd_bus_message* m = nullptr;
    int r = sd_bus_message_new_method_call(bus_, &m, destination.c_str(), path.c_str(), interface_name.c_str(),
                                           method.c_str());
    for (size_t i = 0; r >= 0 && i < arguments.size(); ++i) r = AppendValue(m, arguments[i]);
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    if (r >= 0) r = sd_bus_call(bus_, m, uint64_t(timeout_ms > 0 ? timeout_ms : 1) * 1000, &error, &reply);
    if (r < 0) {
      result.error = error.name ? error.name : "org.freedesktop.DBus.Error.Failed";
      result.error_text = Bounded(error.message ? error.message : std::strerror(-r));
      check_broken(r);
    } else {
      result.values = ReadValues(reply);
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(m);
    return result;
  }

  bool call_async(const std::string& destination, const std::string& path, const std::string& interface_name,
                  const std::string& method, const std::vector<BusValue>& arguments, int timeout_ms,
                  std::function<void(const BusReply&)> done) override {
    if (!connect(nullptr)) return false;
    sd_bus_message* m = nullptr;
    int r = sd_bus_message_new_method_call(bus_, &m, destination.c_str(), path.c_str(), interface_name.c_str(),
                                           method.c_str());
    for (size_t i = 0; r >= 0 && i < arguments.size(); ++i) r = AppendValue(m, arguments[i]);
    auto pending = std::make_unique<Pending>();
    pending->owner = this;
    pending->done = std::move(done);
    if (r >= 0)
      r = sd_bus_call_async(bus_, &pending->slot, m, &Pending::OnReply, pending.get(),
                            uint64_t(timeout_ms > 0 ? timeout_ms : 1) * 1000);
    sd_bus_message_unref(m);
    if (r < 0) {
      check_broken(r);
      return false;
    }
    pending_.push_back(std::move(pending));
    return true;
  }

  bool watch_name(const std::string& name,
                  std::function<void(const std::string&, const std::string&)> changed) override {
    if (!connect(nullptr) || name.size() > 255) return false;
    auto watch = std::make_unique<Watch>();
    watch->changed = std::move(changed);
    const std::string rule =
        "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
        "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" +
        name + "'";
    if (sd_bus_add_match(bus_, &watch->slot, rule.c_str(), &Watch::OnSignal, watch.get()) < 0) return false;
    watches_.push_back(std::move(watch));
    return true;
  }

  bool watch_signal(const std::string& sender, const std::string& path, const std::string& interface_name,
                    const std::string& member, std::function<void(const std::vector<BusValue>&)> arrived) override {
    if (!connect(nullptr)) return false;
    auto watch = std::make_unique<Watch>();
    watch->arrived = std::move(arrived);
    auto opt = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    if (sd_bus_match_signal(bus_, &watch->slot, opt(sender), opt(path), opt(interface_name), member.c_str(),
                            &Watch::OnAnySignal, watch.get()) < 0)
      return false;
    watches_.push_back(std::move(watch));
    return true;
  }

  bool process() override {
    retired_.clear();
    if (!bus_) return false;
    // A bounded number per turn, so that a flood of messages never holds
    // the entry thread; the rest waits for the next turn.
    for (int i = 0; i < 256; ++i) {
      const int r = sd_bus_process(bus_, nullptr);
      if (r == 0) break;
      if (r < 0) {
        check_broken(r);
        break;
      }
    }
    return bus_ != nullptr;
  }

  int descriptor() override { return bus_ ? sd_bus_get_fd(bus_) : -1; }

  short descriptor_events() override {
    if (!bus_) return 0;
    const int events = sd_bus_get_events(bus_);
    return short(events > 0 ? events : POLLIN);
  }

  sd_bus* bus() { return bus_; }

  // A failure that says the connection is gone closes it for good.
  void check_broken(int r) {
    if (!bus_ || (r >= 0 && sd_bus_is_open(bus_) > 0)) return;
    if (r == -ECONNRESET || r == -ENOTCONN || r == -EPIPE || r == -ESHUTDOWN || r == -ECONNREFUSED ||
        sd_bus_is_open(bus_) <= 0) {
      reason_ = std::string("the session bus connection ended: ") + std::strerror(-r);
      watches_.clear();
      pending_.clear();
      sd_bus_flush_close_unref(bus_);
      bus_ = nullptr;
    }
  }

 private:
  struct Watch {
    ~Watch() { sd_bus_slot_unref(slot); }
    static int OnSignal(sd_bus_message* m, void* userdata, sd_bus_error*) {
      const char* name = nullptr;
      const char* old_owner = nullptr;
      const char* new_owner = nullptr;
      if (sd_bus_message_read(m, "sss", &name, &old_owner, &new_owner) < 0) return 0;
      auto* self = static_cast<Watch*>(userdata);
      if (self->changed) self->changed(Bounded(name), Bounded(new_owner));
      return 0;
    }
    static int OnAnySignal(sd_bus_message* m, void* userdata, sd_bus_error*) {
      auto* self = static_cast<Watch*>(userdata);
      if (self->arrived) self->arrived(ReadValues(m));
      return 0;
    }
    sd_bus_slot* slot = nullptr;
    std::function<void(const std::string&, const std::string&)> changed;
    std::function<void(const std::vector<BusValue>&)> arrived;
  };

  // A call whose answer is awaited; removed once its callback ran.
  struct Pending {
    ~Pending() { sd_bus_slot_unref(slot); }
    static int OnReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
      auto* self = static_cast<Pending*>(userdata);
      BusReply reply;
      if (const sd_bus_error* e = sd_bus_message_get_error(m)) {
        reply.error = e->name ? e->name : "org.freedesktop.DBus.Error.Failed";
        reply.error_text = Bounded(e->message);
      } else {
        reply.values = ReadValues(m);
      }
      // The record goes first (the callback may make new calls); the slot
      // of a running callback stays valid until it returns.
      std::function<void(const BusReply&)> done = std::move(self->done);
      SdBus* owner = self->owner;
      for (auto it = owner->pending_.begin(); it != owner->pending_.end(); ++it) {
        if (it->get() == self) {
          owner->retired_.push_back(std::move(*it));
          owner->pending_.erase(it);
          break;
        }
      }
      if (done) done(reply);
      return 0;
    }
    SdBus* owner = nullptr;
    sd_bus_slot* slot = nullptr;
    std::function<void(const BusReply&)> done;
  };

  std::list<std::unique_ptr<Pending>> pending_;
  std::list<std::unique_ptr<Pending>> retired_;  // answered; freed on the next turn
  sd_bus* bus_ = nullptr;
  bool tried_ = false;
  std::string reason_;
  std::list<std::unique_ptr<Watch>> watches_;
};

bool SdObject::add(sd_bus* bus) {
  if (sd_bus_object_path_is_valid(object_.path.c_str()) <= 0 || sd_bus_interface_name_is_valid(object_.interface_name.c_str()) <= 0)
    return false;
  sd_bus_vtable start{};
  start.type = _SD_BUS_VTABLE_START;
  start.x.start.element_size = sizeof(sd_bus_vtable);
  start.x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  start.x.start.vtable_format_reference = vtable_format;
  vtable_.push_back(start);
  for (const BusMethod& method : object_.methods)
    vtable_.push_back(SD_BUS_METHOD(method.name.c_str(), method.in.c_str(), method.out.c_str(), &SdObject::OnMethod,
                                    SD_BUS_VTABLE_UNPRIVILEGED));
  for (const BusProperty& property : object_.properties)
    vtable_.push_back(SD_BUS_PROPERTY(property.name.c_str(), property.type.c_str(), &SdObject::OnGet, 0,
                                      SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE));
  for (const BusSignal& signal : object_.signals)
    vtable_.push_back(SD_BUS_SIGNAL(signal.name.c_str(), signal.types.c_str(), 0));
  vtable_.push_back(SD_BUS_VTABLE_END);
  return sd_bus_add_object_vtable(bus, &slot_, object_.path.c_str(), object_.interface_name.c_str(), vtable_.data(),
                                  this) >= 0;
}

int SdObject::OnMethod(sd_bus_message* m, void* userdata, sd_bus_error* error) {
  auto* self = static_cast<SdObject*>(userdata);
  const char* member = sd_bus_message_get_member(m);
  for (const BusMethod& method : self->object_.methods) {
    if (!member || method.name != member) continue;
    std::vector<BusValue> arguments;
    for (char type : method.in) {
      BusValue v;
      const int r = ReadValue(m, type, v);
      if (r < 0) return r;
      arguments.push_back(std::move(v));
    }
    // The handler may be gone after it ran (it may withdraw the object), so
    // everything needed afterwards is copied first.
    const std::string out = method.out;
    const BusReply answer = method.handler ? method.handler(arguments) : BusReply{};
    if (!answer.error.empty()) return sd_bus_error_set(error, answer.error.c_str(), answer.error_text.c_str());
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    for (size_t i = 0; r >= 0 && i < answer.values.size() && i < out.size(); ++i)
      r = AppendValue(reply, answer.values[i]);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r < 0 ? r : 1;
  }
  return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_METHOD, "unknown method");
}

int SdObject::OnGet(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* userdata,
                    sd_bus_error* error) {
  auto* self = static_cast<SdObject*>(userdata);
  for (const BusProperty& p : self->object_.properties) {
    if (!property || p.name != property) continue;
    const BusValue v = p.get ? p.get() : BusValue{};
    if (BusSignature(v) != p.type) return sd_bus_error_set(error, SD_BUS_ERROR_FAILED, "property of another type");
    return AppendValue(reply, v);
  }
  return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_PROPERTY, "unknown property");
}

void SdObject::properties_changed(const std::vector<std::string>& names) {
  sd_bus* bus = owner_.bus();
  if (!bus || !slot_ || names.empty()) return;
  std::vector<char*> list;
  for (const std::string& n : names) list.push_back(const_cast<char*>(n.c_str()));
  list.push_back(nullptr);
  owner_.check_broken(
      sd_bus_emit_properties_changed_strv(bus, object_.path.c_str(), object_.interface_name.c_str(), list.data()));
}

void SdObject::emit(const std::string& signal, const std::vector<BusValue>& values) {
  sd_bus* bus = owner_.bus();
  if (!bus || !slot_) return;
  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_signal(bus, &m, object_.path.c_str(), object_.interface_name.c_str(), signal.c_str());
  for (size_t i = 0; r >= 0 && i < values.size(); ++i) r = AppendValue(m, values[i]);
  if (r >= 0) r = sd_bus_send(bus, m, nullptr);
  sd_bus_message_unref(m);
  owner_.check_broken(r);
}

}  // namespace

std::unique_ptr<SessionBus> make_posix_session_bus() { return std::make_unique<SdBus>(); }

}  // namespace kivo::port
