// PNG pictures with libpng. Errors end in a longjmp back to the decoding
// frame, so damaged data gives false, never an abort.
//
// libpng's own limits do not bound its memory: png_set_chunk_malloc_max is
// checked with a "benign" error, which a read struct turns into a warning, and
// the chunk is then read anyway (a tEXt chunk claiming 2 GB made libpng
// allocate and clear 2 GB). So every libpng allocation goes through a budget
// of kMaxWorkingBytes, every ancillary chunk except tRNS is skipped unread,
// and the pixels are decoded straight into the output.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/port/posix/picture_formats.h"

namespace kivo::port::pictures {
namespace {

// Deflate yields at most 258 bytes for two bits: 1032 bytes a byte.
constexpr uint64_t kInflatedBytesPerByte = 1032;

struct PngState {
  MemoryReader reader;
  size_t allocated = 0;  // libpng's live allocations, at most kMaxWorkingBytes
  char message[200] = {0};
};

// Each block carries its size in front, so that freeing can give it back.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp budget_malloc(png_structp png, png_alloc_size_t n) {
  auto* s = static_cast<PngState*>(png_get_mem_ptr(png));
  if (n > PictureDecoder::kMaxWorkingBytes - s->allocated) return nullptr;
  auto* block = static_cast<uint8_t*>(std::malloc(kBlockHeader + n));
  if (!block) return nullptr;
  std::memcpy(block, &n, sizeof n);
  s->allocated += n;
  return block + kBlockHeader;
}

void budget_free(png_structp png, png_voidp p) {
  if (!p) return;
  auto* s = static_cast<PngState*>(png_get_mem_ptr(png));
  uint8_t* block = static_cast<uint8_t*>(p) - kBlockHeader;
  png_alloc_size_t n;
  std::memcpy(&n, block, sizeof n);
  s->allocated -= n;
  std::free(block);
}

void png_read(png_structp png, png_bytep buffer, png_size_t n) {
  auto* s = static_cast<PngState*>(png_get_io_ptr(png));
  if (s->reader.size - s->reader.at < n) png_error(png, "truncated PNG");
  std::memcpy(buffer, s->reader.data + s->reader.at, n);
  s->reader.at += n;
}

[[noreturn]] void png_fail(png_structp png, png_const_charp message) {
  auto* s = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", message);
  png_longjmp(png, 1);
}

void png_quiet(png_structp, png_const_charp) {}

// No C++ object with a destructor lives in this frame: longjmp may leave it.
bool decode_into(PngState& state, DecodedPicture& out) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, png_fail, png_quiet, &state,
                                             budget_malloc, budget_free);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_user_limits(png, PictureDecoder::kMaxDimension, PictureDecoder::kMaxDimension);
  // Text, profiles, palettes of suggestion and the rest are never read; only
  // the transparency chunk matters for the pixels.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_read_fn(png, &state, png_read);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  uint64_t bits = uint64_t(png_get_channels(png, info)) * png_get_bit_depth(png, info);
  if (w == 0 || h == 0 || w > uint32_t(PictureDecoder::kMaxDimension) ||
      h > uint32_t(PictureDecoder::kMaxDimension) || uint64_t(w) * h > PictureDecoder::kMaxPixels)
    png_error(png, "picture too large");
  if (bits == 0 || !data_can_hold(uint64_t(w) * h, state.reader.size - state.reader.at,
                                  kInflatedBytesPerByte * 8 / bits))
    png_error(png, "PNG data too short for its size");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected PNG row layout");
  out.pixels.assign(size_t(w) * size_t(h), 0);
  out.width = int(w);
  out.height = int(h);
  // Rows of four bytes a pixel (red, green, blue, alpha) into the pixels;
  // they become 0x00RRGGBB afterwards. Chunks after the image are not read.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(out.pixels.data() + size_t(y) * w), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool decode_png(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error) {
  PngState state{{data, size, 0}};
  if (!decode_into(state, out)) {
    error = std::string("damaged PNG: ") + state.message;
    return false;
  }
  rgba_bytes_over_black(out.pixels.data(), out.pixels.size());
  out.format = "png";
  return true;
}

}  // namespace kivo::port::pictures
