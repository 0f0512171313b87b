// Fuzzes the text assembly of a "currenttext" (markup, HTML filter,
// Fuzzes the text assembly of a "currenttext" (markup, HTML filter,
// dividers, wide codes, display order and shaped runs of each line) with
// settings and the text's origin taken from the first byte. A text written
// by others (web, network folder, shared feed) never holds a key marker or
// a link but to a web or mail address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ticker/content/line_order.h"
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
  // Entities give byte codes and wide codes by turns.
  context.mapCode = [](char32_t c) { return c % 2 ? int(128 + c % 128) : kCodeWideFirst + int(c % kWideCodes); };
  // Wide codes stand for Hebrew, Arabic and Devanagari letters by turns.
  const auto unicodeOf = [](int code) -> uint32_t {
    if (!IsWideCode(code)) return code > 0 && code < 128 ? uint32_t(code) : 0;
    const uint32_t bases[] = {0x5D0, 0x628, 0x915};
    return bases[code % 3] + uint32_t(code % 20);
  };
  static const std::u32string noRun;
  const LineCodes lineCodes{unicodeOf, [](int) -> const std::u32string& { return noRun; },
                            [](const std::u32string& run) { return kCodeWideFirst + int(run.size() % kWideCodes); },
                            [](char32_t c) { return kCodeWideFirst + int(c % kWideCodes); }};
  if (flags & 2)
    context.orderLine = [&](TickerTextRecord& t, int from, int to) { return ArrangeLineForDisplay(t, from, to, lineCodes); };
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
