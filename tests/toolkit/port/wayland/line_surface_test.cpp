// The line as a layer surface on a real compositor: the strip it reserves,
// the pixels the compositor shows, and crisp pixels on a scaled output.
#include "toolkit/port/wayland/windows.h"
#include "wayland_fixture.h"

namespace kivo::test {
namespace {

using LineSurface = WaylandTest;

TEST_F(LineSurface, DockedLineReservesItsStripUntilUndockedOrClosed) {
  const port::Rect output = sway_usable_area();
  ASSERT_EQ(output, (port::Rect{0, 0, 1920, 1080})) << "the test expects the bare 1920x1080 output";
  struct Case {
    port::Edge edge;
    int y;
    port::Rect usable;
  };
  const Case cases[] = {
      {port::Edge::Bottom, 1040, {0, 0, 1920, 1040}},
      {port::Edge::Top, 0, {0, 40, 1920, 1040}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge == port::Edge::Bottom ? "bottom" : "top");
    const port::WindowId line = open(line_spec(0, c.y, 1920, 40));
    ASSERT_NE(line, 0u);
    ASSERT_TRUE(backend().desktop().reserve_strip(line, c.edge, 40, 0, 1920));
    EXPECT_TRUE(pump_until([&] { return sway_usable_area() == c.usable; }))
        << "usable " << sway_usable_area().y << "+" << sway_usable_area().height;
    EXPECT_EQ(backend().desktop().work_area(), c.usable);
    // The line stays where it was put.
    EXPECT_EQ(windows().client_rect(line), (port::Rect{0, c.y, 1920, 40}));
    backend().desktop().release_strip(line);
    EXPECT_TRUE(pump_until([&] { return sway_usable_area() == output; }));
    EXPECT_EQ(backend().desktop().work_area(), output);
    // Docked again, then closed: the strip comes back with the window.
    ASSERT_TRUE(backend().desktop().reserve_strip(line, c.edge, 40, 0, 1920));
    EXPECT_TRUE(pump_until([&] { return sway_usable_area() == c.usable; }));
    close_window(line);
    EXPECT_TRUE(pump_until([&] { return sway_usable_area() == output; }));
  }
}

TEST_F(LineSurface, FullScreenWindowCoversATopLayerLineButNotAnAboveFullScreenOne) {
  // Two lines side by side: one kept on top, one above full-screen windows.
  const port::WindowId top = open(line_spec(0, 1000, 200, 20));
  const port::WindowId above = open(line_spec(300, 1000, 200, 20));
  ASSERT_NE(top, 0u);
  ASSERT_NE(above, 0u);
  windows().set_layer(top, port::WindowLayer::OnTop);
  windows().set_layer(above, port::WindowLayer::AboveFullScreen);
  port::Surface* red = painted(200, 20, [](int, int) { return 0xFF0000u; });
  port::Surface* blue = painted(200, 20, [](int, int) { return 0x0000FFu; });
  windows().present(top, *red, 0, 0, 200, 20, 0, 0, false);
  windows().present(above, *blue, 0, 0, 200, 20, 0, 0, false);
  ASSERT_TRUE(pump_until([&] { return grim(10, 1005, 1, 1).pixels == std::vector<uint32_t>{0xFF0000u}; }));
  auto cover_spec = spec(0, 0, 1920, 1080, "cover");
  cover_spec.full_screen = true;
  const port::WindowId cover = open(cover_spec);
  ASSERT_NE(cover, 0u);
  port::Surface* green = painted(1920, 1080, [](int, int) { return 0x00FF00u; });
  windows().present(cover, *green, 0, 0, 1920, 1080, 0, 0, false);
  EXPECT_TRUE(pump_until([&] { return grim(10, 1005, 1, 1).pixels == std::vector<uint32_t>{0x00FF00u}; }))
      << "the full-screen window covers the top layer";
  EXPECT_EQ(grim(310, 1005, 1, 1).pixels, std::vector<uint32_t>{0x0000FFu}) << "the overlay layer stays above it";
  EXPECT_EQ(grim(600, 1005, 1, 1).pixels, std::vector<uint32_t>{0x00FF00u});
  // Back to the top layer: covered as well.
  windows().set_layer(above, port::WindowLayer::OnTop);
  windows().present(above, *blue, 0, 0, 200, 20, 0, 0, false);
  EXPECT_TRUE(pump_until([&] { return grim(310, 1005, 1, 1).pixels == std::vector<uint32_t>{0x00FF00u}; }));
}

TEST_F(LineSurface, FloatingLineMovesByItsMargins) {
  // A floating line dragged by the user is moved by the toolkit: the layer
  // surface's margins follow.
  const port::WindowId line = open(line_spec(100, 500, 200, 20));
  ASSERT_NE(line, 0u);
  port::Surface* red = painted(200, 20, [](int, int) { return 0xFF0000u; });
  windows().present(line, *red, 0, 0, 200, 20, 0, 0, false);
  ASSERT_TRUE(pump_until([&] { return grim(110, 505, 1, 1).pixels == std::vector<uint32_t>{0xFF0000u}; }));
  for (const port::Rect to : {port::Rect{340, 620, 200, 20}, port::Rect{0, 0, 200, 20}}) {
    windows().move(line, to.x, to.y);
    EXPECT_TRUE(pump_until([&] { return grim(to.x + 10, to.y + 5, 1, 1).pixels == std::vector<uint32_t>{0xFF0000u}; }))
        << to.x << "," << to.y;
    EXPECT_NE(grim(110, 505, 1, 1).pixels, std::vector<uint32_t>{0xFF0000u}) << "left its old place";
    EXPECT_EQ(windows().client_rect(line), to);
  }
}

TEST_F(LineSurface, CompositorShowsThePresentedPixels) {
  const port::WindowId line = open(line_spec(100, 500, 300, 30));
  ASSERT_NE(line, 0u);
  // Stripes and a gradient: a shifted, scaled or swapped copy would differ.
  port::Surface* s = painted(300, 30, [](int x, int y) {
    return uint32_t((x % 7) * 36) << 16 | uint32_t(y * 8) << 8 | uint32_t(x & 0xFF);
  });
  ASSERT_TRUE(windows().present_on_vblank(line, *s, 0, 0, 300, 30, 0, 0));
  EXPECT_TRUE(backend().monitors().wait_vblank(0)) << "the compositor answers the frame callback";
  const Picture p = grim(100, 500, 300, 30);
  ASSERT_EQ(p.width, 300);
  ASSERT_EQ(p.height, 30);
  int wrong = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 300; ++x) wrong += p.at(x, y) != s->pixels[size_t(y) * size_t(s->stride) + size_t(x)];
  EXPECT_EQ(wrong, 0);

