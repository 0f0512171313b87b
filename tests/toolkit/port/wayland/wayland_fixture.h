// Shared fixture of the wayland backend tests: the backend under test on the
// private headless sway of tools/with-sway (they skip elsewhere), sway's own view through swaymsg,
// the screen through grim, and a virtual pointer as a user's hand.
#pragma once

#include "support/test_support.h"
#include "toolkit/port/window_events_fixture.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/display.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/surfaces.h"
#include "toolkit/port/windows.h"

#include <sys/wait.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "wlr-virtual-pointer-unstable-v1.h"

namespace kivo::test {

// Output of a shell command (tests run tools of the compositor: swaymsg, grim).
inline std::string run_command(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The usable rectangle of the focused workspace as sway reports it: the
// output less every exclusive zone.
inline port::Rect sway_usable_area() {
  std::string json = run_command("swaymsg -r -t get_workspaces");
  std::erase_if(json, [](char c) { return c == ' ' || c == '\n'; });
  static const std::regex rect(R"re("rect":\{"x":(-?\d+),"y":(-?\d+),"width":(\d+),"height":(\d+)\})re");
  std::smatch m;
  if (!std::regex_search(json, m, rect)) return {};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// The usable rectangle of the workspace on `output` (the output less every
// exclusive zone); empty when sway shows no workspace there.
inline port::Rect usable_area_of(const std::string& output) {
  std::string json = run_command("swaymsg -r -t get_workspaces");
  std::erase_if(json, [](char c) { return c == ' ' || c == '\n'; });
  static const std::regex rect(R"re("rect":\{"x":(-?\d+),"y":(-?\d+),"width":(\d+),"height":(\d+)\})re");
  static const std::regex owner(R"re("output":"([^"]*)")re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), rect); it != std::sregex_iterator(); ++it) {
    std::smatch name;
    const std::string rest = json.substr(size_t(it->position() + it->length()));
    if (std::regex_search(rest, name, owner) && name[1] == output)
      return {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
  }
  return {};
}

// Tests that add outputs need a sway of their own (sway cannot remove an
// output it created). True in the child that runs beside its own sway; in
// the test program itself it runs the current test again in such a child
// and takes its result (then false: the test body is done). With `nested`
// that sway runs inside another one, whose windows are its outputs, so that
// an output can be unplugged (KIVO_OUTER_SWAYSOCK, see tools/with-sway).
inline bool in_own_sway(bool nested = false) {
  const char* own = std::getenv("KIVO_OWN_SWAY");
  if (own && std::string(own) == "1") return true;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  const std::string command = std::string("timeout 180 env KIVO_SWAY_NESTED=") + (nested ? "1" : "") + " '" +
                              source_path("tools/with-sway") + "' env KIVO_OWN_SWAY=1 '" +
                              std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=" + filter + " 2>&1";
  FILE* child = popen(command.c_str(), "r");
  EXPECT_NE(child, nullptr);
  if (!child) return false;
  std::string out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, child)) > 0) out.append(buffer, n);
  const int status = pclose(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  return false;
}

// Pixels of a rectangle of the layout (logical coordinates) as grim reads
// them; width and height are those of the picture (logical × output scale).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline Picture grim(int x, int y, int width, int height) {
  const std::string ppm = run_command("grim -t ppm -g '" + std::to_string(x) + "," + std::to_string(y) + " " +
                                      std::to_string(width) + "x" + std::to_string(height) + "' - 2>/dev/null");
  Picture p;
  int w = 0, h = 0, max = 0, offset = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &offset) != 3 || max != 255) return p;
  const size_t start = size_t(offset) + 1;
  if (ppm.size() < start + size_t(w) * size_t(h) * 3) return p;
  p.width = w;
  p.height = h;
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + start + 3 * i);
    p.pixels.push_back(uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
  }
  return p;
}

// A pointer device of the compositor's seat, driven by the test through the
// virtual-pointer protocol on a connection of its own.
class VirtualPointer {
 public:
  VirtualPointer() {
    connection_ = wl_display_connect(nullptr);
    if (!connection_) return;
    wl_registry* registry = wl_display_get_registry(connection_);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
          if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name))
            static_cast<VirtualPointer*>(data)->manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
                wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, this);
    wl_display_roundtrip(connection_);
    wl_registry_destroy(registry);
    if (manager_) pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, nullptr);
    wl_display_roundtrip(connection_);
  }
  ~VirtualPointer() {
    if (pointer_) zwlr_virtual_pointer_v1_destroy(pointer_);
    if (manager_) zwlr_virtual_pointer_manager_v1_destroy(manager_);
    if (connection_) wl_display_disconnect(connection_);
  }
  bool ready() const { return pointer_ != nullptr; }
  // To a point of the layout (logical coordinates) of the given size.
  void move_to(int x, int y, int layout_width, int layout_height) {
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, now(), uint32_t(x), uint32_t(y), uint32_t(layout_width),
                                            uint32_t(layout_height));
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(connection_);
  }
  void button(uint32_t code, bool down) {
    zwlr_virtual_pointer_v1_button(pointer_, now(), code, down ? 1 : 0);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(connection_);
  }
  void wheel(int notches) {
    zwlr_virtual_pointer_v1_axis_discrete(pointer_, now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                          wl_fixed_from_int(15 * notches), notches);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(connection_);
  }

 private:
  static uint32_t now() {
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
  }
  wl_display* connection_ = nullptr;
  zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

class WaylandTest : public WindowEventsTest {
 protected:
  void SetUp() override {
    // The tests change outputs and strips of the compositor: they run only
    // beside the private one of tools/with-sway, never on a user's desktop.
    const char* required = std::getenv("KIVO_REQUIRE_WAYLAND");
    if (!required || std::string(required) != "1") GTEST_SKIP() << "run under tools/with-sway";
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display || !port::use_backend("wayland"))
      GTEST_FAIL() << "no Wayland compositor with layer-shell";
    ready_ = true;
  }
  void TearDown() override {
    if (!ready_) return;
    destroy_opened();
    port::backend().display().flush();
    pump_for(50);
  }

  // A window like the ticker's line: no title bar, fixed size, kept out of
  // task bars.
  port::WindowSpec line_spec(int x, int y, int width, int height) {
    port::WindowSpec s = spec(x, y, width, height, "line");
    s.caption = false;
    s.sizing_frame = false;
    s.tool_window = true;
    return s;
  }
  // A surface filled by `colour(x, y)`.
  port::Surface* painted(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    port::Surface* s = backend().surfaces().create(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) s->pixels[size_t(y) * size_t(s->stride) + size_t(x)] = colour(x, y);
    surfaces_.push_back(s);
    return s;
  }
  ~WaylandTest() override {
    if (!ready_) return;
    for (port::Surface* s : surfaces_) port::backend().surfaces().destroy(s);
  }

  bool ready_ = false;
  std::vector<port::Surface*> surfaces_;
};

}  // namespace kivo::test
