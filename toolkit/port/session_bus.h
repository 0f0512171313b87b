// The desktop's session message bus: well-known names, objects served to
// other programs (methods, properties and their change signals) and calls
// to other programs' objects.
//
// Everything runs on the entry thread. The connection is served from the
// entry thread's idle wait: the backend's Display::wait_pending watches its
// descriptor, and the runtime calls process() after every wait. Whatever
// arrives from the bus is untrusted: handlers get checked values only (the
// library refuses malformed messages), and strings are cut at
// kBusStringMax bytes before a handler sees them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kivo::port {

// Longest string a handler or a caller gets from the bus.
constexpr size_t kBusStringMax = 4096;

// One value of a message. type is the bus's type letter: 'b' (flag),
// 'i' (signed 32 bits), 'u' (unsigned 32 bits), 's' (text), 'o' (object
// path); and for values sent: 'a' (an array of `element`-typed items; an
// array of bytes, element "y", keeps its bytes in text), '(' (a structure
// of items), 'v' (a variant holding items[0]) and '{' (a dictionary entry:
// items[0] is the key, items[1] the value). Values read from the bus are
// of the basic types only.
struct BusValue {
  char type = 's';
  bool flag = false;
  int64_t number = 0;
  std::string text;
  std::string element;
  std::vector<BusValue> items;

  static BusValue Flag(bool b) { return {'b', b, 0, {}, {}, {}}; }
  static BusValue Int(int32_t n) { return {'i', false, n, {}, {}, {}}; }
  static BusValue UInt(uint32_t n) { return {'u', false, int64_t(n), {}, {}, {}}; }
  static BusValue Text(std::string s) { return {'s', false, 0, std::move(s), {}, {}}; }
  static BusValue Path(std::string s) { return {'o', false, 0, std::move(s), {}, {}}; }
  static BusValue Array(std::string element, std::vector<BusValue> items) {
    return {'a', false, 0, {}, std::move(element), std::move(items)};
  }
  static BusValue Bytes(std::string bytes) { return {'a', false, 0, std::move(bytes), "y", {}}; }
  static BusValue Struct(std::vector<BusValue> items) { return {'(', false, 0, {}, {}, std::move(items)}; }
  static BusValue Variant(BusValue inner) { return {'v', false, 0, {}, {}, {std::move(inner)}}; }
  static BusValue Entry(BusValue key, BusValue value) {
    return {'{', false, 0, {}, {}, {std::move(key), std::move(value)}};
  }
};

// The bus's type signature of a value ("s", "a(iiay)", "{sv}", ...).
std::string BusSignature(const BusValue& value);

// The answer of a method: values, or an error name (for example
// "org.freedesktop.DBus.Error.InvalidArgs") and its text.
struct BusReply {
  std::vector<BusValue> values;
  std::string error;
  std::string error_text;
};

struct BusMethod {
  std::string name;
  std::string in;   // argument types, for example "s" or ""
  std::string out;  // answer types
  std::function<BusReply(const std::vector<BusValue>& arguments)> handler;
};

struct BusProperty {
  std::string name;
  std::string type;  // the signature: "b", "s", "a(iiay)", ...
  std::function<BusValue()> get;
};

struct BusSignal {
  std::string name;
  std::string types;
};

// An object with one interface.
struct BusObject {
  std::string path;
  std::string interface_name;
  std::vector<BusMethod> methods;
  std::vector<BusProperty> properties;
  std::vector<BusSignal> signals;
};

enum class BusNameResult {
  Owned,       // the name is ours
  Taken,       // another program holds it
  Unavailable  // no bus, or the bus refused
};

// A served object; removing the handle withdraws it from the bus.
class BusObjectHandle {
 public:
  virtual ~BusObjectHandle() = default;
  // Emits org.freedesktop.DBus.Properties.PropertiesChanged with the
  // current values of the named properties.
  virtual void properties_changed(const std::vector<std::string>& names) = 0;
  // Emits one of the interface's signals.
  virtual void emit(const std::string& signal, const std::vector<BusValue>& values) = 0;
};

