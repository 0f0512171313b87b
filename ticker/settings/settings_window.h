// The settings window: its frame (geometry, title, status bar, the main tab
// bar, dragging, resizing, closing, minimising) and the dispatch of events
// to the tab shown. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "toolkit/port/geometry.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/views/views.h"

// The main tabs (TickerState.main.settingsTab holds the one shown).
enum SettingsMainTab : int { kTabMessages = 0, kTabSettings = 1, kTabHelp = 2 };

constexpr int kSettingsMinWidth = 740;
constexpr int kSettingsMinHeight = 580;  // after a resize by the user
constexpr int kSettingsSlaveHeight = 500;
constexpr const char* kSettingsVersion = "6.0";
// Pointer travel (pixels) before a press on the empty page drags the window.
constexpr int kDragThreshold = 5;

struct SettingsWindowRecord {
  // The page of the Settings tab: 0..6 first row, 10..16 second row, -1 the
  // slide-show page.
  int settingsPage = 0;
  // The help page shown; empty selects the language's main page.
  std::string helpPage;
  // Outer position and client size; userPlaced once the user moved or
  // resized the window (its place is then kept for later openings).
  int x = 0, y = 0, width = kSettingsMinWidth, height = 0;
  bool placed = false, userPlaced = false;
  // Where the program last put the window's outer corner: the window found
  // elsewhere when it closes was moved by the user (with the window
  // manager's title bar, which tells the program nothing else).
  int shownX = 0, shownY = 0;
  // Where the window was at its last move report (a minimised window's own
  // place may be reported as elsewhere).
  int seenX = 0, seenY = 0;
  // Dragging on the empty page: non-zero while the left button is held,
  // with the page position where the press happened.
  int dragging = 0, dragX = 0, dragY = 0;
  // Pages laid out so far (each rebuild counts).
  int layouts = 0;
  // Set while the window is closed on purpose (its resized code is ignored).
  bool closing = false;
  // Made anew at each opening (fresh event codes), gone while closed.
  std::unique_ptr<kvWindow> window;
  std::unique_ptr<kvGUIScript> page;
};

// Never destroyed: the window outlives nothing of the toolkit's at exit.
extern SettingsWindowRecord& SettingsWindow;

// F5 saves the window's contents under this name in AppData.
constexpr const char* kSettingsImageFile = "screen.bmp";

// Where an opening puts a window the user has not placed.
struct SettingsPlaceInput {
  int screenWidth = 0, screenHeight = 0;
  int maxWindowHeight = 0;   // the maximal window area's height
  int workAreaBottom = 0;    // its bottom edge (screen y)
  bool lineOnPrimary = true;
  int lineY = 0, lineHeight = 0, yOffset = 0;
  bool slaveMode = false;
  // What the window adds around its page: caption, borders, status bar.
  int frameAllowance = 30;
  // A later opening: the page height the window keeps (0: the first
  // opening sizes it). The place is worked out for the height it will have.
  int keptHeight = 0;
};
struct SettingsPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
SettingsPlace PlaceSettingsWindow(const SettingsPlaceInput& in);

// Keeps a window the user placed on the screen when it opens again: wholly
// inside `area` (the work area of the display it is on), beside a docked
// line whose rows [lineTop, lineBottom) it would cover (lineBottom 0: no
// docked line there). Returns the outer corner.
struct SettingsKeepInput {
  int x = 0, y = 0;                    // the outer corner the user left
  int outerWidth = 0, outerHeight = 0;
  kivo::port::Rect area;
  int lineTop = 0, lineBottom = 0;
};
SettingsPlace KeepSettingsWindowOnScreen(const SettingsKeepInput& in);

// "Vabrel", with " (2nd instance)" or " (Main instance)" (German texts when
// german) for a second line or a ticker that starts further lines.
std::string SettingsWindowTitle(bool german, bool secondInstance, bool startsFurtherLines);

// Opens the window, or lays its page out anew, on the current main tab.
// With askPassword and password protection on, the password comes first;
// a wrong answer given up on reopens the line and leaves the window closed.
// In slave mode it opens only in network messaging mode.
void openSettingsWindow(bool askPassword);
// Closes the window when it is open: its page and controls go, and the
// pages' fonts too while no other page is laid out; the heap gives the
// freed memory back. The next opening builds them again.
void closeSettingsWindow();
// The handler for every event code while the window is open.
void settingsEvent(int code);

// The right button on the line or on the slide-show window: closes an open
// settings window and opens it again through the password lock.
void OpenSettingsFromLine();
// Closes and opens the window again when it is open (a new language: its
// title changes too).
void ReopenSettingsWindow();
// F1: the window on the Help & Info tab.
void OpenSettingsHelp();
// F7: the window back to its smallest size, reopened.
void ResetSettingsWindowSize();
// F5: an image of the window's contents as `file`; false when closed.
bool SaveSettingsWindowImage(const char* file);
// Redraws the status bar (the main loop's 200 ms step).
void RedrawSettingsStatusBar();

// Sets a control of the page shown (no events result); nothing when the
// window is closed or the page has no such control. The line's pointer
// handling uses it to keep the page in step when the line is dragged.
void SetSettingsControl(const char* name, int value);
// Whether the page shown is this Settings page.
bool SettingsPageShown(int page);
