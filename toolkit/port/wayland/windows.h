// Windows on Wayland. A window without a title bar that is not a popup (the
// ticker's line) is a layer surface: anchored by margins to its output's
// top-left corner while it floats, to an edge with an exclusive zone while
// it holds a reserved strip. Popups are xdg_popups of their owner, else of
// the window the pointer or the keyboard is on, placed relative to it, with a
// grab (a click elsewhere closes them); without such a window they are layer
// surfaces on the overlay layer. Every other window is an xdg_toplevel, with server-side decorations where
// the compositor offers them, else (for windows with a title bar) a frame the
// toolkit draws around the client area (frame.h); positions the compositor does not let a
// client choose are remembered and otherwise ignored.
//
// Coordinates: each output is seen in its own buffer pixels (logical size ×
// scale); a window's surface has the buffer scale of its output.
#pragma once

#include <wayland-client.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/port/desktop.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/surfaces.h"
#include "toolkit/port/wayland/buffers.h"
#include "toolkit/port/wayland/display.h"
#include "toolkit/port/wayland/frame.h"
#include "toolkit/port/wayland/presentation.h"
#include "toolkit/port/windows.h"

struct wp_presentation;
struct wp_presentation_feedback;
struct xdg_popup;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zxdg_toplevel_decoration_v1;

namespace kivo::port::wayland {

struct WaylandWindow {
  WindowId id = 0;
  WindowSpec spec;
  wl_surface* surface = nullptr;
  wl_surface* frame_surface = nullptr;  // wrapper whose frame callbacks go to the frame queue
  zwlr_layer_surface_v1* layer = nullptr;
  xdg_surface* xdg = nullptr;
  xdg_toplevel* toplevel = nullptr;
  xdg_popup* popup = nullptr;
  WindowId parent = 0;  // of a popup
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  bool shown = false;
  bool configured = false;
  bool creating = false;  // inside create(): sizes the compositor gives are not reported
  uint32_t configure_serial = 0;
  int configured_width = 0, configured_height = 0;  // logical, 0 = ours
  Output output;                                   // the output the window is on
  int x = 0, y = 0, width = 1, height = 1;         // toolkit coordinates
  WindowLayer stacking = WindowLayer::Normal;
  // A reserved strip (layer surfaces only).
  bool docked = false;
  Edge edge = Edge::Bottom;
  int thickness = 0;
  // The compositor closed the layer surface (its output went away): the
  // registry name of that output until the window is shown on another.
  uint32_t lost_output = 0;
  std::vector<uint32_t> content;  // what the window shows, width × height
  // The toolkit's own frame around the content (toplevels with a title bar
  // where the compositor draws none); the surface is content + frame.
  FrameSizes frame;
  FrameTitle title_image;
  bool close_pressed = false;  // a press on the close button waits for its release
  int surface_width() const { return width + frame.left + frame.right; }
  int surface_height() const { return height + frame.top + frame.bottom; }
  Rect dirty;                     // content changed since the last commit
  // A copy from a server image the content has not taken yet (the line's
  // text band, each frame): the content's pixels in `to` are the image's
  // from (src_x, src_y). A commit copies them from the image straight into
  // the buffer; the content takes them only when something draws there, the
  // image changes under them or the window changes size, so a frame of
  // plain text costs one copy instead of two.
  struct LateCopy {
    uintptr_t image = 0;
    int src_x = 0, src_y = 0;
    Rect to;
  } late;
  std::thread::id drawer;         // the thread that drew there last
  BufferSet buffers;
  bool is_layer() const { return layer != nullptr; }
};

class WaylandWindows : public Windows {
 public:
  explicit WaylandWindows(WaylandDisplay& display);
  ~WaylandWindows() override;

  WindowId create(const WindowSpec& spec) override;
  void destroy(WindowId window) override;
  void set_title(WindowId window, const std::string& utf8_title) override;
  void move(WindowId window, int x, int y) override;
  void resize(WindowId window, int width, int height) override;
  void show(WindowId window) override;
  void hide(WindowId window) override;
  void minimise(WindowId window) override;
  void restore(WindowId window) override;
  void raise(WindowId window) override;
  void activate(WindowId window) override;
  void set_layer(WindowId window, WindowLayer layer) override;
  Rect outer_rect(WindowId window) override;
  Rect client_rect(WindowId window) override;
  void capture_pointer(WindowId window) override;
  void release_pointer() override;
  void present(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height, int dst_x,
               int dst_y, bool wait) override;
  bool present_on_vblank(WindowId window, const Surface& surface, int src_x, int src_y, int width, int height,
                         int dst_x, int dst_y) override;
  void set_icon(WindowId, const uint32_t*, int, int) override {}
  // Server images live in this process (the compositor has no such thing):
  // a copy from one goes into the window's content like a present without
  // wait, so the line's text band still saves drawing each glyph anew.
  uintptr_t create_server_image(WindowId window, int width, int height) override;
  void destroy_server_image(uintptr_t image) override;
  void put_server_image(uintptr_t image, const Surface& surface, int src_x, int src_y, int width, int height,
                        int dst_x, int dst_y) override;
  void copy_server_image(WindowId window, uintptr_t image, int src_x, int src_y, int width, int height, int dst_x,
                         int dst_y) override;
  bool obscured(WindowId window) override;

