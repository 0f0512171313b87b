// Decoding compressed pictures (GIF, JPEG, PNG, WebP) into truecolor pixels.
// Main thread only (one decoder object, no shared state between calls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kivo::port {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;   // 0x00RRGGBB, row-major
  bool has_transparency = false;  // GIF transparent index (pixels set to `transparent`)
  uint32_t transparent = 0;
  std::string format;             // "gif", "jpeg", "png", "webp"
};

// Formats the toolkit writes itself (BMP, PCX, PPM, XPM) are read by the
// toolkit's own code, not here.
//
// Pictures come from the internet, so the data is never trusted: whatever
// sizes, chunk lengths, markers or tables it claims, one picture takes at
// most its decoded pixels (kMaxPixels at most) plus kMaxWorkingBytes and about
// twice the pixels again for the libraries' own picture-sized buffers, and
// time in proportion to the data and the pixels. A picture whose data is too
// short for the size it claims is refused before any pixel memory is
// allocated.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // Largest width and height accepted; bigger pictures are refused.
  static constexpr int kMaxDimension = 16384;
  // Largest number of decoded pixels (64 MiB of truecolor, a few hundred
  // milliseconds of decoding). A Huffman-coded JPEG picture beyond it is
  // decoded at 1/2, 1/4 or 1/8 of its width and height, which fits; other
  // pictures beyond it are refused.
  static constexpr uint64_t kMaxPixels = uint64_t(16) << 20;
  // Memory a library may take for tables, text, rows and streams besides the
  // picture-sized buffers.
  static constexpr size_t kMaxWorkingBytes = size_t(16) << 20;
  // Progressive JPEG scans read before the picture is refused as damaged;
  // encoders write about ten.
  static constexpr int kMaxJpegScans = 100;
  // Decodes the first frame. PNG and WebP alpha is composited onto black.
  // Returns false with a one-line reason for unknown, damaged or oversized
  // data.
  virtual bool decode(const uint8_t* data, size_t size, DecodedPicture& out,
                      std::string& error) = 0;
};

}  // namespace kivo::port
