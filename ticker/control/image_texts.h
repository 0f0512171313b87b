// Image texts: the messages of presentation mode, each a text with one
// picture, kept in "imagetext"; the table in memory and its editing
// operations for the messages tab. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The image texts in AppData, and the example copied there at first start.
constexpr const char* kImageTextsFile = "imagetext";
constexpr const char* kShippedImageTexts = "imagetext.txt";
constexpr const char* kShippedImageTextsGerman = "imagetext_ger.txt";
// Lines are read up to this many characters; a longer line goes on as the
// next line.
constexpr size_t kImageTextLineMax = 9998;
// An "imagetext" file larger than this is read only this far.
constexpr long long kImageTextsFileMax = 16LL << 20;
// The picture file dialog's filter: the formats the picture loader decodes.
constexpr const char* kImageTextPictureFilter =
    "open,filter=*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.webp|images,filter=*.*|*.*";

struct ImageTextRecord {
  std::string text;     // lines joined by "\n"
  std::string picture;  // file path or address, or "none"
  int imageIndex = 0;   // in the ImageTable, 0 for "none"
};

struct ImageTextsRecord {
  std::vector<ImageTextRecord> records;  // records[0 .. count - 1] are in use
  int count = 0;
  int current = 0;  // the record being edited (currentImageText)
};
extern ImageTextsRecord ImageTexts;

// The records of an "imagetext" file: records are separated by lines
// holding "<p>", a line holding "<img src=" names the record's picture
// ("none" when the record names none), every other line is text (an empty
// line one blank, leading blanks of a record's first line dropped). At
// least one record.
std::vector<ImageTextRecord> ParseImageTexts(std::string_view bytes);
// The file text of records, leaving out the record at `deleteAt` and adding
// an empty record (picture "none") after the record at `insertAfter` (-1:
// none); ParseImageTexts reads the records back.
std::string ImageTextsFileText(const std::vector<ImageTextRecord>& records, int insertAfter, int deleteAt);

// Fills the table from "imagetext": records are separated by lines holding
// "<p>", a line holding "<img src=" names the record's picture (registered
// in the picture table), every other line is text. Logs "LoadImageText" and
// "BildanzeigeTexte=%d", or "no imagetext" (count 0) when there is no file.
void LoadImageTexts();
// Writes "imagetext" from the table, leaving out the record at
// `deleteAt` and adding an empty record (picture "none") after the record
// at `insertAfter` (-1: none).
bool SaveImageTexts(int insertAfter, int deleteAt);
// Exchanges two records completely.
void SwapImageTexts(int a, int b);
// The picture of the current record (registered in the picture table).
void SetImageTextPicture(const std::string& picture);
// The picture name of an image-text line ("<img src=\"x.jpg\">" gives x.jpg).
std::string ImageTextPictureOf(const std::string& line);

// ---- Editing operations of the messages tab ----
// Each first stores the editor's text into the current record. Those that
// return bool return true when the page is to be rebuilt; every change of
// the records restarts the content cycle so that the line shows it at once.
void StoreImageTextEditor(const std::string& editorText);
bool NextImageText(const std::string& editorText);
bool PreviousImageText(const std::string& editorText);
bool AddImageText(const std::string& editorText);
bool DeleteImageText(const std::string& editorText);
bool MoveImageTextToFront(const std::string& editorText);
bool MoveImageTextToBack(const std::string& editorText);
void UpdateImageTexts(const std::string& editorText);

// "Edit background": stores the editor's text, creates the presentation's
// background picture when missing, opens it with the desktop's opener and
// ends the ticker (it reads the picture again at its next start).
[[noreturn]] void EditPresentationBackground(const std::string& editorText);

// Where a new picture for the current record comes from.
enum class PictureOrigin { fileDialog, clipboard, dropped };
// Sets a picture file or address for the current record: only names of
// pictures the loader decodes (".bmp", ".gif", ".jpg", ".jpeg", ".png",
// ".webp"); a chosen or dropped file must exist. Saves, loads the picture
// and restarts the cycle; false when the name was refused.
bool ChooseImageTextPicture(const std::string& editorText, const std::string& picture, PictureOrigin origin);
// True for a name the picture loader decodes, by its extension.
bool IsPictureName(const std::string& name);
