#include "ticker/settings/presentation_example.h"

#include <string>

#include "ticker/control/image_texts.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/display/slide_show.h"
#include "toolkit/core/environment/environment.h"

namespace {

constexpr const char* kExamplePictures = "eximg*.*";

// Puts the shipped example image texts in place; texts of the user's that
// differ from them are kept, not overwritten.
void CopyExampleImageTexts(bool german) {
  const std::string germanTexts = InDataDir(kShippedImageTextsGerman);
  const std::string source =
      german && kvfile_exists(germanTexts.c_str()) ? germanTexts : InDataDir(kShippedImageTexts);
  const std::string target = InAppData(kImageTextsFile);
  std::string mine, example;
  if (kvfile_read(mine, target.c_str()) && kvfile_read(example, source.c_str()) && mine != example) {
    if (kvfile_copy(target.c_str(), InAppData(kReplacedImageTextsFile).c_str()))
      LogLine("image texts kept as %s", kReplacedImageTextsFile);
  }
  if (!kvfile_copy(source.c_str(), target.c_str())) LogLine("could not copy %s", source.c_str());
}

}  // namespace

void InstallPresentationExample(bool german) {
  kvfile_copyall(InDataDir(kExamplePictures).c_str(), AppData().c_str());
  kvfile_copyall(InDataDir(kExampleSlides).c_str(), AppData().c_str());
  CopyExampleImageTexts(german);
  // A background the user painted stays; a missing one is made in the
  // example's background colour.
  CreateSlideBackground();
  LoadImageTexts();
}
