// Fuzzes the text assembly of a "currenttext" (markup, HTML filter,
// dividers) with settings and the text's origin taken from the first byte.
// A text written by others (web, network folder, shared feed) never holds a
// key marker or a link but to a web or mail address.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ticker/content/text_assembly.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  AssemblyContext context;
  context.lineWidth = (flags & 3) * 500;
  context.blankWidth = 1 + (flags >> 6);
  context.dividerOn = flags & 4;
  context.dividerMarkup = DividerMarkup("  <b>+</b>  ", flags & 8 ? 0xFF0000 : -1, flags & 16);
  context.imageMode = flags & 32 ? 1 : 3;
  const TextOrigin origins[] = {TextOrigin::typed, TextOrigin::localFile, TextOrigin::web, TextOrigin::networkFolder,
                                TextOrigin::sharedFeed, TextOrigin::sessionBus};
  context.origin = origins[(flags & 1) + ((flags >> 6) % 5)];
  context.colourIndexFor = [](int rgb) { return rgb % 50; };
  context.imageIndexFor = [](const std::string& name) { return int(name.size() % 300); };
  context.mapCode = [](char32_t c) { return int(128 + c % 128); };
  static TickerTextRecord text;
  LinkTableRecord links;
  const int written =
      AssembleText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), context, text, links);
  if (written < text.leadIn || written >= text.Capacity() || text.codes[size_t(written)] != kCodeEnd ||
      links.urls.size() > size_t(kLinkTableMax))
    __builtin_trap();
  for (int i = 0; i < written; ++i)
    if (text.link[size_t(i)] > links.urls.size()) __builtin_trap();
  if (!MayDriveDesktop(context.origin)) {
    for (int i = 0; i < written; ++i) {
      const uint16_t code = text.codes[size_t(i)];
      if (code >= kCodeKeySpace && code < kCodeClockColon) __builtin_trap();
    }
    for (const std::string& url : links.urls)
      if (!IsWebOrMailLink(url)) __builtin_trap();
  }
  return 0;
}
