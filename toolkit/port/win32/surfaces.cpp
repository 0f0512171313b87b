// Surfaces as top-down 32-bit DIB sections: the toolkit writes the pixels
// directly and presenting one is a plain BitBlt from a memory device context.
#include <windows.h>

#include <new>

#include "toolkit/port/win32/backend_services.h"

namespace kivo::port::win32 {
namespace {

class DibSurfaces : public Surfaces {
 public:
  Surface* create(int width, int height) override {
    if (!size_allowed(width, height)) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The section's memory comes zero-filled from the system.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return nullptr;
    auto* surface = new (std::nothrow) Surface;
    if (!surface) {
      DeleteObject(bitmap);
      return nullptr;
    }
    surface->pixels = static_cast<uint32_t*>(bits);
    surface->width = width;
    surface->height = height;
    surface->stride = width;
    surface->backend_data = reinterpret_cast<uintptr_t>(bitmap);
    return surface;
  }

  void destroy(Surface* surface) override {
    if (!surface) return;
    GdiFlush();  // no blit may still read the section
    DeleteObject(reinterpret_cast<HBITMAP>(surface->backend_data));
    delete surface;
  }
};

}  // namespace

std::unique_ptr<Surfaces> make_surfaces() { return std::make_unique<DibSurfaces>(); }

}  // namespace kivo::port::win32