class SessionBus {
 public:
  virtual ~SessionBus() = default;

  // Connects on first use. False when there is no session bus (then or
  // any more: a connection that broke stays closed; `reason` says why).
  virtual bool connect(std::string* reason = nullptr) = 0;
  virtual bool connected() = 0;

  // Asks for a well-known name without queueing behind another owner.
  virtual BusNameResult request_name(const std::string& name) = 0;
  virtual void release_name(const std::string& name) = 0;
  // Whether some program owns the name now.
  virtual bool name_has_owner(const std::string& name) = 0;
  // Our own unique name (":1.42"), empty without a connection.
  virtual std::string unique_name() = 0;
  // This process's id, for names that carry it (a tray item's name).
  virtual long process_id() = 0;

  // Serves an object; nullptr without a connection or for a bad object.
  virtual std::unique_ptr<BusObjectHandle> serve(BusObject object) = 0;

  // Calls a method and waits at most timeout_ms for the answer (the entry
  // thread waits, so callers keep it short). Arguments take their types
  // from their letters. A missing peer, a time-out or an error answer
  // comes back as BusReply::error.
  virtual BusReply call(const std::string& destination, const std::string& path, const std::string& interface_name,
                        const std::string& method, const std::vector<BusValue>& arguments, int timeout_ms) = 0;

  // The same without waiting: `done` runs from process() when the answer
  // (or the time-out) arrives. False when the call could not be sent.
  virtual bool call_async(const std::string& destination, const std::string& path, const std::string& interface_name,
                          const std::string& method, const std::vector<BusValue>& arguments, int timeout_ms,
                          std::function<void(const BusReply& reply)> done) = 0;

  // Calls `changed(name, new_owner)` whenever the owner of `name` changes
  // (new_owner empty: the name was released, its program ended).
  virtual bool watch_name(const std::string& name,
                          std::function<void(const std::string& name, const std::string& new_owner)> changed) = 0;

  // Calls `arrived(values)` for each signal that matches (an empty text
  // matches anything but the member); the values are the signal's basic
  // ones.
  virtual bool watch_signal(const std::string& sender, const std::string& path, const std::string& interface_name,
                            const std::string& member,
                            std::function<void(const std::vector<BusValue>& values)> arrived) = 0;

  // Reads and dispatches whatever the bus has sent, without waiting.
  // Returns false once the connection is gone.
  virtual bool process() = 0;

  // The connection's descriptor and the poll events it waits for (-1 when
  // not connected or on systems without descriptors).
  virtual int descriptor() = 0;
  virtual short descriptor_events() = 0;
};

// The session bus where the platform has none (Windows): every request
// answers "not available".
class NoSessionBus : public SessionBus {
 public:
  bool connect(std::string* reason) override {
    if (reason) *reason = "no session bus on this system";
    return false;
  }
  bool connected() override { return false; }
  BusNameResult request_name(const std::string&) override { return BusNameResult::Unavailable; }
  void release_name(const std::string&) override {}
  bool name_has_owner(const std::string&) override { return false; }
  std::string unique_name() override { return {}; }
  long process_id() override { return 0; }
  std::unique_ptr<BusObjectHandle> serve(BusObject) override { return nullptr; }
  BusReply call(const std::string&, const std::string&, const std::string&, const std::string&,
                const std::vector<BusValue>&, int) override {
    return {{}, "org.freedesktop.DBus.Error.NotSupported", "no session bus on this system"};
  }
  bool call_async(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::vector<BusValue>&, int, std::function<void(const BusReply&)>) override {
    return false;
  }
  bool watch_name(const std::string&, std::function<void(const std::string&, const std::string&)>) override {
    return false;
  }
  bool watch_signal(const std::string&, const std::string&, const std::string&, const std::string&,
                    std::function<void(const std::vector<BusValue>&)>) override {
    return false;
  }
  bool process() override { return false; }
  int descriptor() override { return -1; }
  short descriptor_events() override { return 0; }
};

}  // namespace kivo::port
