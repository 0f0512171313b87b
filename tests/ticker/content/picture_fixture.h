// Pictures for the picture-table and slide-show tests: the ticker's folders
// in a temporary folder, an empty picture table, pictures written on demand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "ticker/content/image_loader.h"
#include "ticker/core/image_table.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/imagefile/imagefile.h"

class PictureTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResolveFolders(ParseTickerOptions({"-AppDir=" + dir.path(), "-FontDir=" + dir.path()}));
    TickerSettings = TickerSettingsRecord{};
    SetDefaultSettings(TickerSettings, 1920);
    TickerSettings.glyphHeight = 30;
    TickerSettings.gdiMode = 1;
    TickerState.line.scrollSuspended = false;
    ImageTable.clear();
    ImageLoader = ImageLoaderRecord{};
  }
  void TearDown() override {
    CancelPictureFetches();
    ImageTable.clear();
    HeadlessTest::TearDown();
  }

  // A w x h picture in `colour` (the format by the extension) at `path`,
  // with its top-left pixel black.
  static bool WritePicture(const std::string& path, int w, int h, int colour) {
    kvImage p("truecolor,xs=%d,ys=%d,nostdout", w, h);
    p.clear(colour);
    p.setpixel(0, 0, 0);
    return kvpxmap_savetofile(&p, "%s", path.c_str());
  }
  // Loads the pictures and waits for those fetched from the web.
  static void LoadAll(bool reloadDivider = false) {
    LoadImages(reloadDivider);
    FinishPictureFetches(true);
  }
  static std::string Read(const std::string& path) {
    std::string text;
    kvfile_read(text, path.c_str());
    return text;
  }
  std::string Log() const { return Read(dir.file("vabrel.log")); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  static const ImageEntry& Entry(int index) { return *ImageTable[size_t(index)]; }

  kivo::test::TempDir dir;
};
