// Files dragged from another program and dropped on one of our windows: the
// data device's text/uri-list becomes a FilesDropped event with local paths,
// as on x11. The other program is a small client of the test's own: a
// surface in the screen's corner that starts a drag when it is pressed.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "wayland_fixture.h"
#include "wlr-layer-shell-unstable-v1.h"

namespace kivo::test {
namespace {

// A program that drags a list of files: pressed on its 100×100 square at
// the screen's top-left corner it starts a drag offering text/uri-list.
class DragSource {
 public:
  explicit DragSource(std::string uri_list) : uri_list_(std::move(uri_list)) {
    c_ = wl_display_connect(nullptr);
    if (!c_) return;
    wl_registry* registry = wl_display_get_registry(c_);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
          auto& self = *static_cast<DragSource*>(data);
          const std::string i = interface;
          if (i == wl_compositor_interface.name)
            self.compositor_ = static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
          else if (i == wl_shm_interface.name)
            self.shm_ = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
          else if (i == wl_seat_interface.name && !self.seat_) {
            self.seat_ = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 5));
            wl_seat_add_listener(self.seat_, &kSeat, data);
          }
          else if (i == wl_data_device_manager_interface.name)
            self.manager_ = static_cast<wl_data_device_manager*>(
                wl_registry_bind(r, name, &wl_data_device_manager_interface, 3));
          else if (i == zwlr_layer_shell_v1_interface.name)
            self.layers_ = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(r, name, &zwlr_layer_shell_v1_interface, 1));
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, this);
    wl_display_roundtrip(c_);
    wl_registry_destroy(registry);
    if (!compositor_ || !shm_ || !seat_ || !manager_ || !layers_) return;
    // The square on the overlay layer.
    surface_ = wl_compositor_create_surface(compositor_);
    layer_ = zwlr_layer_shell_v1_get_layer_surface(layers_, surface_, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                   "drag source");
    zwlr_layer_surface_v1_set_size(layer_, 100, 100);
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    static const zwlr_layer_surface_v1_listener layer_listener = {
        [](void*, zwlr_layer_surface_v1* l, uint32_t serial, uint32_t, uint32_t) {
          zwlr_layer_surface_v1_ack_configure(l, serial);
        },
        [](void*, zwlr_layer_surface_v1*) {}};
    zwlr_layer_surface_v1_add_listener(layer_, &layer_listener, this);
    wl_surface_commit(surface_);
    wl_display_roundtrip(c_);
    const int fd = memfd_create("drag-source", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 100 * 100 * 4) != 0) return;
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, 100 * 100 * 4);
    buffer_ = wl_shm_pool_create_buffer(pool, 0, 100, 100, 400, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_surface_attach(surface_, buffer_, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, 100, 100);
    wl_surface_commit(surface_);
    device_ = wl_data_device_manager_get_data_device(manager_, seat_);
    // Offers the compositor makes to this client (its own drag passing over
    // its square) are kept to be destroyed with it.
    static const wl_data_device_listener device_listener = {
        [](void* data, wl_data_device*, wl_data_offer* offer) {
          static_cast<DragSource*>(data)->offers_.push_back(offer);
        },
        [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
        [](void*, wl_data_device*) {},
        [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
        [](void*, wl_data_device*) {},
        [](void*, wl_data_device*, wl_data_offer*) {}};
    wl_data_device_add_listener(device_, &device_listener, this);
    wl_display_roundtrip(c_);
    wl_display_roundtrip(c_);
    ready_ = pointer_ != nullptr;
  }
  ~DragSource() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (!c_) return;
    // Every object of the connection goes before it, so that nothing of the
    // client library stays allocated.
    for (wl_data_offer* offer : offers_) wl_data_offer_destroy(offer);
    if (source_) wl_data_source_destroy(source_);
    if (device_) wl_data_device_destroy(device_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (buffer_) wl_buffer_destroy(buffer_);
    if (layer_) zwlr_layer_surface_v1_destroy(layer_);
    if (surface_) wl_surface_destroy(surface_);
    if (layers_) zwlr_layer_shell_v1_destroy(layers_);
    if (manager_) wl_data_device_manager_destroy(manager_);
    if (seat_) wl_seat_destroy(seat_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    wl_display_disconnect(c_);
  }
  bool ready() const { return ready_; }
  // Its events are read on a thread of its own from now on (the test's
  // thread dispatches our client meanwhile).
  void run() {
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        while (wl_display_prepare_read(c_) != 0) wl_display_dispatch_pending(c_);
        wl_display_flush(c_);
        pollfd p{wl_display_get_fd(c_), POLLIN, 0};
        if (poll(&p, 1, 20) > 0)
          wl_display_read_events(c_);
        else
          wl_display_cancel_read(c_);
        wl_display_dispatch_pending(c_);
      }
    });
  }
  bool sent() const { return sent_.load(); }

 private:
  static void on_button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
    auto& self = *static_cast<DragSource*>(data);
    if (state != WL_POINTER_BUTTON_STATE_PRESSED || self.source_) return;
    self.source_ = wl_data_device_manager_create_data_source(self.manager_);
    static const wl_data_source_listener source_listener = {
        [](void*, wl_data_source*, const char*) {},
        [](void* data, wl_data_source*, const char*, int32_t fd) {
          auto& self = *static_cast<DragSource*>(data);
          if (write(fd, self.uri_list_.data(), self.uri_list_.size()) < 0) {
          }
          self.sent_.store(true);
          close(fd);
        },
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*, uint32_t) {}};
    wl_data_source_add_listener(self.source_, &source_listener, data);
    wl_data_source_offer(self.source_, "text/uri-list");
    wl_data_source_set_actions(self.source_, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
    wl_data_device_start_drag(self.device_, self.source_, self.surface_, nullptr, serial);
    wl_display_flush(self.c_);
  }
  static void on_capabilities(void* data, wl_seat* seat, uint32_t caps) {
    auto& self = *static_cast<DragSource*>(data);
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self.pointer_) {
      self.pointer_ = wl_seat_get_pointer(seat);
      static const wl_pointer_listener pointer_listener = {
          [](void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
          [](void*, wl_pointer*, uint32_t, wl_surface*) {},
          [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {},
          &DragSource::on_button,
          [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
          [](void*, wl_pointer*) {},
          [](void*, wl_pointer*, uint32_t) {},
          [](void*, wl_pointer*, uint32_t, uint32_t) {},
          [](void*, wl_pointer*, uint32_t, int32_t) {},
          nullptr};
      wl_pointer_add_listener(self.pointer_, &pointer_listener, data);
    }
  }
  static constexpr wl_seat_listener kSeat = {&DragSource::on_capabilities, [](void*, wl_seat*, const char*) {}};

  std::string uri_list_;
  wl_display* c_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_data_device_manager* manager_ = nullptr;
  zwlr_layer_shell_v1* layers_ = nullptr;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_data_device* device_ = nullptr;
  wl_data_source* source_ = nullptr;
  std::vector<wl_data_offer*> offers_;
  bool ready_ = false;
  std::atomic<bool> sent_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

using Drop = WaylandTest;

TEST_F(Drop, FilesDroppedFromAnotherProgramArriveAsLocalPaths) {
  VirtualPointer hand;
  ASSERT_TRUE(hand.ready());
  hand.move_to(960, 540, 1920, 1080);
  auto s = line_spec(0, 1000, 400, 40);
  s.accept_drops = true;
  const port::WindowId line = open(s);
  ASSERT_NE(line, 0u);
  port::Surface* grey = painted(400, 40, [](int, int) { return 0x808080u; });
  windows().present(line, *grey, 0, 0, 400, 40, 0, 0, false);
  pump_for(100);
  DragSource source("# two files and a web page\r\nfile:///tmp/feeds%20one.xml\r\nfile://localhost/tmp/two.opml\r\n"
                    "https://example.org/feed.xml\r\n");
  ASSERT_TRUE(source.ready());
  source.run();
  // Pressed on the source's square, dragged onto the line, let go there.
  hand.move_to(50, 50, 1920, 1080);
  pump_for(50);
  hand.button(BTN_LEFT, true);
  pump_for(100);
  for (int x : {80, 60, 40}) {
    hand.move_to(x, 1020, 1920, 1080);
    pump_for(50);
  }
  hand.button(BTN_LEFT, false);
  EXPECT_TRUE(pump_until([&] { return !of(line, {port::WindowEvent::FilesDropped}).empty(); }, 3000));
  const auto drops = of(line, {port::WindowEvent::FilesDropped});
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].files, (std::vector<std::string>{"/tmp/feeds one.xml", "/tmp/two.opml"}));
  EXPECT_EQ(drops[0].x, 40);
  EXPECT_EQ(drops[0].y, 20);
  // The source's own thread notes the sending; give it a moment.
  EXPECT_TRUE(pump_until([&] { return source.sent(); }, 1000));
}

}  // namespace
}  // namespace kivo::test
