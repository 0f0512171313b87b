// GIF pictures with giflib: the first frame on the logical screen. Only that
// frame's records are read (no frames or extensions are kept), so giflib's
// memory stays a few tables; the screen is allocated once a frame was found.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/port/posix/picture_formats.h"

namespace kivo::port::pictures {
namespace {

// LZW gives at most one string of up to 4096 pixels per 12-bit code.
constexpr uint64_t kGifPixelsPerByte = 4096 * 8 / 12 + 1;

int gif_read(GifFileType* gif, GifByteType* buffer, int n) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  size_t left = r->size - r->at;
  size_t take = n < 0 ? 0 : std::min(left, size_t(n));
  std::memcpy(buffer, r->data + r->at, take);
  r->at += take;
  return int(take);
}

bool decode_frame(GifFileType* gif, const MemoryReader& reader, DecodedPicture& out, std::string& error) {
  if (!size_ok(uint64_t(gif->SWidth), uint64_t(gif->SHeight), error)) return false;
  int transparent_index = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* ext;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) break;
      while (ext) {
        if (code == GRAPHICS_EXT_FUNC_CODE && ext[0] >= 4 && (ext[1] & 1)) transparent_index = ext[4];
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
          error = "damaged GIF extension";
          return false;
        }
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) break;
    const GifImageDesc& d = gif->Image;
    ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    std::string frame_error;
    if (!map || d.Width <= 0 || d.Height <= 0 || !size_ok(uint64_t(d.Width), uint64_t(d.Height), frame_error)) {
      error = "GIF frame without colours or size";
      return false;
    }
    if (!data_can_hold(uint64_t(d.Width) * uint64_t(d.Height), reader.size - reader.at, kGifPixelsPerByte)) {
      error = "GIF data too short for its frame";
      return false;
    }
    int w = gif->SWidth, h = gif->SHeight;
    out.width = w;
    out.height = h;
    out.has_transparency = transparent_index >= 0;
    out.transparent = 0;
    uint32_t background = 0;
    if (!out.has_transparency && gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
      const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
      background = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
    }
    out.pixels.assign(size_t(w) * size_t(h), background);
    std::vector<GifPixelType> line(size_t(d.Width));
    // Interlaced frames come in four passes.
    static const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      int start = d.Interlace ? starts[pass] : 0, step = d.Interlace ? steps[pass] : 1;
      for (int row = start; row < d.Height; row += step) {
        if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
          error = "damaged GIF image data";
          return false;
        }
        int y = d.Top + row;
        if (y < 0 || y >= h) continue;
        for (int i = 0; i < d.Width; ++i) {
          int x = d.Left + i;
          if (x < 0 || x >= w) continue;
          int index = line[size_t(i)];
          if (index == transparent_index) continue;  // stays the transparent (black) pixel
          if (index >= map->ColorCount) continue;
          const GifColorType& c = map->Colors[index];
          out.pixels[size_t(y) * size_t(w) + size_t(x)] = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
      }
    }
    out.format = "gif";
    return true;
  }
  error = "GIF without image";
  return false;
}

}  // namespace

bool decode_gif(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error) {
  MemoryReader reader{data, size, 0};
  int status = 0;
  GifFileType* gif = DGifOpen(&reader, gif_read, &status);
  if (!gif) {
    error = "damaged GIF header";
    return false;
  }
  bool ok = decode_frame(gif, reader, out, error);
  DGifCloseFile(gif, &status);
  return ok;
}

}  // namespace kivo::port::pictures
