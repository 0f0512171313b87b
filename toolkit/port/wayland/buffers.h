// Shared-memory buffers of one window: wl_shm pools in memfd files holding
// XRGB8888 pixels (the toolkit's 0x00RRGGBB). A buffer is busy from its
// commit until the compositor releases it; a window keeps a few so that
// drawing never waits for a release.
#pragma once

#include <wayland-client.h>

#include "toolkit/port/geometry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace kivo::port::wayland {

struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  size_t bytes = 0;
  std::atomic<bool> busy{false};
  // Where the pixels differ from the window's content: all of a new buffer,
  // then what later commits of other buffers changed.
  Rect stale;
  ~ShmBuffer();
};

class BufferSet {
 public:
  static constexpr int kMaxBuffers = 4;
  // A buffer of this size the compositor holds no longer; nullptr when all
  // kMaxBuffers are busy (a hidden surface gets no releases) or memory fails.
  ShmBuffer* free_buffer(wl_shm* shm, int width, int height);
  void clear() { buffers_.clear(); }
  // `used` was committed with `changed` damaged: the others fall behind there.
  void committed(const ShmBuffer* used, const Rect& changed);

 private:
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace kivo::port::wayland
