// GUIScript's picture tags: pictures from files (the toolkit's own formats
// and the compressed ones the port's decoder reads), registered in-memory
// pictures and the bullet.
#include "toolkit/widgets/guiscript/guiscript_images.h"

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/core/config/config.h"
#include "toolkit/core/draw/draw.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"
#include "toolkit/core/pixmap/pixmap.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/picture_decoder.h"
#include "toolkit/widgets/guiscript/guiscript_internal.h"
#include "toolkit/widgets/guiscript/guiscript_tokens.h"

namespace {

struct Registered {
  const char* const* xpm = nullptr;
  kvpxmap* pixmap = nullptr;
};

std::vector<Registered>& registry() {
  static std::vector<Registered> pictures;
  return pictures;
}

int add(Registered r) {
  registry().push_back(r);
  return int(registry().size());
}

const Registered* lookup(int handle) {
  if (handle < 1 || handle > int(registry().size())) return nullptr;
  return &registry()[std::size_t(handle - 1)];
}

constexpr long long kMaxPictureFile = 64LL << 20;

// The built-in bullet: a black disc on a transparent ground.
const char* const kBullet[] = {
    "10 10 2 1", ". c None", "+ c #000000",
    "..........", "....+++...", "...+++++..", "..+++++++.", "..+++++++.",
    "..+++++++.", "...+++++..", "....+++...", "..........", "..........",
};

// Width and height of an XPM image from its header line.
bool xpm_size(const char* const* lines, int& w, int& h) {
  return lines && lines[0] && std::sscanf(lines[0], "%d %d", &w, &h) == 2 && w > 0 && h > 0;
}

bool own_format(const std::string& file) {
  const int type = kvfiletype(file.c_str());
  return type == KVFILE_BMP || type == KVFILE_XPM || type == KVFILE_PPM || type == KVFILE_PCX;
}

// A compressed picture (GIF, JPEG, PNG, WebP) as a truecolor pixmap.
bool decode_file(const std::string& file, kvpxmap& out) {
  const long long size = kvfile_size(file.c_str());
  if (size <= 0 || size > kMaxPictureFile) return false;
  std::string bytes;
  if (!kvfile_read(bytes, file.c_str())) return false;
  kivo::port::DecodedPicture picture;
  std::string error;
  if (!kivo::port::backend().picture_decoder().decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                      picture, error))
    return false;
  if (int64_t(picture.width) * picture.height > kvpicture_max_pixels) return false;
  kvpxmap_init(&out);
  out.width = picture.width;
  out.height = picture.height;
  out.format = KVPX_TRUECOLOR;
  if (!kvpxmap_allocate(&out)) {
    kvpxmap_free(&out);
    return false;
  }
  auto* pixels = static_cast<uint32_t*>(out.data);
  for (std::size_t i = 0; i < picture.pixels.size() && i < std::size_t(out.width) * std::size_t(out.height); ++i)
    pixels[i] = picture.pixels[i];
  return true;
}

}  // namespace

int kvguiscript_addxpm(const char* const* lines) { return add({lines, nullptr}); }
int kvguiscript_addpixmap(kvpxmap* pixmap) { return add({nullptr, pixmap}); }

void kvguiscript_removeimage(int handle) {
  if (handle >= 1 && handle <= int(registry().size())) registry()[std::size_t(handle - 1)] = Registered{};
}

namespace kivo::guiscript {

const char* const* registered_xpm(int handle) {
  const Registered* r = lookup(handle);
  return r ? r->xpm : nullptr;
}

kvpxmap* registered_pixmap(int handle) {
  const Registered* r = lookup(handle);
  return r ? r->pixmap : nullptr;
}

void Page::image(const std::string& value) {
  std::string file, attributes;
  split_first_item(value, file, attributes);
  int w = 0, h = 0;
  kvpxmap decoded;
  kvpxmap_init(&decoded);
  bool found = false;
  if (own_format(file))
    found = kvgetpicturesizes(file.c_str(), &w, &h);
  else if (decode_file(file, decoded))
    found = true, w = decoded.width, h = decoded.height;
  if (!found) {
    for (const std::string& text : {std::string("#### IMAGE NOT FOUND: "), file, std::string(" ####\n")}) {
      std::size_t pos = 0;
      Token token;
      while (next_token(text, pos, token)) word(token.text);
    }
    return;
  }
  mark_first();
  // The attributes may give the drawn part's size (xs=, ys=) and the x.
  kvcfgstr_tokens t;
  kvcfgstr_split(attributes, t);
  kvcfg_offsets part;
  kvcfgstr_offsets(t, 0, part);
  if (s.centreMode) s.x = (page_width() - (part.width > 0 ? part.width : w)) / 2;
  const bool own_x = value.find(",x=") != std::string::npos;
  const std::string where = (own_x ? "" : ",x=" + std::to_string(s.x)) + ",y=" + std::to_string(s.y);
  if (decoded.data) {
    const int dx = own_x ? part.x : s.x;
    kvstdout_send(KVG_COPYIMAGE, dx, s.y, reinterpret_cast<intptr_t>(&decoded), 0, 0, part.width, part.height);
    kvpxmap_free(&decoded);
  } else {
    kvgload((value + where).c_str());
  }
  s.y += h;
  s.x = s.leftBorder;
}

void Page::image_xpm(const std::string& value) {
  std::string handle, attributes;
  split_first_item(value, handle, attributes);
  const char* const* lines = registered_xpm(number(handle));
  int w = 0, h = 0;
  if (!xpm_size(lines, w, h)) return;
  mark_first();
  int ix = s.x;
  const std::size_t at = ("," + attributes).find(",x=");
  if (at != std::string::npos) {
    int n = 0;
    ix = number_or_percent(std::string_view(attributes).substr(at + 2), n) ? int(int64_t(page_width()) * n / 100) : n;
  }
  kvgxpm(ix, s.y, lines, attributes.c_str());
  s.y += h;
  s.x = s.leftBorder;
}

void Page::memimage(const std::string& value) {
  kvpxmap* pixmap = registered_pixmap(number(value));
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return;
  mark_first();
  const int left =
      s.centreMode ? s.leftBorder + (page_width() - s.leftBorder - s.rightBorder - pixmap->width) / 2 : s.x;
  kvgmerge(left, s.y, pixmap);
  s.x = left + pixmap->width;
  s.y += pixmap->height;
}

void Page::bullet(const std::string& value) {
  if (value != "1") return;
  mark_first();
  kvgxpm(s.x, s.y + 4, kBullet, nullptr);
  s.x += 12;
}

}  // namespace kivo::guiscript