  // A strip along an edge of the window's output (layer surfaces only).
  bool dock(WindowId window, Edge edge, int thickness);
  void undock(WindowId window);
  // Sum of our own reserved strips on an output, as a work area.
  Rect work_area(const Output& output);

  // The window of a surface, 0 if none (entry thread).
  WindowId window_of(wl_surface* surface);
  bool exists(WindowId window);
  bool accepts_drops(WindowId window);
  // Geometry and scale for input translation (entry thread).
  bool geometry(WindowId window, Rect& client, int& scale);
  // A layer surface: placed by us (margins), not by the compositor.
  bool layered(WindowId window);
  // The toolkit's frame: what a surface point (logical) of the window lies
  // on, and where its client area starts in the surface (buffer pixels).
  FrameHit frame_at(WindowId window, double x, double y);
  void frame_offset(WindowId window, int& left, int& top);
  // A button pressed or let go on the frame: the title bar moves the window,
  // the edges resize it, the close button asks it to close.
  void frame_button(WindowId window, const FrameHit& hit, wl_seat* seat, uint32_t serial, bool pressed);
  // Fonts for the frame's title (set by the backend).
  void set_fonts(SystemFonts* fonts) { fonts_ = fonts; }
  WindowId captured() const { return captured_.load(); }
  // Forwards an event to the window's handler, through the display's queue.
  void post(WindowId window, const WindowEvent& event) { display_.post(window, event); }
  // Hands a queued event to its window's handler (entry thread).
  void deliver(WindowId window, const WindowEvent& event);

  // Frame pacing for Monitors: waits for the frame callback of the latest
  // vblank presentation (at most timeout_ms); true if it came.
  // Without a callback outstanding it waits `idle_ms` and answers false, so a
  // caller that loops on it never spins.
  bool wait_frame(int timeout_ms, int idle_ms);
  // Time (Clock µs scale given by now_us) of the latest frame callback.
  int64_t last_frame_us() const { return last_frame_us_.load(); }
  // The latest blank and the period from the compositor's presentation
  // feedback for the line's frames; false where none came lately.
  bool presented_timing(VblankTiming& timing);
  // Whether the line's frames still ask for presentation feedback.
  bool asks_for_presentation() { return presentation_ && presentation_timing_.worth_asking(); }
  // What a commit would copy into a buffer that has none of the window yet:
  // its content with a late copy applied (for tests; empty if no window).
  std::vector<uint32_t> content_of(WindowId window);
  void feedback_presented(struct wp_presentation_feedback* feedback, int64_t presented_ns, int64_t refresh_ns);
  void feedback_discarded(struct wp_presentation_feedback* feedback);
  void frame_done(wl_callback* callback);
  // Dispatches the frame callbacks read so far (any thread); true once after
  // a callback ended a hidden spell (the compositor shows the line again).
  bool take_resumed();
  // Commits what present() without `wait` left in the windows' content: one
  // commit per window for all the pieces of a frame. Runs before each flush
  // and before the entry thread waits, for the windows the calling thread
  // drew last: another thread's frame is never shown half drawn.
  void commit_pending();

  // Listener entry points.
  void layer_configure(zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height);
  void layer_closed(zwlr_layer_surface_v1* layer);
  void xdg_configure(xdg_surface* xdg, uint32_t serial);
  void toplevel_configure(xdg_toplevel* toplevel, int32_t width, int32_t height);
  void toplevel_close(xdg_toplevel* toplevel);
  void popup_configure(xdg_popup* popup, int32_t x, int32_t y);
  void popup_done(xdg_popup* popup);
  void surface_enter(wl_surface* surface, wl_output* output);
  void decoration_configure(zxdg_toplevel_decoration_v1* decoration, uint32_t mode);