  // A partial present changes only its rectangle.
  port::Surface* red = painted(50, 10, [](int, int) { return 0xFF0000u; });
  windows().present(line, *red, 0, 0, 50, 10, 20, 5, false);
  backend().display().flush();
  pump_for(100);
  const Picture after = grim(100, 500, 300, 30);
  ASSERT_EQ(after.width, 300);
  EXPECT_EQ(after.at(20, 5), 0xFF0000u);
  EXPECT_EQ(after.at(69, 14), 0xFF0000u);
  EXPECT_EQ(after.at(70, 14), s->pixels[size_t(14) * size_t(s->stride) + 70]);
  EXPECT_EQ(after.at(19, 5), s->pixels[size_t(5) * size_t(s->stride) + 19]);
}

// The first pixel where the compositor's picture differs from `expected`
// (a window of width × height at the output's corner + (x, y)), or "".
std::string first_difference(int x, int y, int width, int height, const std::vector<uint32_t>& expected) {
  const Picture p = grim(x, y, width, height);
  if (p.width != width || p.height != height) return "no picture";
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      if (p.at(col, row) != expected[size_t(row) * size_t(width) + size_t(col)])
        return "at " + std::to_string(col) + "," + std::to_string(row);
  return "";
}

TEST_F(LineSurface, EachFrameOfPiecesShowsWholeThroughEveryBuffer) {
  // A frame as the line draws it: many pieces presented without waiting,
  // then one flush. The frames move the pieces and some cover only a part
  // of the line, so each buffer of the rotation is reused with content
  // that changed meanwhile in other buffers: every frame must show whole.
  constexpr int kW = 300, kH = 30;
  const port::WindowId line = open(line_spec(100, 600, kW, kH));
  ASSERT_NE(line, 0u);
  port::Surface* glyphs = painted(600, 20, [](int x, int y) {
    return uint32_t((x * 13) & 0xFF) << 16 | uint32_t(y * 11) << 8 | uint32_t((x / 10) & 0xFF);
  });
  port::Surface* background = painted(kW, kH, [](int, int y) { return 0x101010u * uint32_t(y % 8); });
  std::vector<uint32_t> expected(size_t(kW) * kH);
  auto put = [&](const port::Surface& from, int sx, int sy, int w, int h, int dx, int dy) {
    windows().present(line, from, sx, sy, w, h, dx, dy, false);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        expected[size_t(dy + row) * kW + size_t(dx + col)] = from.pixels[size_t(sy + row) * size_t(from.stride) + size_t(sx + col)];
  };
  put(*background, 0, 0, kW, kH, 0, 0);
  struct Frame {
    int offset;      // where in the glyph strip the line starts
    int first, end;  // the columns of the line the frame draws
    bool look;       // the test reads the screen after it
  };
  // Frames in a row without a look are committed before the compositor's
  // releases are read: each goes into another buffer of the rotation.
  const Frame frames[] = {{0, 0, kW, false},      {3, 0, kW, false},     {9, 40, 120, true},
                          {20, 0, kW, false},     {21, 250, kW, true},   {40, 0, 10, false},
                          {41, 100, 200, false},  {60, 0, kW, false},    {61, 0, 30, true}};
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame at " + std::to_string(f.offset) + " columns " + std::to_string(f.first) + "-" +
                 std::to_string(f.end));
    // Glyph pieces of 7 columns in the band, rows 5..24.
    for (int x = f.first; x < f.end; x += 7) put(*glyphs, f.offset + x, 0, std::min(7, f.end - x), 20, x, 5);
    backend().display().flush();
    if (!f.look) continue;
    std::string difference;
    EXPECT_TRUE(pump_until([&] { return (difference = first_difference(100, 600, kW, kH, expected)).empty(); }))
        << difference;
  }
}

