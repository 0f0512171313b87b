// The ticker's side of the text assembly: the settings, the glyph cache's
// font slots and code table, AppData, the log.
#include "ticker/control/text_rebuild.h"

#include <string>

#include "ticker/control/download_cycle.h"
#include "ticker/content/download_thread.h"
#include "ticker/content/feed_convert.h"
#include "ticker/content/feed_list.h"
#include "ticker/content/image_loader.h"
#include "ticker/core/image_table.h"
#include "ticker/content/line_order.h"
#include "ticker/content/text_assembly.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "ticker/core/code_table.h"
#include "ticker/display/frame_drawing.h"
#include "ticker/display/glyph_cache.h"
#include "ticker/display/glyph_pages.h"
#include "toolkit/core/environment/environment.h"

namespace {

// The wide codes of the new text stay in the code table while it is shown
// and get their glyphs in the slots that show them.
void PrepareWideGlyphs() {
  for (int p = 0; p < TickerText.Capacity() && TickerText.codes[size_t(p)] != kCodeEnd; ++p)
    TouchCode(TickerText.codes[size_t(p)]);
  if (CodeTableChanged()) SaveCodeTable();
  RenderWideGlyphs(TickerText);
}

int BlankWidth() {
  const FontSlot& slot = FontSlots[CurrentFontSlot.load()];
  return slot.loaded && slot.widths[kCodeBlank] > 0 ? slot.widths[kCodeBlank] : 1;
}

}  // namespace

int ColourIndexFor(int rgb) {
  const int wanted = GlyphStyleFor(rgb, TickerSettings, TickerState.main.fontsDegraded).text;
  for (int i = 0; i < kFontSlots; ++i)
    if (FontSlots[i].loaded && FontSlots[i].colour == wanted) return i;
  return LoadFontInOneColour(rgb);
}

void BuildTickerText() {
  ScrollingPause pause;
  FormatDivider();
  StartCodeTableText();
  const TickerSettingsRecord& s = TickerSettings;
  if (s.messageMode == kModeFeeds) {
    TextAssembly.shownSource = ContentCycle.currentSource;
    TextAssembly.shownPosition = FeedPositionOf(ContentCycle.currentSource);
  } else {
    TextAssembly.shownSource.clear();
    TextAssembly.shownPosition = 0;
  }

  AssemblyContext context;
  context.lineWidth = s.lineWidth;
  context.blankWidth = BlankWidth();
  context.dividerOn = s.dividerOn != 0;
  context.dividerMarkup = TextAssembly.dividerMarkup;
  context.imageMode = s.imageMode;
  context.textColor = s.textColor;
  context.origin = ContentCycle.currentOrigin;
  TextAssembly.origin = context.origin;
  context.colourIndexFor = ColourIndexFor;
  context.imageIndexFor = [](const std::string& name) {
    return ImageIndexFor(name, ContentCycle.currentSource, ContentCycle.currentOrigin);
  };
  context.mapCode = [](char32_t c) { return CodeForUnicode(uint32_t(c)); };
  context.log = [](const std::string& line) { LogLine("%s", line.c_str()); };
  context.orderLine = [](TickerTextRecord& text, int from, int to) {
    static_assert(kRunMax >= kShapedPieceMax, "the code table takes every piece of a shaped run");
    static const LineCodes codes{UnicodeOfCode, RunOfCode, CodeForRun,
                                 [](char32_t c) { return CodeForUnicode(uint32_t(c)); }};
    return ArrangeLineForDisplay(text, from, to, codes);
  };

  std::string text;
  if (TextAssembly.oneOffLine) {
    // A message from the session bus: plain text whatever it holds.
    context.origin = TextAssembly.origin = TextOrigin::sessionBus;
    AppendTextCodes(text, *TextAssembly.oneOffLine, context.mapCode);
    TextAssembly.oneOffLine.reset();
  } else if (FeedConversion.unsavedText) {
    // The disk took no "currenttext": the line shows the text all the same.
    text = std::move(*FeedConversion.unsavedText);
    FeedConversion.unsavedText.reset();
  } else {
    const std::string file = InAppData(kConvertedTextFile);
    const long long size = kvfile_size(file.c_str());
    if (size > 0) kvfile_read(text, file.c_str(), size_t(std::min<long long>(size, kConvertInputMax * 2)));
  }
  StartPictureUse();
  AssembleText(text, context, TickerText, LinkTable);
  LogShownText(AppData(), TickerText);
  PrepareWideGlyphs();
}

void RebuildText() {
  const bool oneOff = TextAssembly.oneOffLine.has_value();
  const bool downloadWanted = TickerState.main.downloadRequest;
  TickerText.seamlessWrap = TickerSettings.textModeTab == 0;
  // The new text starts at its beginning, whatever stopped the old one (a
  // restart, F2, a text shown at once).
  ScrollPosition = 0;
  TickerState.main.downloadRequest = true;
  BuildTickerText();
  // A still text (speed 0) stands at the left edge of the line.
  if (TickerSettings.speed == 0) ScrollPosition = double(TickerText.leadIn) * BlankWidth();
  LoadImages(false);
  ResumeScrolling();
  TickerState.handOver.textEnd = false;
  if (oneOff) {
    // A one-time line starts no cycle of its own; at its end the line takes
    // "currenttext" again: the new text waiting there, else the one before.
    TickerState.main.downloadRequest = downloadWanted;
    OfferNewText();
  }
}

void ShowShownSource() {
  const std::string& source = TextAssembly.shownSource;
  if (source.empty()) return;
  const std::string title = SourceTitleOf(source);
  if (title.empty())
    ShowStatus("%s", source.c_str());
  else
    ShowStatus("%s  [%s]", title.c_str(), source.c_str());
}
