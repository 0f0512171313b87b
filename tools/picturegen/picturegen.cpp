// Draws the example pictures that ship with the ticker (data/eximg_*, the
// presentation's slides "dia1.bmp" to "dia3.bmp" and the logo
// "topleft1.gif") from simple shapes, and writes them as JPEG, GIF, PNG and
// BMP. Everything is drawn here; nothing is taken from elsewhere.
//
//   picturegen FOLDER
//
// Built and run by tools/gen-example-pictures.
#include <cstdint>
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};
Colour Rgb(uint32_t v, double a = 1) { return {double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255), a}; }
Colour Mix(const Colour& p, const Colour& q, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// A shape says whether a point (in picture units, 0..w x 0..h) is inside; a
// paint gives the colour there.
using Shape = std::function<bool(double, double)>;
using Paint = std::function<Colour(double, double)>;

struct Layer {
  Shape shape;
  Paint paint;
};

Shape All() { return [](double, double) { return true; }; }
Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Shape Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; };
}
Shape Rect(double x0, double y0, double w, double h) {
  return [=](double x, double y) { return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h; };
}
Shape RoundRect(double x0, double y0, double w, double h, double r) {
  return [=](double x, double y) {
    if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return false;
    const double cx = std::clamp(x, x0 + r, x0 + w - r), cy = std::clamp(y, y0 + r, y0 + h - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
Shape Polygon(std::vector<std::pair<double, double>> p) {
  return [p](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      const auto& [xi, yi] = p[i];
      const auto& [xj, yj] = p[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
Shape Either(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) || b(x, y); };
}

Paint Solid(uint32_t v, double a = 1) {
  const Colour c = Rgb(v, a);
  return [=](double, double) { return c; };
}
Paint Vertical(uint32_t top, uint32_t bottom, double y0, double y1) {
  return [=](double, double y) { return Mix(Rgb(top), Rgb(bottom), (y - y0) / (y1 - y0)); };
}
Paint Radial(uint32_t inner, uint32_t outer, double cx, double cy, double r) {
  return [=](double x, double y) { return Mix(Rgb(inner), Rgb(outer), std::hypot(x - cx, y - cy) / r); };
}

struct Picture {
  int w = 0, h = 0;
  std::vector<Colour> pixels;  // a = coverage (for PNG)
};

// Renders the layers with 4 x 4 samples per pixel.
Picture Render(int w, int h, const std::vector<Layer>& layers, bool opaque) {
  constexpr int kSamples = 4;
  Picture p{w, h, std::vector<Colour>(size_t(w) * size_t(h))};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Colour sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
          Colour c{0, 0, 0, opaque ? 1.0 : 0.0};
          for (const Layer& l : layers) {
            if (!l.shape(px, py)) continue;
            const Colour top = l.paint(px, py);
            c = {c.r + (top.r - c.r) * top.a, c.g + (top.g - c.g) * top.a, c.b + (top.b - c.b) * top.a,
                 c.a + (1 - c.a) * top.a};
          }
          // Premultiplied sums, so that edges against nothing stay clean.
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      Colour& out = p.pixels[size_t(y) * size_t(w) + size_t(x)];
      out.a = sum.a / (kSamples * kSamples);
      if (sum.a > 0) out = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, out.a};
    }
  }
  return p;
}

uint8_t Byte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

bool WriteJpeg(const Picture& p, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(p.w);
  c.image_height = JDIMENSION(p.h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 88, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(p.w) * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < p.w; ++x) {
      const Colour& k = p.pixels[size_t(c.next_scanline) * size_t(p.w) + size_t(x)];
      row[size_t(x) * 3] = Byte(k.r), row[size_t(x) * 3 + 1] = Byte(k.g), row[size_t(x) * 3 + 2] = Byte(k.b);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

bool WritePng(const Picture& p, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(p.w), png_uint_32(p.h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(p.w) * 4);
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const Colour& k = p.pixels[size_t(y) * size_t(p.w) + size_t(x)];
      uint8_t* o = &row[size_t(x) * 4];
      o[0] = Byte(k.r), o[1] = Byte(k.g), o[2] = Byte(k.b), o[3] = Byte(k.a * 255);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// Black (index 0) is where the picture is not: the ticker shows its
// background there.
bool WriteGif(const Picture& p, const std::string& path) {
  // Exact colours when they fit the palette, else a 6 x 6 x 6 cube.
  std::map<uint32_t, int> seen;
  for (const Colour& k : p.pixels)
    if (k.a >= 0.5) seen[uint32_t(Byte(k.r)) << 16 | uint32_t(Byte(k.g)) << 8 | Byte(k.b)] = 0;
  const bool exact = seen.size() < 255;
  std::vector<uint32_t> colours{0};
  std::map<uint32_t, int> index{{0, 0}};
  std::vector<GifByteType> raster(size_t(p.w) * size_t(p.h));
  auto quantise = [exact](double v) {
    return exact ? uint32_t(Byte(v)) : uint32_t(std::lround(std::clamp(v, 0.0, 255.0) / 51.0) * 51);
  };
  for (size_t i = 0; i < raster.size(); ++i) {
    const Colour& k = p.pixels[i];
    if (k.a < 0.5) continue;  // index 0
    uint32_t v = quantise(k.r) << 16 | quantise(k.g) << 8 | quantise(k.b);
    if (v == 0) v = 0x333333;  // drawn black stays visible: the darkest grey
    auto it = index.find(v);
    if (it == index.end()) {
      it = index.emplace(v, int(colours.size())).first;
      colours.push_back(v);
    }
    raster[i] = GifByteType(it->second);
  }
  if (colours.size() > 256) return false;
  int bits = 1;
  while ((1u << bits) < colours.size()) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  for (int i = 0; i < (1 << bits); ++i) {
    const uint32_t v = i < int(colours.size()) ? colours[size_t(i)] : 0;
    map->Colors[i] = {GifByteType(v >> 16), GifByteType(v >> 8), GifByteType(v)};
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, p.w, p.h, bits, 0, map) == GIF_OK;
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 0;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&gcb, extension);
  ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, p.w, p.h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < p.h; ++y) ok = EGifPutLine(gif, &raster[size_t(y) * size_t(p.w)], p.w) == GIF_OK;
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok;
}

bool WriteBmp(const Picture& p, const std::string& path) {
  const uint32_t stride = (uint32_t(p.w) * 3 + 3) & ~3u;
  const uint32_t data = stride * uint32_t(p.h);
  std::vector<uint8_t> out(54 + data);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, uint32_t(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(p.w));
  put32(22, uint32_t(p.h));
  out[26] = 1, out[28] = 24;
  put32(34, data);
  for (int y = 0; y < p.h; ++y) {
    uint8_t* row = &out[54 + size_t(p.h - 1 - y) * stride];
    for (int x = 0; x < p.w; ++x) {
      const Colour& k = p.pixels[size_t(y) * size_t(p.w) + size_t(x)];
      row[x * 3] = Byte(k.b), row[x * 3 + 1] = Byte(k.g), row[x * 3 + 2] = Byte(k.r);
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

// ---- The scenes -------------------------------------------------------------------------

std::vector<Layer> Car(double w, double h) {
  const double road = h * 0.72;
  std::vector<Layer> l{
      {All(), Vertical(0x5AA0E6, 0xD8ECFA, 0, road)},
      {Circle(w * 0.82, h * 0.2, h * 0.09), Radial(0xFFF6B0, 0xFFD040, w * 0.82, h * 0.2, h * 0.09)},
      {Ellipse(w * 0.2, h * 0.22, w * 0.09, h * 0.05), Solid(0xFFFFFF, 0.9)},
      {Ellipse(w * 0.28, h * 0.2, w * 0.07, h * 0.06), Solid(0xFFFFFF, 0.9)},
      {Polygon({{0, road}, {w * 0.25, h * 0.5}, {w * 0.5, road}}), Solid(0x6B8E5A)},
      {Polygon({{w * 0.35, road}, {w * 0.7, h * 0.45}, {w, road}}), Solid(0x557A48)},
      {Rect(0, road, w, h - road), Vertical(0x4A4A4E, 0x2C2C30, road, h)},
  };
  for (int i = 0; i < 6; ++i)
    l.push_back({Rect(w * (0.04 + i * 0.17), h * 0.86, w * 0.09, h * 0.018), Solid(0xF0F0F0)});
  const double base = h * 0.78;
  l.push_back({Ellipse(w * 0.5, base + h * 0.01, w * 0.33, h * 0.03), Solid(0x000000, 0.35)});  // shadow
  l.push_back({RoundRect(w * 0.18, base - h * 0.2, w * 0.64, h * 0.16, h * 0.05), Vertical(0xE53935, 0xA01818,
                                                                                          base - h * 0.2, base - h * 0.04)});
  l.push_back({Polygon({{w * 0.3, base - h * 0.19}, {w * 0.38, base - h * 0.33}, {w * 0.6, base - h * 0.33},
                        {w * 0.7, base - h * 0.19}}),
               Vertical(0xE53935, 0xC62828, base - h * 0.33, base - h * 0.19)});
  l.push_back({Polygon({{w * 0.34, base - h * 0.2}, {w * 0.4, base - h * 0.3}, {w * 0.49, base - h * 0.3},
                        {w * 0.49, base - h * 0.2}}),
               Vertical(0xCFE8F7, 0x8DB8D8, base - h * 0.3, base - h * 0.2)});
  l.push_back({Polygon({{w * 0.51, base - h * 0.2}, {w * 0.51, base - h * 0.3}, {w * 0.59, base - h * 0.3},
                        {w * 0.66, base - h * 0.2}}),
               Vertical(0xCFE8F7, 0x8DB8D8, base - h * 0.3, base - h * 0.2)});
  l.push_back({Ellipse(w * 0.8, base - h * 0.14, w * 0.015, h * 0.02), Solid(0xFFF3A0)});
  l.push_back({Rect(w * 0.18, base - h * 0.1, w * 0.64, h * 0.012), Solid(0x7A1010)});
  for (double cx : {w * 0.32, w * 0.68}) {
    l.push_back({Circle(cx, base - h * 0.04, h * 0.075), Solid(0x1A1A1A)});
    l.push_back({Circle(cx, base - h * 0.04, h * 0.04), Radial(0xE0E0E0, 0x909090, cx, base - h * 0.04, h * 0.04)});
  }
  return l;
}

std::vector<Layer> Landscape(double w, double h) {
  const double lake = h * 0.66;
  return {
      {All(), Vertical(0xF7B267, 0xF4845F, 0, lake)},
      {Circle(w * 0.62, h * 0.3, h * 0.11), Radial(0xFFF1C1, 0xFFC857, w * 0.62, h * 0.3, h * 0.11)},
      {Polygon({{-1, lake}, {w * 0.18, h * 0.3}, {w * 0.32, h * 0.45}, {w * 0.46, h * 0.22}, {w * 0.62, lake}}),
       Vertical(0x6D597A, 0x355070, h * 0.22, lake)},
      {Polygon({{w * 0.46, h * 0.22}, {w * 0.4315, h * 0.2862}, {w * 0.445, h * 0.275}, {w * 0.46, h * 0.295},
                {w * 0.475, h * 0.272}, {w * 0.4877, h * 0.2837}}),
       Solid(0xFFFFFF)},
      {Polygon({{w * 0.45, lake}, {w * 0.7, h * 0.34}, {w * 0.82, h * 0.42}, {w + 1, h * 0.28}, {w + 1, lake}}),
       Vertical(0x56436C, 0x2B3F5C, h * 0.28, lake)},
      {Rect(0, lake, w, h - lake), Vertical(0x3C6E91, 0x1D3B53, lake, h)},
      {Ellipse(w * 0.62, lake + h * 0.05, w * 0.1, h * 0.012), Solid(0xFFE3A3, 0.8)},
      {Ellipse(w * 0.62, lake + h * 0.1, w * 0.07, h * 0.01), Solid(0xFFE3A3, 0.6)},
      {Ellipse(w * 0.62, lake + h * 0.15, w * 0.045, h * 0.008), Solid(0xFFE3A3, 0.4)},
  };
}

std::vector<Layer> City(double w, double h) {
  std::vector<Layer> l{{All(), Vertical(0x0B1026, 0x2B2F77, 0, h * 0.8)}};
  l.push_back({Circle(w * 0.8, h * 0.18, h * 0.07), Solid(0xF5F3CE)});
  l.push_back({Circle(w * 0.83, h * 0.16, h * 0.065), Vertical(0x0E1430, 0x141A3E, 0, h * 0.3)});
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xFFFF) / 65536.0;
  };
  for (int i = 0; i < 40; ++i) {
    const double x = next() * w, y = next() * h * 0.45;
    l.push_back({Circle(x, y, 0.9 + (i % 3) * 0.4), Solid(0xFFFFFF, 0.8)});
  }
  const double heights[] = {0.42, 0.6, 0.35, 0.7, 0.5, 0.38, 0.64, 0.45, 0.55, 0.33};
  const double width = w / 10;
  for (int i = 0; i < 10; ++i) {
    const double x0 = i * width, top = h * (1 - heights[i]);
    l.push_back({Rect(x0 + 2, top, width - 4, h - top), Vertical(0x1B1E3C, 0x101226, top, h)});
    for (double y = top + 10; y < h - 12; y += 16)
      for (double x = x0 + 8; x < x0 + width - 12; x += 12)
        if (int(x * 7 + y * 3) % 5 != 0) l.push_back({Rect(x, y, 5, 8), Solid(0xFFD36E, 0.85)});
  }
  l.push_back({Rect(0, h * 0.93, w, h * 0.07), Solid(0x08091A)});
  return l;
}

std::vector<Layer> Flower(double w, double h) {
  const double cx = w / 2, cy = h * 0.42;
  std::vector<Layer> l{{Rect(cx - w * 0.015, cy, w * 0.03, h * 0.58), Solid(0x3C8D2F)},
                       {Ellipse(cx + w * 0.12, h * 0.78, w * 0.12, h * 0.04), Solid(0x4CAF50)}};
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4, px = cx + std::cos(a) * w * 0.17, py = cy + std::sin(a) * w * 0.17;
    l.push_back({Circle(px, py, w * 0.12), Radial(0xFFE0F0, 0xE91E63, px, py, w * 0.12)});
  }
  l.push_back({Circle(cx, cy, w * 0.1), Radial(0xFFF59D, 0xF9A825, cx, cy, w * 0.1)});
  return l;
}

std::vector<Layer> Star(double s) {
  std::vector<std::pair<double, double>> outer, inner;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 0.2 : 0.47) * s;
    outer.emplace_back(s / 2 + std::cos(a) * r, s / 2 + 0.03 * s + std::sin(a) * r);
    inner.emplace_back(s / 2 + std::cos(a) * r * 0.55, s / 2 + 0.03 * s + std::sin(a) * r * 0.55);
  }
  return {{Polygon(outer), Solid(0xFFB300)}, {Polygon(inner), Solid(0xFFE566)}};
}