TEST_F(LineSurface, ServerImageCopiesShowLikePresents) {
  constexpr int kW = 300, kH = 20;
  const port::WindowId line = open(line_spec(100, 700, kW, kH));
  ASSERT_NE(line, 0u);
  EXPECT_EQ(windows().create_server_image(line, 1 << 20, 1 << 20), 0u) << "beyond the surface size limit";
  EXPECT_EQ(windows().create_server_image(line + 1000, 10, 10), 0u) << "no such window";
  const uintptr_t ring = windows().create_server_image(line, 400, kH);
  ASSERT_NE(ring, 0u);
  // The ring filled in two puts, one of them clipped at its right end.
  port::Surface* left = painted(250, kH, [](int x, int y) { return uint32_t(x) << 8 | uint32_t(y); });
  port::Surface* right = painted(200, kH, [](int x, int y) { return 0xFF0000u | uint32_t(x) << 8 | uint32_t(y); });
  windows().put_server_image(ring, *left, 0, 0, 250, kH, 0, 0);
  windows().put_server_image(ring, *right, 0, 0, 200, kH, 250, 0);
  // A window that wraps around the ring's end: columns 350..399, then 0..249.
  windows().copy_server_image(line, ring, 350, 0, 50, kH, 0, 0);
  windows().copy_server_image(line, ring, 0, 0, 250, kH, 50, 0);
  backend().display().flush();
  std::vector<uint32_t> expected(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      expected[size_t(y) * kW + size_t(x)] = x < 50 ? 0xFF0000u | uint32_t(100 + x) << 8 | uint32_t(y)
                                                    : uint32_t(x - 50) << 8 | uint32_t(y);
  std::string difference;
  EXPECT_TRUE(pump_until([&] { return (difference = first_difference(100, 700, kW, kH, expected)).empty(); }))
      << difference;
  windows().destroy_server_image(ring);
  windows().copy_server_image(line, ring, 0, 0, 50, kH, 0, 0);  // gone: nothing happens
}

TEST_F(LineSurface, ACopyFromAnImageKeepsItsPixelsWhateverChangesAroundIt) {
  // The line's text band as it is used: a copy from the ring each frame,
  // glyphs put into the ring, pieces drawn beside and over the copy, frames
  // going through every buffer of the rotation. The line shows what was
  // copied when it was copied.
  constexpr int kW = 300, kH = 20, kRing = 600;
  const port::WindowId line = open(line_spec(100, 800, kW, kH));
  ASSERT_NE(line, 0u);
  const uintptr_t ring = windows().create_server_image(line, kRing, kH);
  ASSERT_NE(ring, 0u);
  std::vector<uint32_t> ring_pixels(size_t(kRing) * kH), expected(size_t(kW) * kH);
  const auto filled = [&](int width, uint32_t tag) {
    return painted(width, kH, [tag](int x, int y) { return tag | uint32_t(x & 0xFF) << 8 | uint32_t(y); });
  };
  const auto put = [&](int width, uint32_t tag, int at) {
    const port::Surface* s = filled(width, tag);
    windows().put_server_image(ring, *s, 0, 0, width, kH, at, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < width; ++x) ring_pixels[size_t(y) * kRing + size_t(at + x)] = s->pixels[size_t(y) * size_t(s->stride) + size_t(x)];
  };
  const auto copy = [&](int from, int width, int at) {
    windows().copy_server_image(line, ring, from, 0, width, kH, at, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < width; ++x) expected[size_t(y) * kW + size_t(at + x)] = ring_pixels[size_t(y) * kRing + size_t(from + x)];
  };
  const auto piece = [&](int width, uint32_t tag, int at) {
    const port::Surface* s = filled(width, tag);
    windows().present(line, *s, 0, 0, width, kH, at, 0, false);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < width; ++x) expected[size_t(y) * kW + size_t(at + x)] = s->pixels[size_t(y) * size_t(s->stride) + size_t(x)];
  };
  // The screen, and what a commit would give a buffer behind it (sway
  // releases its buffers at once, so the screen seldom comes from one).
  auto* wayland = dynamic_cast<port::wayland::WaylandWindows*>(&windows());
  ASSERT_NE(wayland, nullptr);
  const auto shows = [&](const std::string& what) {
    EXPECT_TRUE(wayland->content_of(line) == expected) << what << ": the window's content differs";
    backend().display().flush();
    std::string difference;
    EXPECT_TRUE(pump_until([&] { return (difference = first_difference(100, 800, kW, kH, expected)).empty(); }))
        << what << ": " << difference;
  };

  put(kRing, 0x100000, 0);
  piece(kW - 200, 0x200000, 200);
  copy(50, 200, 0);
  shows("the first copy");
  // Glyphs go into the ring where the copy read; pieces beside it make the
  // frames. Two frames in a row are committed before the compositor's
  // releases are read: each goes into a buffer that must take the copy anew.
  for (int i = 0; i < 4; ++i) {
    put(30, 0x300000 + uint32_t(i) * 0x10000, 60 + 30 * i);
    piece(20, 0x400000 + uint32_t(i) * 0x10000, 210 + 20 * i);
    backend().display().flush();
    if (i % 2) shows("after glyphs went into the ring under the copy, frame " + std::to_string(i));
  }
  copy(300, 200, 0);  // the next frame's copy covers the last one
  shows("a copy over the last one");
  piece(10, 0x500000, 100);  // drawn over the copy
  shows("a piece over the copy");
  copy(0, 50, 150);
  copy(400, 100, 20);  // covers only a part of the one before
  shows("two copies side by side");
  windows().destroy_server_image(ring);
  for (int i = 0; i < 2; ++i) {
    piece(10, 0x600000 + uint32_t(i) * 0x10000, 200 + 10 * i);
    backend().display().flush();
  }
  shows("after the image is gone");
}

