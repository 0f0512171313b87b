// Fuzzes the feed conversion of a download (every pass, the show-only-once
// check, character codes and wide-code escapes) with settings taken from the
// first byte. Whatever a web feed holds, its text assembled as a text from
// the web holds no key marker, no clock code, no picture, no link but to a
// web or mail address, and no colour but the title colour and the
// headlines' bold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ticker/content/feed_convert.h"
#include "ticker/content/text_assembly.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KIVO_BACKEND", "headless", 1);  // character sets come from the port
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  ConvertContext context;
  context.source = "https://fuzz.example/feeds/rss.xml";
  context.options.showTitle = flags & 1;
  context.options.showDescription = flags & 2;
  context.options.titleColor = flags & 4 ? 0xFF8000 : -1;
  context.options.maxNews = flags >> 5;
  context.options.updateFastOnce = flags & 8;
  // Byte codes and wide codes (written as escapes) by turns; the "<" of text
  // gets a wide code.
  context.mapCode = [](char32_t c) { return c % 2 ? int(128 + c % 128) : kCodeWideFirst + int(c % kWideCodes); };
  FeedConversionRecord state;
  state.changeSeen = flags & 16 ? 1 : 0;
  ConvertResult r = ConvertText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), context, state);
  // Character codes only: no byte of the result may end a line early except
  // the line ends the conversion writes.
  for (char c : r.currentText)
    if (c == '\0' && r.outcome == ConvertOutcome::kFeed) std::abort();
  if (r.outcome != ConvertOutcome::kFeed) return 0;

  const int titleColour = context.options.titleColor;
  AssemblyContext assembly;
  assembly.lineWidth = 0;
  assembly.origin = TextOrigin::web;
  assembly.colourIndexFor = [titleColour](int rgb) {
    if (rgb != 0x800000 && rgb != titleColour) std::abort();  // a colour the feed's content made
    return 1;
  };
  assembly.imageIndexFor = [](const std::string&) -> int { std::abort(); };
  assembly.mapCode = context.mapCode;
  static TickerTextRecord text;
  LinkTableRecord links;
  const int written = AssembleText(r.currentText, assembly, text, links);
  for (int i = 0; i < written; ++i) {
    const uint16_t code = text.codes[size_t(i)];
    if (code >= kCodePicture && !IsWideCode(code) && code < 0xFF80) std::abort();  // picture, clock, key marker
  }
  for (const std::string& url : links.urls)
    if (!IsWebOrMailLink(url)) std::abort();
  return 0;
}
