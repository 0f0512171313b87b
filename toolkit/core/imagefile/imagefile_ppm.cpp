// Binary PPM (P6) files.
#include <cstdio>
#include <vector>

#include "toolkit/core/imagefile/imagefile_internal.h"

namespace kivo::imagefile {
namespace {

bool is_space(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void skip_comment(const std::vector<uint8_t>& f, size_t& at) {
  while (at < f.size() && f[at] != '\n' && f[at] != '\r') ++at;
}

// The next decimal number of the header after whitespace and "#" comments
// (which run to the end of their line); moves `at` past its last digit.
bool next_number(const std::vector<uint8_t>& f, size_t& at, int& value) {
  while (at < f.size() && (is_space(f[at]) || f[at] == '#')) {
    if (f[at] == '#')
      skip_comment(f, at);
    else
      ++at;
  }
  if (at >= f.size() || f[at] < '0' || f[at] > '9') return false;
  long v = 0;
  for (; at < f.size() && f[at] >= '0' && f[at] <= '9'; ++at) {
    v = v * 10 + (f[at] - '0');
    if (v > 1000000) return false;
  }
  value = int(v);
  return true;
}

// "P6", width, height and the largest sample value, in any layout of
// whitespace and comments; one whitespace character (or a comment with its
// line end) ends the header.
bool read_header(const std::vector<uint8_t>& f, int& w, int& h, int& maxval, size_t& data_at) {
  if (f.size() < 2 || f[0] != 'P' || f[1] != '6') return false;
  size_t at = 2;
  if (!next_number(f, at, w) || !next_number(f, at, h) || !next_number(f, at, maxval)) return false;
  if (at >= f.size()) return false;
  if (f[at] == '#') {
    skip_comment(f, at);
    if (at >= f.size()) return false;
  } else if (!is_space(f[at])) {
    return false;
  }
  data_at = at + 1;
  return maxval > 0 && maxval <= 255;  // two-byte samples are not read
}

}  // namespace

bool size_ppm(const std::vector<uint8_t>& file, int& w, int& h) {
  int maxval;
  size_t at;
  return read_header(file, w, h, maxval, at);
}

bool decode_ppm(const std::vector<uint8_t>& file, kvpxmap* out) {
  int w, h, maxval;
  size_t at;
  if (!read_header(file, w, h, maxval, at) || !dimensions_allowed(w, h)) return false;
  size_t n = size_t(w) * size_t(h);
  if (file.size() - at < 3 * n) return false;
  out->width = w;
  out->height = h;
  out->format = KVPX_TRUECOLOR;
  if (!kvpxmap_allocate(out)) return false;
  // Samples are scaled from 0..maxval to 0..255; larger ones count as maxval.
  uint8_t level[256];
  for (int v = 0; v < 256; ++v) level[v] = uint8_t(v >= maxval ? 255 : (v * 255 + maxval / 2) / maxval);
  auto* px = static_cast<uint32_t*>(out->data);
  const uint8_t* s = file.data() + at;
  for (size_t i = 0; i < n; ++i, s += 3)
    px[i] = uint32_t(level[s[0]]) << 16 | uint32_t(level[s[1]]) << 8 | level[s[2]];
  return true;
}

std::vector<uint8_t> encode_ppm(const kvpxmap* p) {
  char header[64];
  int len = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", p->width, p->height);
  size_t n = size_t(p->width) * size_t(p->height);
  std::vector<uint8_t> o(header, header + len);
  o.reserve(o.size() + 3 * n);
  const auto* px = static_cast<const uint32_t*>(p->data);
  for (size_t i = 0; i < n; ++i) {
    o.push_back(uint8_t(px[i] >> 16));
    o.push_back(uint8_t(px[i] >> 8));
    o.push_back(uint8_t(px[i]));
  }
  return o;
}

}  // namespace kivo::imagefile

using namespace kivo::imagefile;

bool kvpxmap_loadfromfile_ppm(kvpxmap* p, const char* name, const char* const* tokens, int x, int y,
                              int w, int h) {
  kvpxmap picture;
  if (!read_picture(name, decode_ppm, &picture)) return false;
  return place_truecolor(p, &picture, x, y, w, h, tokens, "ppm", false, false);
}
