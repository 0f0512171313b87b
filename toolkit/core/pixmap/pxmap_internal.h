// Helpers shared by the pixmap sources: storage of the surface and memory
// formats. Not for other areas (the pixel kernels are in pxmap_kernels.h).
#pragma once

#include <cstdint>

#include "toolkit/core/pixmap/pxmap.h"
#include "toolkit/core/pixmap/pxmap_kernels.h"
#include "toolkit/port/surfaces.h"

namespace kivo::pxmap {

// Surface storage. Both return nullptr when the backend refuses the size.
kvpxmap_server* new_server(int width, int height);
void free_server(kvpxmap_server* server);
bool server_add_mask(kvpxmap_server* server);  // zero-filled mask plane
void server_drop_mask(kvpxmap_server* server);
kvpxmap_directx* new_directx(int width, int height);  // colour key per the switch
void free_directx(kvpxmap_directx* directx);

// Releases p's storage (not its palette) and leaves data null.
void release_storage(kvpxmap* p);
// New zero-filled memory storage of `format` for w x h (nullptr when the size
// is refused or there is no memory). Released with release_memory.
void* new_memory(uint32_t format, int width, int height);
void release_memory(void* data);
bool size_allowed(int width, int height);

// Colour as a directx pixel: reduced to the screen layout.
uint32_t to_screen_layout(uint32_t colour);

// Takes over another record's storage, size and format; frees what p held.
// The palette of p stays.
void adopt_storage(kvpxmap* p, kvpxmap* from);

}  // namespace kivo::pxmap
