// WebP pictures with libwebp (still pictures; animations are refused). The
// pixels are decoded straight into the output. A lossy picture's modes cost
// at least a bit per 16 x 16 block, which bounds the size its data can claim;
// a lossless one can describe a large plain picture in a few bytes, which
// kMaxPixels bounds.
#include <webp/decode.h>

#include "toolkit/port/posix/picture_formats.h"

namespace kivo::port::pictures {
namespace {

constexpr uint64_t kLossyPixelsPerByte = 16 * 16 * 8;

}  // namespace

bool decode_webp(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) {
    error = "damaged WebP header";
    return false;
  }
  int w = features.width, h = features.height;
  if (!size_ok(uint64_t(w), uint64_t(h), error)) return false;
  if (features.has_animation) {
    error = "animated WebP not supported";
    return false;
  }
  if (features.format != 2 && !data_can_hold(uint64_t(w) * uint64_t(h), size, kLossyPixelsPerByte)) {
    error = "WebP data too short for its size";
    return false;
  }
  out.pixels.assign(size_t(w) * size_t(h), 0);
  auto* bytes = reinterpret_cast<uint8_t*>(out.pixels.data());
  if (!WebPDecodeRGBAInto(data, size, bytes, out.pixels.size() * 4, w * 4)) {
    error = "damaged WebP data";
    return false;
  }
  rgba_bytes_over_black(out.pixels.data(), out.pixels.size());
  out.width = w;
  out.height = h;
  out.format = "webp";
  return true;
}

}  // namespace kivo::port::pictures
