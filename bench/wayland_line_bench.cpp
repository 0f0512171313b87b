// What one frame of a scrolling line costs on a Wayland compositor, the
// client's CPU and the compositor's, for three ways of showing it:
//   FullCopy      each frame copies the line's window of a wide pre-drawn
//                 strip into a free shm buffer, attaches it, damages all of
//                 it and commits (what a client without tricks does);
//   ChangedOnly   the same, but only the part of each row that differs from
//                 what the buffer already holds is copied and damaged;
//   ViewportMove  the strip is one wide buffer attached once; each frame
//                 moves the wp_viewport source rectangle over it and commits
//                 without a new buffer.
// Frames are paced by wl_surface.frame callbacks as the ticker's are. Each
// benchmark reports per frame: client_us (this process, all threads),
// compositor_us (the compositor's threads from /proc; its process id is
// read from SWAYSOCK's name, or KIVO_COMPOSITOR_PID), and presented and
// discarded (the shares of frames whose wp_presentation feedback said so;
// -1 without wp_presentation).
// Run it under tools/with-sway:
//   tools/with-sway build/bench/wayland_line_bench
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/process_cpu.h"
#include "presentation-time.h"
#include "viewporter.h"
#include "wlr-layer-shell-unstable-v1.h"

namespace {

constexpr int kWidth = 1920, kHeight = 32;
constexpr int kStripWidth = 4 * kWidth;  // the wide pre-drawn buffer
constexpr int kStep = 2;                 // pixels the text moves per frame
constexpr int kBuffers = 4;

std::string compositor_pid() {
  if (const char* pid = std::getenv("KIVO_COMPOSITOR_PID")) return pid;
  const char* sock = std::getenv("SWAYSOCK");  // .../sway-ipc.UID.PID.sock
  if (!sock) return "";
  std::string name = sock;
  name = name.substr(name.rfind('/') + 1);
  const size_t end = name.rfind(".sock");
  const size_t start = name.rfind('.', end - 1);
  if (end == std::string::npos || start == std::string::npos) return "";
  return name.substr(start + 1, end - start - 1);
}

// Text-like content: blocks of "glyphs" in the middle rows with gaps between
// words, background above and below.
std::vector<uint32_t> make_strip() {
  std::vector<uint32_t> strip(size_t(kStripWidth) * kHeight, 0x00203040);
  uint32_t seed = 12345;
  for (int x = 0; x < kStripWidth;) {
    seed = seed * 1103515245 + 12345;
    const int glyph = 6 + int(seed >> 28);
    const bool gap = ((seed >> 20) & 7) == 0;
    for (int gx = x; gx < std::min(kStripWidth, x + glyph - 1) && !gap; ++gx)
      for (int y = 6; y < kHeight - 6; ++y)
        if (((gx * 7 + y * 3 + int(seed >> 24)) % 5) < 2) strip[size_t(y) * kStripWidth + size_t(gx)] = 0x00f0f0f0;
    x += glyph;
  }
  return strip;
}

struct Buffer {
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  size_t bytes = 0;
  int width = 0;
  bool busy = false;
};

void released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener = {released};

struct Client {
  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_presentation* presentation = nullptr;
  clockid_t presentation_clock = CLOCK_MONOTONIC;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  bool configured = false;
  bool frame_done = true;
  int presented = 0, discarded = 0;
  Buffer buffers[kBuffers];

  bool make_buffer(Buffer& b, int width) {
    b.width = width;
    b.bytes = size_t(width) * kHeight * 4;
    const int fd = memfd_create("line-bench", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(b.bytes)) != 0) return false;
    void* memory = mmap(nullptr, b.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) return false;
    b.pixels = static_cast<uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(b.bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, width, kHeight, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    return true;
  }
  void drop_buffer(Buffer& b) {
    if (b.buffer) wl_buffer_destroy(b.buffer);
    if (b.pixels) munmap(b.pixels, b.bytes);
    b = Buffer{};
  }
  Buffer* free_buffer() {
    for (Buffer& b : buffers)
      if (!b.busy) return &b;
    return nullptr;
  }
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* c = static_cast<Client*>(data);
  auto bind = [&](const wl_interface* kind, uint32_t most) {
    return wl_registry_bind(registry, name, kind, std::min(version, most));
  };
  if (!std::strcmp(interface, wl_compositor_interface.name))
    c->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  else if (!std::strcmp(interface, wl_shm_interface.name))
    c->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name))
    c->layer_shell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 1));
  else if (!std::strcmp(interface, wp_viewporter_interface.name))
    c->viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  else if (!std::strcmp(interface, wp_presentation_interface.name))
    c->presentation = static_cast<wp_presentation*>(bind(&wp_presentation_interface, 1));
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {on_global, on_global_remove};