TEST_F(LineSurface, ScaledOutputGetsABufferOfItsOwnPixels) {
  run_command("swaymsg output HEADLESS-1 scale 2 >/dev/null");
  struct Restore {
    ~Restore() { run_command("swaymsg output HEADLESS-1 scale 1 >/dev/null"); }
  } restore;
  ASSERT_TRUE(port::use_backend("wayland"));  // a fresh connection sees the scale from the start
  const auto monitors = backend().monitors().list();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(monitors.front().bounds, (port::Rect{0, 0, 1920, 1080})) << "the toolkit sees the output's own pixels";
  const port::WindowId line = open(line_spec(0, 0, 200, 20));
  ASSERT_NE(line, 0u);
  // One-pixel columns: an upscaled half-size buffer would show pairs.
  port::Surface* s = painted(200, 20, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0x0000FFu; });
  ASSERT_TRUE(windows().present_on_vblank(line, *s, 0, 0, 200, 20, 0, 0));
  EXPECT_TRUE(backend().monitors().wait_vblank(0));
  const Picture p = grim(0, 0, 100, 10);  // logical: half the buffer
  ASSERT_EQ(p.width, 200);
  ASSERT_EQ(p.height, 20);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(p.at(x, 10), x % 2 ? 0xFFFFFFu : 0x0000FFu) << "column " << x;
  close_window(line);
}

}  // namespace
}  // namespace kivo::test
