#include "ticker/core/picture_convert.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ticker/core/log.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/picture_decoder.h"

namespace {

// ".bmp", ".pcx", ".ppm" or ".xpm" by the first bytes of a file, or null.
const char* ToolkitExtensionOf(const std::string& bytes) {
  if (bytes.rfind("BM", 0) == 0) return ".bmp";
  if (bytes.size() > 2 && bytes[0] == 'P' && (bytes[1] == '3' || bytes[1] == '6')) return ".ppm";
  if (bytes.rfind("/* XPM */", 0) == 0) return ".xpm";
  if (bytes.size() > 128 && bytes[0] == 0x0A && bytes[2] == 0x01) return ".pcx";
  return nullptr;
}

}  // namespace

bool LoadPictureFile(const char* picture, kvpxmap* out) {
  kvpxmap_free(out);
  kvpxmap_init(out);
  const long long size = kvfile_size(picture);
  if (size <= 0 || size > kPictureFileMaxBytes) {
    LogLine("  cannot read %s", picture);
    return false;
  }
  std::string bytes;
  if (!kvfile_read(bytes, picture)) return false;
  // Compressed formats by their content, the toolkit's own by the name.
  kivo::port::DecodedPicture decoded;
  std::string error;
  if (kivo::port::backend().picture_decoder().decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                     decoded, error)) {
    out->width = decoded.width;
    out->height = decoded.height;
    out->format = KVPX_TRUECOLOR;
    if (!kvpxmap_allocate(out)) return false;
    std::memcpy(out->data, decoded.pixels.data(), decoded.pixels.size() * 4);
    return true;
  }
  // The toolkit's own readers go by the name: a download named otherwise
  // (an address without an extension) is read under the name its content
  // calls for.
  const char* extension = ToolkitExtensionOf(bytes);
  if (extension && kvfiletype(picture) != kvfiletype(extension)) {
    const std::string renamed = std::string(picture) + extension;
    bool ok = kvfile_write(bytes.data(), renamed.c_str(), bytes.size()) && LoadPictureFile(renamed.c_str(), out);
    std::remove(renamed.c_str());
    return ok;
  }
  int w = 0, h = 0;
  if (!extension || !kvgetpicturesizes(picture, &w, &h)) {
    LogLine("Format error, %s", error.c_str());
    return false;
  }
  out->width = w;
  out->height = h;
  out->format = KVPX_TRUECOLOR;
  if (!kvpxmap_allocate(out)) return false;
  const char* const tokens[] = {picture, nullptr};
  bool ok = false;
  switch (kvfiletype(picture)) {
    case KVFILE_BMP: ok = kvpxmap_loadfromfile_bmp(out, picture, tokens, 0, 0, -1, -1); break;
    case KVFILE_PCX: ok = kvpxmap_loadfromfile_pcx(out, picture, tokens, 0, 0, -1, -1); break;
    case KVFILE_PPM: ok = kvpxmap_loadfromfile_ppm(out, picture, tokens, 0, 0, -1, -1); break;
    case KVFILE_XPM: ok = kvpxmap_loadfromfile_xpm(out, picture, tokens, 0, 0, -1, -1); break;
    default: break;
  }
  if (!ok) kvpxmap_free(out);
  return ok;
}

bool ConvertPictureToBmp(const char* picture, const char* bmp) {
  LogLine("convert %s -> %s", picture, bmp);
  kvpxmap p;
  kvpxmap_init(&p);
  const bool ok = LoadPictureFile(picture, &p) && kvpxmap_savetofile(&p, "%s", bmp);
  if (ok) {
    LogLine("  xs=%d ys=%d", p.width, p.height);
    LogLine("  OK: convert %s -> %s", picture, bmp);
  }
  kvpxmap_free(&p);
  return ok;
}
