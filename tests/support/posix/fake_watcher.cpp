#include "support/fake_watcher.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <cerrno>

namespace kivo::test {

struct FakeWatcher::Impl {
  sd_bus* bus = nullptr;
  sd_bus_slot* slot = nullptr;
};

namespace {

int OnRegister(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* self = static_cast<FakeWatcher*>(userdata);
  const char* service = nullptr;
  if (sd_bus_message_read(m, "s", &service) < 0) return -EINVAL;
  self->items.push_back(service);
  return sd_bus_reply_method_return(m, "");
}

}  // namespace

FakeWatcher::FakeWatcher() : impl_(std::make_unique<Impl>()) {
  EXPECT_GE(sd_bus_open_user(&impl_->bus), 0) << "no session bus: run the test under tools/with-dbus";
  static const sd_bus_vtable vtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", OnRegister, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};
  EXPECT_GE(sd_bus_add_object_vtable(impl_->bus, &impl_->slot, "/StatusNotifierWatcher",
                                     "org.kde.StatusNotifierWatcher", vtable, this),
            0);
  EXPECT_GE(sd_bus_request_name(impl_->bus, "org.kde.StatusNotifierWatcher", 0), 0);
}

FakeWatcher::~FakeWatcher() {
  sd_bus_slot_unref(impl_->slot);
  sd_bus_flush_close_unref(impl_->bus);
}

void FakeWatcher::Process() {
  while (sd_bus_process(impl_->bus, nullptr) > 0) {
  }
}

bool FakeWatcher::CallItem(const std::string& item, const char* method) {
  return sd_bus_call_method_async(impl_->bus, nullptr, item.c_str(), "/StatusNotifierItem",
                                  "org.kde.StatusNotifierItem", method, nullptr, nullptr, "ii", 5, 5) >= 0;
}

void* FakeWatcher::bus() { return impl_->bus; }

}  // namespace kivo::test
