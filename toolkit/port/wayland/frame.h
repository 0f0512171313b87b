// The frame the toolkit draws around an ordinary window where the compositor
// draws none: a title bar with the title and a close button, and a thin
// border whose edges resize the window. It lies outside the client area in
// the window's own surface: the surface is the client area grown by the
// frame, and the window geometry covers both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivo::port {
class SystemFonts;
}

namespace kivo::port::wayland {

// Widths of the frame's four sides in buffer pixels; all 0 without a frame.
struct FrameSizes {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool any() const { return left || top || right || bottom; }
};
// The frame at an output scale.
FrameSizes frame_sizes(int scale);

enum class FramePart { Client, TitleBar, CloseButton, Edge };
struct FrameHit {
  FramePart part = FramePart::Client;
  uint32_t edges = 0;  // of an Edge: xdg_toplevel resize edges (top 1, bottom 2, left 4, right 8)
};
// What a point of the surface (buffer pixels) lies on, for a surface of
// width × height with this frame.
FrameHit frame_hit(const FrameSizes& frame, int width, int height, int x, int y, int scale);

// The title, rendered once per text and scale: a coverage mask.
struct FrameTitle {
  std::string text;
  int scale = 0;
  int width = 0, height = 0, baseline = 0;
  std::vector<uint8_t> mask;
};
// Renders `utf8` into `title` unless it holds that text at that scale
// already. Without fonts the title bar stays plain.
void render_title(FrameTitle& title, const std::string& utf8, int scale, SystemFonts* fonts);

// Draws the frame into the pixels (0x00RRGGBB, `stride` pixels a row) of a
// surface of width × height; the client area is left alone.
void draw_frame(uint32_t* pixels, int stride, int width, int height, const FrameSizes& frame, const FrameTitle& title,
                int scale);

}  // namespace kivo::port::wayland