void on_clock(void* data, wp_presentation*, uint32_t clock) {
  static_cast<Client*>(data)->presentation_clock = clockid_t(clock);
}
const wp_presentation_listener kPresentation = {on_clock};

void on_sync_output(void*, struct wp_presentation_feedback*, wl_output*) {}
void on_presented(void* data, struct wp_presentation_feedback* feedback, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                  uint32_t, uint32_t) {
  ++static_cast<Client*>(data)->presented;
  wp_presentation_feedback_destroy(feedback);
}
void on_discarded(void* data, struct wp_presentation_feedback* feedback) {
  ++static_cast<Client*>(data)->discarded;
  wp_presentation_feedback_destroy(feedback);
}
const wp_presentation_feedback_listener kFeedback = {on_sync_output, on_presented, on_discarded};

void on_configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<Client*>(data)->configured = true;
}
void on_closed(void*, zwlr_layer_surface_v1*) {}
const zwlr_layer_surface_v1_listener kLayer = {on_configure, on_closed};

void on_frame(void* data, wl_callback* callback, uint32_t) {
  static_cast<Client*>(data)->frame_done = true;
  wl_callback_destroy(callback);
}
const wl_callback_listener kFrame = {on_frame};

enum class Way { FullCopy, ChangedOnly, ViewportMove };

// Copies the line's window at `offset` of the strip into `b`; with
// `changed_only` only the columns of each row that differ, and widens
// `damage` (x0, y0, x1, y1) to what was copied.
void fill(const std::vector<uint32_t>& strip, int offset, Buffer& b, bool changed_only, int damage[4]) {
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* src = &strip[size_t(y) * kStripWidth + size_t(offset)];
    uint32_t* dst = b.pixels + size_t(y) * kWidth;
    int first = 0, last = kWidth;
    if (changed_only) {
      while (first < kWidth && src[first] == dst[first]) ++first;
      if (first == kWidth) continue;
      while (last > first && src[last - 1] == dst[last - 1]) --last;
    }
    std::memcpy(dst + first, src + first, size_t(last - first) * 4);
    damage[0] = std::min(damage[0], first);
    damage[1] = std::min(damage[1], y);
    damage[2] = std::max(damage[2], last);
    damage[3] = std::max(damage[3], y + 1);
  }
}

