// wl_shm buffers in memfd files.
#include "toolkit/port/wayland/buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace kivo::port::wayland {
namespace {

void released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy.store(false); }
const wl_buffer_listener kBuffer = {released};

std::unique_ptr<ShmBuffer> make_buffer(wl_shm* shm, int width, int height) {
  const size_t stride = size_t(width) * 4;
  const size_t bytes = stride * size_t(height);
  const int fd = memfd_create("kivo-buffer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, off_t(bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto b = std::make_unique<ShmBuffer>();
  b->pixels = static_cast<uint32_t*>(memory);
  b->bytes = bytes;
  b->width = width;
  b->height = height;
  b->stale = {0, 0, width, height};
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(bytes));
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, int32_t(stride), WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);  // the compositor has its own descriptor now
  wl_buffer_add_listener(b->buffer, &kBuffer, b.get());
  return b;
}

}  // namespace

ShmBuffer::~ShmBuffer() {
  if (buffer) wl_buffer_destroy(buffer);
  if (pixels) munmap(pixels, bytes);
}

ShmBuffer* BufferSet::free_buffer(wl_shm* shm, int width, int height) {
  // Buffers of an old size go as soon as the compositor is done with them.
  std::erase_if(buffers_, [&](const std::unique_ptr<ShmBuffer>& b) {
    return (b->width != width || b->height != height) && !b->busy.load();
  });
  for (auto& b : buffers_)
    if (!b->busy.load() && b->width == width && b->height == height) return b.get();
  if (int(buffers_.size()) >= kMaxBuffers) return nullptr;
  auto fresh = make_buffer(shm, width, height);
  if (!fresh) return nullptr;
  buffers_.push_back(std::move(fresh));
  return buffers_.back().get();
}

void BufferSet::committed(const ShmBuffer* used, const Rect& changed) {
  // A buffer of another size (still held by the compositor after a resize)
  // is stale as a whole: a rectangle of this size could lie outside it.
  for (auto& b : buffers_) {
    if (b.get() == used) continue;
    const bool same_size = b->width == used->width && b->height == used->height;
    b->stale = same_size ? unite(b->stale, changed) : Rect{0, 0, b->width, b->height};
  }
}

}  // namespace kivo::port::wayland
