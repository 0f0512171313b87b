// The toolkit's own window frame on Wayland: sizes, hit testing, drawing.
#include "toolkit/port/wayland/frame.h"

#include <algorithm>

#include "toolkit/port/system_fonts.h"
#include "xdg-shell.h"

namespace kivo::port::wayland {
namespace {

// Logical sizes: a border that resizes, a title bar, a square close button.
constexpr int kBorder = 4;
constexpr int kTitleBar = 28;  // border included
constexpr int kCorner = 16;    // a press this near a corner resizes both ways
constexpr int kTitleFontPixels = 14;
constexpr uint32_t kFrameColour = 0x303846;
constexpr uint32_t kTitleColour = 0xFFFFFF;
constexpr uint32_t kCloseColour = 0xC83C32;
// A title longer than this (characters) is cut: the bar shows no more.
constexpr size_t kTitleMaxCharacters = 200;

void fill(uint32_t* pixels, int stride, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y < y1; ++y) std::fill(pixels + size_t(y) * size_t(stride) + x0, pixels + size_t(y) * size_t(stride) + x1, colour);
}

// The close button's square: right end of the title bar, inside the border.
void close_button(const FrameSizes& f, int width, int scale, int& x0, int& y0, int& x1, int& y1) {
  const int side = f.top - 2 * kBorder * scale;
  x1 = width - f.right - kBorder * scale;
  x0 = x1 - side;
  y0 = kBorder * scale;
  y1 = y0 + side;
}

std::u32string decode_utf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size() && out.size() < kTitleMaxCharacters;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + size_t(n) > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      ok = ok && (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    i += ok ? size_t(n) : 1;
  }
  return out;
}

}  // namespace

FrameSizes frame_sizes(int scale) {
  scale = std::max(1, scale);
  return {kBorder * scale, kTitleBar * scale, kBorder * scale, kBorder * scale};
}

FrameHit frame_hit(const FrameSizes& f, int width, int height, int x, int y, int scale) {
  scale = std::max(1, scale);
  FrameHit hit;
  if (!f.any() || x < 0 || y < 0 || x >= width || y >= height) return hit;
  if (x >= f.left && x < width - f.right && y >= f.top && y < height - f.bottom) return hit;  // client
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  close_button(f, width, scale, bx0, by0, bx1, by1);
  if (x >= bx0 && x < bx1 && y >= by0 && y < by1) {
    hit.part = FramePart::CloseButton;
    return hit;
  }
  const int border = kBorder * scale, corner = kCorner * scale;
  uint32_t edges = 0;
  const bool top = y < border, bottom = y >= height - f.bottom, left = x < f.left, right = x >= width - f.right;
  if (top || bottom) {
    edges |= top ? XDG_TOPLEVEL_RESIZE_EDGE_TOP : XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM;
    if (x < corner) edges |= XDG_TOPLEVEL_RESIZE_EDGE_LEFT;
    if (x >= width - corner) edges |= XDG_TOPLEVEL_RESIZE_EDGE_RIGHT;
  } else if (left || right) {
    edges |= left ? XDG_TOPLEVEL_RESIZE_EDGE_LEFT : XDG_TOPLEVEL_RESIZE_EDGE_RIGHT;
    if (y < corner) edges |= XDG_TOPLEVEL_RESIZE_EDGE_TOP;
    if (y >= height - corner) edges |= XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM;
  }
  if (edges) {
    hit.part = FramePart::Edge;
    hit.edges = edges;
    return hit;
  }
  hit.part = FramePart::TitleBar;
  return hit;
}

void render_title(FrameTitle& title, const std::string& utf8, int scale, SystemFonts* fonts) {
  scale = std::max(1, scale);
  if (title.scale == scale && title.text == utf8) return;
  title = FrameTitle{};
  title.text = utf8;
  title.scale = scale;
  if (!fonts) return;
  SystemFontRequest request;
  request.face = "Sans";
  request.pixel_height = -kTitleFontPixels * scale;
  request.bold = true;
  const int font = fonts->open(request);
  if (!font) return;
  const SystemFontMetrics m = fonts->metrics(font);
  const std::u32string text = decode_utf8(utf8);
  std::vector<SystemGlyph> glyphs;
  int width = 0;
  for (char32_t c : text) {
    SystemGlyph g;
    if (!fonts->glyph(font, c, g)) continue;
    width += g.advance;
    glyphs.push_back(std::move(g));
  }
  fonts->close(font);
  if (width <= 0 || m.height <= 0) return;
  title.width = width;
  title.height = m.height;
  title.baseline = m.ascent;
  title.mask.assign(size_t(width) * size_t(m.height), 0);
  int pen = 0;
  for (const SystemGlyph& g : glyphs) {
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx) {
        const int x = pen + g.left + gx, y = m.ascent - g.top + gy;
        if (x < 0 || y < 0 || x >= width || y >= m.height) continue;
        if (g.mask[size_t(gy) * size_t(g.width) + size_t(gx)]) title.mask[size_t(y) * size_t(width) + size_t(x)] = 1;
      }
    pen += g.advance;
  }
}

void draw_frame(uint32_t* pixels, int stride, int width, int height, const FrameSizes& f, const FrameTitle& title,
                int scale) {
  if (!f.any() || width <= f.left + f.right || height <= f.top + f.bottom) return;
  scale = std::max(1, scale);
  fill(pixels, stride, 0, 0, width, f.top, kFrameColour);
  fill(pixels, stride, 0, height - f.bottom, width, height, kFrameColour);
  fill(pixels, stride, 0, f.top, f.left, height - f.bottom, kFrameColour);
  fill(pixels, stride, width - f.right, f.top, width, height - f.bottom, kFrameColour);
  // The close button: a red square with a white cross.
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  close_button(f, width, scale, bx0, by0, bx1, by1);
  if (bx0 > f.left) {
    fill(pixels, stride, bx0, by0, bx1, by1, kCloseColour);
    const int side = bx1 - bx0, inset = side / 4, thick = std::max(1, scale);
    for (int i = inset; i < side - inset; ++i)
      for (int t = 0; t < thick; ++t) {
        const int y = by0 + i, xa = bx0 + i + t - thick / 2, xb = bx1 - 1 - i - t + thick / 2;
        if (xa >= bx0 && xa < bx1) pixels[size_t(y) * size_t(stride) + size_t(xa)] = kTitleColour;
        if (xb >= bx0 && xb < bx1) pixels[size_t(y) * size_t(stride) + size_t(xb)] = kTitleColour;
      }
  }
  // The title, left-aligned, cut at the close button.
  if (title.mask.empty()) return;
  const int x0 = f.left + 8 * scale, y0 = std::max(0, (f.top - title.height) / 2);
  const int room = std::max(0, bx0 - 8 * scale - x0);
  for (int y = 0; y < title.height && y0 + y < f.top; ++y)
    for (int x = 0; x < std::min(title.width, room); ++x)
      if (title.mask[size_t(y) * size_t(title.width) + size_t(x)])
        pixels[size_t(y0 + y) * size_t(stride) + size_t(x0 + x)] = kTitleColour;
}

}  // namespace kivo::port::wayland
