// The export of the image texts as a web page, "presentation.html" in
// AppData, opened with the desktop's opener. Main thread only.
#pragma once

#include <string>

constexpr const char* kPresentationFile = "presentation.html";

// The page: one table row per image text with its picture (thumbnail size,
// referenced relative to the page, by a file address or by its web address)
// and its text (HTML-escaped, as UTF-8).
std::string PresentationHtml();
// The address of a picture as the page in AppData refers to it, or "" when
// it cannot be referred to.
std::string PresentationPictureReference(const std::string& picture);
// Stores the editor's text, writes the page and opens it; false when it
// could not be written.
bool ExportPresentation(const std::string& editorText);