void line_frames(benchmark::State& state, Way way) {
  Client c;
  c.display = wl_display_connect(nullptr);
  if (!c.display) {
    state.SkipWithError("no Wayland compositor (run under tools/with-sway)");
    return;
  }
  wl_registry* registry = wl_display_get_registry(c.display);
  wl_registry_add_listener(registry, &kRegistry, &c);
  wl_display_roundtrip(c.display);
  if (!c.compositor || !c.shm || !c.layer_shell || (way == Way::ViewportMove && !c.viewporter)) {
    state.SkipWithError("the compositor lacks shm, layer-shell or viewporter");
    wl_display_disconnect(c.display);
    return;
  }
  if (c.presentation) wp_presentation_add_listener(c.presentation, &kPresentation, &c);
  c.surface = wl_compositor_create_surface(c.compositor);
  c.layer = zwlr_layer_shell_v1_get_layer_surface(c.layer_shell, c.surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_TOP,
                                                  "line-bench");
  zwlr_layer_surface_v1_add_listener(c.layer, &kLayer, &c);
  zwlr_layer_surface_v1_set_size(c.layer, kWidth, kHeight);
  zwlr_layer_surface_v1_set_anchor(c.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
  wl_surface_commit(c.surface);
  while (!c.configured && wl_display_dispatch(c.display) >= 0) {
  }

  const std::vector<uint32_t> strip = make_strip();
  wp_viewport* viewport = nullptr;
  if (way == Way::ViewportMove) {
    c.make_buffer(c.buffers[0], kStripWidth);
    std::memcpy(c.buffers[0].pixels, strip.data(), c.buffers[0].bytes);
    viewport = wp_viewporter_get_viewport(c.viewporter, c.surface);
    wp_viewport_set_destination(viewport, kWidth, kHeight);
    wp_viewport_set_source(viewport, 0, 0, wl_fixed_from_int(kWidth), wl_fixed_from_int(kHeight));
    wl_surface_attach(c.surface, c.buffers[0].buffer, 0, 0);
  } else {
    for (Buffer& b : c.buffers) c.make_buffer(b, kWidth);
  }
  const std::string compositor = compositor_pid();

  int offset = 0;
  int frames = 0;
  auto frame = [&] {
    // Paced like the ticker: the next frame once the last one's callback came.
    while (!c.frame_done && wl_display_dispatch(c.display) >= 0) {
    }
    wl_display_dispatch_pending(c.display);  // buffer releases
    offset = (offset + kStep) % (kStripWidth - kWidth);
    if (way == Way::ViewportMove) {
      wp_viewport_set_source(viewport, wl_fixed_from_int(offset), 0, wl_fixed_from_int(kWidth),
                             wl_fixed_from_int(kHeight));
      wl_surface_damage(c.surface, 0, 0, kWidth, kHeight);
    } else {
      Buffer* b = c.free_buffer();
      while (!b && wl_display_dispatch(c.display) >= 0) b = c.free_buffer();
      if (!b) return;
      int damage[4] = {kWidth, kHeight, 0, 0};
      fill(strip, offset, *b, way == Way::ChangedOnly, damage);
      b->busy = true;
      wl_surface_attach(c.surface, b->buffer, 0, 0);
      if (damage[2] > damage[0])
        wl_surface_damage_buffer(c.surface, damage[0], damage[1], damage[2] - damage[0], damage[3] - damage[1]);
    }
    if (c.presentation)
      wp_presentation_feedback_add_listener(wp_presentation_feedback(c.presentation, c.surface), &kFeedback, &c);
    c.frame_done = false;
    wl_callback_add_listener(wl_surface_frame(c.surface), &kFrame, &c);
    wl_surface_commit(c.surface);
    wl_display_flush(c.display);
    ++frames;
  };
  for (int i = 0; i < 30; ++i) frame();  // the buffers warm and in use

  timespec cpu0{}, cpu1{};
  c.presented = c.discarded = 0;
  frames = 0;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
  const int64_t compositor0 = compositor.empty() ? -1 : ProcessThreadsCpuNs(compositor);
  for (auto _ : state) frame();
  while (!c.frame_done && wl_display_dispatch(c.display) >= 0) {
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
  const int64_t compositor1 = compositor.empty() ? -1 : ProcessThreadsCpuNs(compositor);
  wl_display_roundtrip(c.display);  // the last feedback

  const double n = std::max(1, frames);
  state.counters["client_us"] = ((cpu1.tv_sec - cpu0.tv_sec) * 1e9 + double(cpu1.tv_nsec - cpu0.tv_nsec)) / 1e3 / n;
  if (compositor0 >= 0 && compositor1 >= 0) state.counters["compositor_us"] = double(compositor1 - compositor0) / 1e3 / n;
  state.counters["presented"] = c.presentation ? c.presented / n : -1;
  state.counters["discarded"] = c.presentation ? c.discarded / n : -1;

  if (viewport) wp_viewport_destroy(viewport);
  for (Buffer& b : c.buffers) c.drop_buffer(b);
  zwlr_layer_surface_v1_destroy(c.layer);
  wl_surface_destroy(c.surface);
  wl_display_roundtrip(c.display);
  wl_display_disconnect(c.display);
}

void BM_LineFullCopy(benchmark::State& state) { line_frames(state, Way::FullCopy); }
void BM_LineChangedOnly(benchmark::State& state) { line_frames(state, Way::ChangedOnly); }
void BM_LineViewportMove(benchmark::State& state) { line_frames(state, Way::ViewportMove); }
// 600 frames: ten seconds at 60 Hz each.
BENCHMARK(BM_LineFullCopy)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineChangedOnly)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineViewportMove)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
