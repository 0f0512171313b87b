// The presentation example of the Quick set page: the example image texts,
// their pictures, the slides and the slide background in AppData. Main
// thread only.
#pragma once

// Image texts the user had before the example replaced them are kept
// under this name in AppData.
constexpr const char* kReplacedImageTextsFile = "imagetext.bak";
// The slides of the example among the shipped files.
constexpr const char* kExampleSlides = "dia?.bmp";

// Copies the example presentation (German when german) with its pictures
// and slides into AppData, keeps image texts of the user's that it replaces,
// creates the slide background when there is none and loads the image
// texts.
void InstallPresentationExample(bool german);
