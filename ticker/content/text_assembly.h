// Text assembly: turns "currenttext" into the TickerText the line draws,
// with the divider between messages, HTML documents filtered, the inline
// markup (colours, bold, links, pictures, gaps, clock and date codes, key
// markers) and the link table. Main thread only; the text is written while
// scrolling is suspended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/core/character_codes.h"
#include "ticker/core/text_origin.h"
#include "ticker/core/ticker_text.h"

// The log of every text shown, in AppData; started anew at program start
// and when it grows beyond kShownTextLogMax.
constexpr const char* kShownTextLog = "messages.txt";
constexpr long long kShownTextLogMax = 3000000;
// Links of one text: at most this many distinct addresses.
constexpr int kLinkTableMax = 1000;
// The text of a tag is read up to this many characters.
constexpr size_t kTagMax = 999;
// The divider markup holds at most this many bytes.
constexpr size_t kDividerMarkupMax = 150;
// A text is cut after this many positions.
constexpr int kTickerTextMax = 4000000;

// The addresses of the links of the text shown: entry n (1-based) is
// urls[n - 1]. Read by the pointer handling when a link is clicked.
struct LinkTableRecord {
  std::vector<std::string> urls;
};
extern LinkTableRecord LinkTable;

// What the line shows now, for the status line and the feeds page.
struct TextAssemblyRecord {
  std::string dividerMarkup;  // built by FormatDivider
  std::string shownSource;    // the source of the text shown (list-of-sources mode), empty otherwise
  int shownPosition = 0;      // its 1-based position in the feed list, 0 if none
  // Where the text shown came from: only a typed text or a local file may
  // link local files (MayDriveDesktop).
  TextOrigin origin = TextOrigin::web;
  // A plain UTF-8 line (PlainMessageLine) shown once in place of
  // "currenttext" by the next rebuild; the text after it is "currenttext"
  // again.
  std::optional<std::string> oneOffLine;
};
extern TextAssemblyRecord TextAssembly;

// Everything an assembly needs besides the text, so that it can be built
// and tested without the glyph cache and the picture table.
struct AssemblyContext {
  int lineWidth = 0;   // W
  int blankWidth = 1;  // s, the width of the blank glyph (at least 1)
  bool dividerOn = false;
  std::string dividerMarkup;
  int imageMode = 1;   // 1 pictures inline (code 300 written), 2 none, 3 slide show
  int textColor = 0;   // used for colour values that cannot be read
  // Where the text came from. Key markers type keys into the foreground
  // program and links may open local files: only a text the user typed or
  // a local file the user chose may carry them (MayDriveDesktop); in any
  // other text they are shown as text, and links that are no web or mail
  // address are dropped.
  TextOrigin origin = TextOrigin::typed;
  std::function<int(int rgb)> colourIndexFor;                 // font slot of a colour
  std::function<int(const std::string& name)> imageIndexFor;  // picture of a name; 0 for "none"
  CodeMapper mapCode;                                         // characters of HTML entities
  std::function<void(const std::string&)> log;                // "URL[%d]=%s"
  // Puts the positions [from, to) of one line in display order (right-to-
  // left runs reversed, joined letters shaped, runs that shape together in
  // one position) and gives the line's new end; none keeps them as read.
  std::function<int(TickerTextRecord& text, int from, int to)> orderLine;
};

// The divider markup for the settings: the divider text, coloured when it
// has its own colour, or its picture with the text's leading and trailing
// blanks around it. Cut at kDividerMarkupMax bytes.
std::string DividerMarkup(const std::string& dividerText, int dividerColor, bool dividerImage);
// Rebuilds TextAssembly.dividerMarkup from the settings.
void FormatDivider();

// The text with the divider markup before every line but the first; an
// HTML document (from its first marker line on) is left as it is.
std::string InsertDividers(std::string_view text, std::string_view dividerMarkup);

// Whether a line holds an HTML marker ("<!DOCTYPE HTML", "<html", ...).
bool IsHtmlMarkerLine(std::string_view line);

// The text contains the keyword as written, in all lower or in all upper
// case (mixed spellings do not match).
bool MatchKeyword(std::string_view text, std::string_view keyword);

// State of the HTML filter, carried from line to line of one assembly.
struct HtmlFilterState {
  bool comment = false, style = false, script = false;
};
// Filters one line of an HTML document: comments, style and script
// contents go, entities become characters (as character codes; a "<" as
// kTextLessThan, text that starts no tag), tags stay
// for the assembly; with the divider on, a line with "<br>" gets the
// divider appended.
std::string FilterHtmlLine(std::string_view line, HtmlFilterState& state, const AssemblyContext& context);

// The 1-based link number of an address, added when new ("URL[%d]=%s" is
// logged); 0 when the table is full.
int LinkIndexFor(const std::string& url, LinkTableRecord& links, const AssemblyContext& context);

// Fills text from the content of "currenttext": lead-in blanks, then every
// line with its markup, then code 0. Clears the link table first. Returns
// the number of positions written (the final 0 not counted).
int AssembleText(std::string_view currentText, const AssemblyContext& context, TickerTextRecord& text,
                 LinkTableRecord& links);

// Starts "messages.txt" anew with the date line (program start).
void StartShownTextLog(const std::string& folder);
// Appends the text (without its lead-in) to "messages.txt" in folder.
void LogShownText(const std::string& folder, const TickerTextRecord& text);
