// The x11 clipboard against another X client (its own connection on a
// thread of its own): serving our text, and reading the peer's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "support/test_support.h"
#include "clipboard_peer.h"
#include "toolkit/core/services/services.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/clipboard.h"
#include "toolkit/port/display.h"

namespace {

using Peer = kivo::test::ClipboardPeer;

// Pumps our connection until done() (our clipboard answers from the pump).
template <typename Done>
void pump_until(Done done, int timeout_ms = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    while (kivo::port::backend().display().dispatch_one()) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(X11Clipboard, OtherProgramsReadOurTextWhileWePump) {
  KIVO_X11_OR_SKIP();
  Peer peer;
  ASSERT_NE(peer.dpy, nullptr);
  const std::string text = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93\r\nline two";
  ASSERT_TRUE(kivo::port::backend().clipboard().set_text(text));

  std::string as_utf8, as_string, target_list;
  std::atomic<bool> done{false};
  std::thread other([&] {
    as_utf8 = peer.request(peer.utf8);
    as_string = peer.request(XA_STRING);
    Atom type = None;
    target_list = peer.request(peer.targets, &type);
    done = true;
  });
  pump_until([&] { return done.load(); });
  other.join();
  EXPECT_EQ(as_utf8, text);
  EXPECT_EQ(as_string, "Gr\xfc\xdf" "e ?\r\nline two") << "Latin-1 for old clients";
  ASSERT_EQ(target_list.size() % sizeof(long), 0u);
  bool offers_utf8 = false;
  for (size_t i = 0; i < target_list.size(); i += sizeof(long)) {
    long atom;
    std::memcpy(&atom, target_list.data() + i, sizeof atom);
    offers_utf8 = offers_utf8 || Atom(atom) == peer.utf8;
  }
  EXPECT_TRUE(offers_utf8);

  std::string ours;
  EXPECT_TRUE(kivo::port::backend().clipboard().get_text(ours));
  EXPECT_EQ(ours, text);
}

TEST(X11Clipboard, WeReadAnotherProgramsTextAndLoseOwnership) {
  KIVO_X11_OR_SKIP();
  kvclipboard_set("ours first");
  pump_until([] { return true; });

  Peer peer;
  ASSERT_NE(peer.dpy, nullptr);
  // Larger than one property read (256 KB): read in several parts.
  std::string text(300000, 'p');
  text += " end";
  peer.serve(text);
  // Our SelectionClear arrives through the pump.
  pump_until([] { return false; }, 300);
  const char* read = kvclipboard_get();
  peer.stop_serving();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(read), text);
}

}  // namespace