  // The seat for popup grabs: its latest input serial and the window it is on.
  void set_grab_source(wl_seat* seat, uint32_t (*serial)(void*), WindowId (*window)(void*), void* user) {
    grab_seat_ = seat, grab_serial_ = serial, grab_window_ = window, grab_user_ = user;
  }
  // The clock that frame times are read from (set by the backend).
  void set_time_source(int64_t (*now_us)(void*), void* user) { now_us_ = now_us, now_user_ = user; }

 private:
  WaylandWindow* find(WindowId window);  // caller holds mutex_
  void create_role(WaylandWindow& w);
  // Chooses the window's output before its role is made: the one that holds
  // its corner, else its own while it lasts, else another (the window keeps
  // its place relative to the output's corner).
  void choose_output(WaylandWindow& w);
  // Shows a window whose layer surface the compositor closed on another
  // output, if there is one (entry thread).
  void reopen_lost(WindowId window);
  // Leaves the outstanding frame callback to whichever thread dispatches
  // its answer (mutex_ held): destroying it here could race that thread.
  void abandon_frame_callback();
  void destroy_role(WaylandWindow& w);
  void apply_layer_state(WaylandWindow& w);
  void wait_configured(WaylandWindow& w);
  // Turns the toolkit's frame on or off (the size hints follow).
  void set_frame(WaylandWindow& w, bool on);
  // Minimum and maximum size of a window without a sizing frame.
  void apply_size_hints(WaylandWindow& w);
  // Copies a surface rectangle into the window's content (mutex_ held).
  void take_pixels(WaylandWindow& w, const Surface& surface, int src_x, int src_y, int width, int height, int dst_x,
                   int dst_y);
  // Attaches a buffer with the content and commits (mutex_ held). With
  // `paced` a frame callback on the frame queue comes with the commit. Only
  // `dirty` is copied and damaged when `only_dirty`, else all of the window.
  bool commit_content(WaylandWindow& w, bool paced, bool only_dirty = false);
  // The content takes the window's late copy (mutex_ held).
  void settle_late_copy(WaylandWindow& w);
  // The same for every window whose late copy reads from `area` of `image`
  // (from any part of it when `area` is null; mutex_ held).
  void settle_late_copies_of(uintptr_t image, const Rect* area);
  // Copies `rect` of the window's content into a buffer of the same width,
  // the part a late copy covers straight from its image (mutex_ held).
  void copy_content_rows(const WaylandWindow& w, const Rect& rect, uint32_t* to);
  int64_t now_us();
  // No frame callback came for a while: hidden or covered.
  bool frames_stopped();

  WaylandDisplay& display_;
  std::recursive_mutex mutex_;
  std::map<WindowId, std::unique_ptr<WaylandWindow>> windows_;
  WindowId next_id_ = 1;
  std::atomic<WindowId> captured_{0};
  wl_event_queue* frame_queue_ = nullptr;
  // Buffer releases go to a queue of their own that whoever commits next
  // dispatches (under mutex_): the frame thread needs them without waiting
  // for the entry thread.
  wl_event_queue* buffer_queue_ = nullptr;
  wl_shm* shm_ = nullptr;  // wrapper on buffer_queue_
  std::atomic<int64_t> last_frame_us_{0};
  std::atomic<bool> frame_pending_{false};
  std::atomic<int64_t> frame_requested_us_{0};
  std::atomic<WindowId> paced_window_{0};  // the window of the frame callbacks
  std::atomic<bool> resumed_{false};
  std::atomic<bool> pending_{false};  // some window has content not committed
  struct Image {
    std::vector<uint32_t> pixels;
    Surface surface;
  };
  std::map<uintptr_t, std::unique_ptr<Image>> images_;  // under mutex_
  uintptr_t last_image_ = 0;
  wl_callback* frame_callback_ = nullptr;  // frame thread
  std::vector<wl_callback*> abandoned_;     // requested, no longer waited for
  // Presentation feedback of the line's frames, on the frame queue.
  wp_presentation* presentation_ = nullptr;  // wrapper on frame_queue_
  PresentationTiming presentation_timing_;
  std::vector<struct wp_presentation_feedback*> feedbacks_;  // unanswered, under mutex_
  // Stops asking once the compositor is found not to answer (mutex_ held).
  void forget_feedbacks();
  wl_seat* grab_seat_ = nullptr;
  uint32_t (*grab_serial_)(void*) = nullptr;
  WindowId (*grab_window_)(void*) = nullptr;
  void* grab_user_ = nullptr;
  int64_t (*now_us_)(void*) = nullptr;
  SystemFonts* fonts_ = nullptr;
  void* now_user_ = nullptr;
};

}  // namespace kivo::port::wayland
