// GUIScript markup from arbitrary bytes, laid out into a window of the
// headless desktop; the same bytes converted as an HTML help page and laid
// out. Any text must lay out, create and destroy its controls and answer
// the access operations without crashing, overrunning or hanging.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/port/backend.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/guiscript/html_convert.h"
#include "toolkit/widgets/views/window.h"

namespace {

kvWindow* g_window = nullptr;
kvGUIScript* g_page = nullptr;

void exercise(const std::string& markup) {
  g_page->layoutGrey(markup.c_str());
  // Every name the page made, through every access operation.
  std::string text;
  for (const kvGUIEntry& e : g_page->entries()) {
    if (!e.inUse) continue;
    const char* name = e.name.c_str();
    g_page->getValue(name);
    g_page->getText(name, text);
    g_page->setValue(name, 7);
    g_page->setText(name, "12");
    g_page->hasFocus(name);
    g_page->focus(name);
    g_page->disable(name);
    g_page->enable(name);
    g_page->clearText(name);
    if (e.control) g_page->isControlEvent(e.control->codes[0], name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kivo::port::use_backend("headless");
  g_window = new kvWindow;
  g_window->create("Fuzz,x=0,y=0,xs=400,ys=300,notitle");
  g_page = new kvGUIScript;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string markup(reinterpret_cast<const char*>(data), size);
  for (char& c : markup)
    if (c == '\0') c = ' ';
  exercise(markup);
  std::string converted;
  if (kvguiscript_fromhtmltext(converted, markup, 1)) exercise(converted);
  g_page->clear();
  return 0;
}