std::vector<Layer> Heart(double s) {
  const Shape heart = Either(Either(Circle(s * 0.32, s * 0.36, s * 0.2), Circle(s * 0.68, s * 0.36, s * 0.2)),
                             Polygon({{s * 0.14, s * 0.44}, {s * 0.86, s * 0.44}, {s * 0.5, s * 0.9}}));
  return {{heart, Solid(0xD32F2F)}, {Circle(s * 0.3, s * 0.32, s * 0.07), Solid(0xFF8A80)}};
}

std::vector<Layer> Info(double s) {
  return {{Circle(s / 2, s / 2, s * 0.46), Solid(0xEF6C00)},
          {Circle(s / 2, s * 0.27, s * 0.07), Solid(0xFFFFFF)},
          {RoundRect(s * 0.43, s * 0.4, s * 0.14, s * 0.4, s * 0.05), Solid(0xFFFFFF)}};
}

std::vector<Layer> Logo(double s) {
  return {{Circle(s / 2, s / 2, s * 0.47), Solid(0x0277BD)},
          {Circle(s / 2, s / 2, s * 0.4), Solid(0x039BE5)},
          {Polygon({{s * 0.22, s * 0.25}, {s * 0.36, s * 0.25}, {s * 0.5, s * 0.62}, {s * 0.64, s * 0.25},
                    {s * 0.78, s * 0.25}, {s * 0.56, s * 0.78}, {s * 0.44, s * 0.78}}),
           Solid(0xFFFFFF)}};
}

