// TickerSettings: everything the user can set, in one global record.
// Main thread only: the settings window edits it in place, the settings file
// loads and saves it, every ticker piece reads it directly. The frame clock
// never reads it; the line hands the frame clock its own copy of what a
// frame needs while scrolling is suspended.
#pragma once

#include <string>

// Texts hold at most this many characters: the width of a settings table
// cell. Longer texts are cut where they are stored.
constexpr int kSettingsTextMax = 250;

// Values of the quick-style placement (ApplyQuickStyle).
enum class QuickPlacement { docked, screenBottom };

// Text source modes (messageMode).
enum MessageMode : int {
  kModeDirectInput = 0,
  kModeFile = 1,
  kModeFeeds = 2,
  kModeWebfile = 3,
  kModePresentation = 4,
  kModeNetwork = 5,
};

struct TickerSettingsRecord {
  // Font and colours. Colours are 0xRRGGBB; -1 means "no colour of its own".
  std::string fontSpec = "Arial,points=24,bold";
  int antialias = 1;
  int textColor = 0x00FF00;
  int textColor2 = 0x00FF00;
  int backgroundColor = 0x000000;
  int backgroundColor2 = 0x000000;
  int extraColor1 = 0x00FF00;
  int extraColor2 = 0xFF0000;

  // Outline and shadow of the glyphs.
  int outlineWidth = 0;  // 0..10 pixels
  int outlineColorFixed = 0;
  int outlineDarken = 65;  // -200..200, subtracted from R, G and B
  int outlineColor = 0xFF0000;
  int shadowX = 0;  // -50..50 pixels; both 0: no shadow
  int shadowY = 0;
  int shadowColorFixed = 0;
  int shadowDarken = 0;
  int shadowColor = 0x4040F0;

  // Line geometry and frame.
  int lineX = 0;  // relative to the top-left corner of display displayIndex
  int lineY = 0;
  int lineWidth = 0;     // set to the screen width by SetDefaultSettings
  int glyphHeight = 25;  // written by the glyph renderer
  int yOffset = 2;
  int frameWidth = 0;
  int frameColor = 0x000000;
  int frameStyle = 0;  // 0 full frame, 1 top, 2 bottom, 3 top and bottom
  int displayIndex = 0;
  int fixTop = 0;
  int fixBottom = 0;

  // Scrolling and frame pacing.
  int speed = 3;  // 0 still, 1 half a pixel per frame, n >= 2: n - 1 pixels
  int gdiMode = 1;  // DefaultGdiMode()
  int syncLine = -1;  // -1: the frame clock chooses
  int dontStopMouse = 1;
  int ignoreMouse = 0;

  // Window behaviour and desktop.
  int alwaysOnTop = 1;
  int fullScreen = 0;
  int resizeDesktop = 1;
  int overScreensaver = 0;
  int stayOnDesktop = 0;
  int hideRunMinutes = 0;
  int hidePauseMinutes = 0;
  int hideStartHour = 0;
  int hideStartMinute = 0;

  // Program start and end.
  int autostart = 0;
  int startDelay = 0;  // seconds, 0..120
  int windowOnStart = 1;
  int start2ndLine = 0;
  std::string startFile;
  int closeAction = 0;  // 0 ask, 1 close the window, 2 quit
  int dontLog = 0;
  int checkForUpdates = 0;
  int language = 0;  // 0 English, 1 German

  // Divider, logo, pictures and slide show.
  int dividerOn = 0;
  std::string dividerText = "   +++   ";
  int dividerColor = -1;
  int dividerImage = 0;
  std::string dividerImageFile;
  int dividerImageSize = 100;
  int logoMode = 0;  // 0 none, 1 left, 2 right
  std::string logoFile;
  int imageMode = 1;  // 1 inline, 2 no pictures, 3 slide-show window
  int imageModeSpare2 = 0;
  int imageModeSpare3 = 0;
  int imageModeSpare4 = 0;
  int slideShow = 0;
  int slideX = 0;  // set to (screen width - 500) / 2 by SetDefaultSettings
  int slideY = 50;
  int slideWidth = 500;
  int slideHeight = 400;
  int bgImageOn = 0;
  std::string bgImageFile;
  int bgImageX = 0;
  int bgImageY = 0;

  // Message sources and feeds.
  int messageMode = kModeDirectInput;
  // A desktop notification about new headlines of the first source.
  int notifyFirstSource = 0;
  int textModeTab = 0;
  int remoteOn = 0;
  std::string remotePath;
  int webfileOn = 0;
  std::string webfileName;
  int showDescription = 1;
  int maxNews = 0;  // 0 no limit
  int showTitle = 1;
  int titleColor = -1;
  int updateFast = 0;
  int updateFastOnce = 0;
  int updateFastSpare = 1;
  int customMessages = 0;
  int hour24 = 0;
  int checkInterval = 60;
  int checkOn = 0;
  int checkColor = 0xFF0000;
  int getQuotes = 0;
  int quotesInterval = 30;
  int quotesColor1 = 0x00FF00;
  int quotesColor2 = 0xFF0000;

  // Network messaging and shared settings.
  int serverMode = 0;
  int clientMode = 0;
  std::string shareFolder = ".";
  std::string tickerName;  // the login name when empty
  int nameAndGroups = 0;
  std::string networkFolder;  // DefaultNetworkFolder() when empty
  int groupFlags = 0;
  int messageExpiry = 0;  // minutes, 1..999
  int receiverMode = 0;

  // Settings window lock.
  int passwordOn = 0;
  std::string password;  // in its transformed form
  int denyHide = 0;

  bool operator==(const TickerSettingsRecord&) const = default;
};

// The one record of the running ticker.
extern TickerSettingsRecord TickerSettings;

// Puts the first-start defaults into `s`: the record's own defaults plus
// those that depend on the machine (line width and slide position from the
// screen width, the ticker name from the login name, the network folder).
// For the second ticker line the settings window does not open at start,
// closing it quits, and the line never registers itself for autostart.
void SetDefaultSettings(TickerSettingsRecord& s, int screenWidth, bool secondInstance = false);

// The drawing method used when the settings file does not choose one:
// 1 draws through the window system's ordinary output, 0 through surfaces
// shown directly.
int DefaultGdiMode();

// Brings every number into the range the ticker can work with (a settings
// file is untrusted: a line 2000000 pixels wide or a negative glyph height
// must not reach the windows and the glyph renderer). Colours keep 24 bits;
// -1 stays where a field allows "no colour".
void KeepSettingsInRange(TickerSettingsRecord& s);

// The network folder used when none is set: a folder in the user's home.
std::string DefaultNetworkFolder();

// Cuts a text to kSettingsTextMax characters (the cell width of the file).
void ClipSettingsText(std::string& text);
