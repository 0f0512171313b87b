// The posix picture decoder: finds the format by its signature and hands the
// data to the format's decoder.
#include <cstring>

#include "toolkit/port/posix/picture_formats.h"
#include "toolkit/port/posix/services.h"

namespace kivo::port {
namespace pictures {

bool size_ok(uint64_t w, uint64_t h, std::string& error) {
  if (w == 0 || h == 0) {
    error = "picture has no pixels";
    return false;
  }
  if (w > uint64_t(PictureDecoder::kMaxDimension) || h > uint64_t(PictureDecoder::kMaxDimension) ||
      w * h > PictureDecoder::kMaxPixels) {
    error = "picture too large";
    return false;
  }
  return true;
}

bool data_can_hold(uint64_t pixels, size_t size, uint64_t pixels_per_byte) {
  // A few KiB of slack for headers and tiny pictures.
  return pixels <= (uint64_t(size) + 4096) * pixels_per_byte;
}

void rgba_bytes_over_black(uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t b[4];
    std::memcpy(b, &pixels[i], 4);
    uint32_t a = b[3];
    pixels[i] = ((b[0] * a + 127) / 255) << 16 | ((b[1] * a + 127) / 255) << 8 | ((b[2] * a + 127) / 255);
  }
}

}  // namespace pictures

namespace {

class PosixPictureDecoder : public PictureDecoder {
 public:
  bool decode(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error) override {
    out = DecodedPicture();
    error.clear();
    bool ok = false;
    if (!data || size < 12) {
      error = "not a picture";
    } else if (std::memcmp(data, "GIF8", 4) == 0) {
      ok = pictures::decode_gif(data, size, out, error);
    } else if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
      ok = pictures::decode_jpeg(data, size, out, error);
    } else if (std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
      ok = pictures::decode_png(data, size, out, error);
    } else if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
      ok = pictures::decode_webp(data, size, out, error);
    } else {
      error = "unknown picture format";
    }
    if (!ok) out = DecodedPicture();
    return ok;
  }
};

}  // namespace

std::unique_ptr<PictureDecoder> make_posix_picture_decoder() { return std::make_unique<PosixPictureDecoder>(); }

}  // namespace kivo::port
