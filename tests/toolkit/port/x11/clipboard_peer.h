// A second X client for clipboard tests: its own connection, a hidden
// window, asking for our clipboard and serving its own on a thread.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace kivo::test {

struct ClipboardPeer {
  ::Display* dpy = XOpenDisplay(nullptr);
  Window window = 0;
  Atom clipboard = 0, utf8 = 0, targets = 0, property = 0;
  ClipboardPeer() {
    if (!dpy) return;
    window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    targets = XInternAtom(dpy, "TARGETS", False);
    property = XInternAtom(dpy, "PEER_DATA", False);
  }
  ~ClipboardPeer() {
    stop_serving();
    if (dpy) XCloseDisplay(dpy);
  }

  // Asks for the clipboard as `target`; the answer's bytes, or "<none>".
  std::string request(Atom target, Atom* type_out = nullptr) {
    XConvertSelection(dpy, clipboard, target, property, window, CurrentTime);
    XFlush(dpy);
    XEvent e;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!XCheckTypedWindowEvent(dpy, window, SelectionNotify, &e)) {
      if (std::chrono::steady_clock::now() > deadline) return "<timeout>";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (e.xselection.property == None) return "<none>";
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(dpy, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &items, &after,
                       &data);
    if (type_out) *type_out = type;
    std::string bytes(reinterpret_cast<char*>(data), items * (format == 32 ? sizeof(long) : size_t(format / 8)));
    XFree(data);
    return bytes;
  }

  // Takes the clipboard and serves `text` as UTF-8 on a thread until
  // stop_serving() (or the end of the peer).
  void serve(const std::string& text) {
    text_ = text;
    XSetSelectionOwner(dpy, clipboard, window, CurrentTime);
    XFlush(dpy);
    stop_ = false;
    server_ = std::thread([this] {
      while (!stop_.load()) {
        XEvent e;
        if (!XCheckTypedWindowEvent(dpy, window, SelectionRequest, &e)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = None;
        if (r.target == utf8) {
          XChangeProperty(dpy, r.requestor, r.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
          reply.xselection.property = r.property;
        }
        XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
        XFlush(dpy);
      }
    });
  }
  void stop_serving() {
    stop_ = true;
    if (server_.joinable()) server_.join();
  }

 private:
  std::string text_;
  std::atomic<bool> stop_{true};
  std::thread server_;
};

}  // namespace kivo::test