// A monitor with a window and the ticker line docked at the bottom of its
// screen, on white: the picture beside the messages tab's introduction.
std::vector<Layer> Monitor(double w, double h) {
  const double sx = w * 0.07, sy = h * 0.09, sw = w * 0.86, sh = h * 0.7;
  std::vector<Layer> l{{All(), Solid(0xFFFFFF)}};
  l.push_back({Polygon({{w * 0.43, sy + sh}, {w * 0.57, sy + sh}, {w * 0.62, h * 0.93}, {w * 0.38, h * 0.93}}),
               Vertical(0x78909C, 0x546E7A, sy + sh, h * 0.93)});
  l.push_back({RoundRect(w * 0.3, h * 0.91, w * 0.4, h * 0.06, h * 0.02), Solid(0x455A64)});
  l.push_back({RoundRect(sx - w * 0.035, sy - h * 0.05, sw + w * 0.07, sh + h * 0.1, h * 0.04), Solid(0x263238)});
  l.push_back({Rect(sx, sy, sw, sh), Vertical(0x64A0DC, 0x2A5EA8, sy, sy + sh)});
  const double wx = sx + sw * 0.12, wy = sy + sh * 0.12, ww = sw * 0.5, wh = sh * 0.55;
  l.push_back({Rect(wx + 3, wy + 3, ww, wh), Solid(0x000000, 0.25)});
  l.push_back({Rect(wx, wy, ww, wh), Solid(0xFFFFFF)});
  l.push_back({Rect(wx, wy, ww, wh * 0.14), Solid(0x1E4E9A)});
  for (int i = 0; i < 4; ++i)
    l.push_back({Rect(wx + ww * 0.1, wy + wh * (0.3 + i * 0.16), ww * (i % 2 ? 0.6 : 0.8), wh * 0.06),
                 Solid(0xB0BEC5)});
  const double ty = sy + sh - sh * 0.13;
  l.push_back({Rect(sx, ty, sw, sh * 0.13), Vertical(0x0B2447, 0x19376D, ty, sy + sh)});
  const double words[][2] = {{0.03, 0.14}, {0.2, 0.1}, {0.33, 0.18}, {0.55, 0.08}, {0.66, 0.16}, {0.85, 0.12}};
  for (const auto& word : words)
    l.push_back({RoundRect(sx + sw * word[0], ty + sh * 0.04, sw * word[1], sh * 0.05, sh * 0.02),
                 Solid(word[0] < 0.3 ? 0xFFD54F : 0xFFFFFF)});
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picturegen FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int W = 480, H = 300;
  struct Job {
    std::string name;
    Picture picture;
    bool (*write)(const Picture&, const std::string&);
  };
  const Picture car = Render(W, H, Car(W, H), true);
  const Picture landscape = Render(W, H, Landscape(W, H), true);
  const Picture city = Render(W, H, City(W, H), true);
  std::vector<Job> jobs = {
      {"eximg_car.jpg", car, WriteJpeg},
      {"eximg_landscape.jpg", landscape, WriteJpeg},
      {"eximg_city.jpg", city, WriteJpeg},
      {"eximg_flower.png", Render(300, 300, Flower(300, 300), false), WritePng},
      {"eximg_symbol1.gif", Render(40, 40, Star(40), false), WriteGif},
      {"eximg_symbol2.gif", Render(40, 40, Heart(40), false), WriteGif},
      {"eximg_symbol3.gif", Render(40, 40, Info(40), false), WriteGif},
      {"topleft1.gif", Render(64, 64, Logo(64), false), WriteGif},
      {"dia1.bmp", car, WriteBmp},
      {"dia2.bmp", landscape, WriteBmp},
      {"dia3.bmp", city, WriteBmp},
      {"monitor1.bmp", Render(280, 200, Monitor(280, 200), true), WriteBmp},
  };
  int failed = 0;
  for (const Job& j : jobs) {
    const std::string path = folder + "/" + j.name;
    if (!j.write(j.picture, path)) {
      std::fprintf(stderr, "picturegen: could not write %s\n", path.c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
