// chooseFile with the toolkit's own dialog: picking a file in a folder,
// filters, typed names, folders, the overwrite question, missing files,
// default extensions and cancelling.
#include <filesystem>
#include <fstream>

#include "toolkit/core/services/services.h"
#include "toolkit/widgets/dialogs/filechooser.h"
#include "toolkit/widgets/dialog_fixture.h"

namespace {

using kivo::port::Key;
using kivo::test::Script;

class FileChooserTest : public kivo::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open();
    for (const char* f : {"b.txt", "a.TXT", "c.bmp", "noext"}) std::ofstream(dir.file(f)) << "x";
    std::filesystem::create_directory(dir.file("sub"));
    std::ofstream(dir.file("sub/inner.txt")) << "x";
  }
  // Client y of list row r in the dialog.
  static int row(int r) { return 36 + 4 + r * 13 + 6; }
  void double_click_row(int r) {
    click_in_dialog(60, row(r));
    click_in_dialog(60, row(r));
  }
  void type_name(const std::string& s) {
    for (char c : s) ctl().type(uint32_t(c));
    ctl().tap(Key::Enter);
  }
  kivo::test::TempDir dir;
  std::string name = "old";
};

TEST_F(FileChooserTest, ADoubleClickPicksAFileOfTheFilterFoldersComeFirst) {
  ASSERT_FALSE(kvfiledialog_available());
  kivo::port::headless::WindowInfo seen;
  Script s;
  s.then(20, [&] {
    seen = dialog();
    double_click_row(2);  // sub/, a.TXT, b.txt
  });
  ASSERT_TRUE(chooseFile(name, "open,dir=%s,filter=*.txt|Text files,filter=*.*|All files", dir.path().c_str()));
  EXPECT_EQ(name, dir.file("b.txt"));
  EXPECT_EQ(seen.title, "Open file...");
}

TEST_F(FileChooserTest, SavingOverAFileAsksFirst) {
  const std::string target = dir.file("b.txt");
  int questions = 0;
  Script s;
  s.then(20, [&] { type_name("b.txt"); })
      .then(20, [&] {
        questions += dialog().title == " ";
        ctl().tap(Key::Escape);  // no: the dialog stays
      })
      .then(20, [&] { ctl().tap(Key::Enter); })  // the name field still holds the name
      .then(20, [&] {
        questions += dialog().title == " ";
        ctl().tap(Key::Enter);  // yes
      });
  ASSERT_TRUE(chooseFile(name, "save,dir=%s,title=Save the list", dir.path().c_str()));
  EXPECT_EQ(name, target);
  EXPECT_EQ(questions, 2);
  // A new name needs no question; the default extension is added.
  Script fresh;
  fresh.then(20, [&] { type_name("new"); });
  ASSERT_TRUE(chooseFile(name, "save,dir=%s,defaultext=txt", dir.path().c_str()));
  EXPECT_EQ(name, dir.file("new.txt"));
  // "mustnotexist" refuses an existing file.
  Script refused;
  refused.then(20, [&] { type_name("c.bmp"); })
      .then(20, [&] { ctl().tap(Key::Enter); })  // the message
      .then(20, [&] { ctl().tap(Key::Escape); });
  EXPECT_FALSE(chooseFile(name, "save,mustnotexist,dir=%s", dir.path().c_str()));
  EXPECT_EQ(name, "");
}

TEST_F(FileChooserTest, FoldersAreEnteredAndLeftAndMissingFilesAreRefused) {
  Script s;
  // Apart by more than the double-click time.
  s.then(20, [&] { double_click_row(0); })    // into sub/
      .then(600, [&] { double_click_row(0); });  // inner.txt
  ASSERT_TRUE(chooseFile(name, "open,dir=%s,filter=*.txt|Text", dir.path().c_str()));
  EXPECT_EQ(name, dir.file("sub/inner.txt"));
  Script up;
  up.then(20, [&] { click_in_dialog(420, 16); })  // Up
      .then(20, [&] { type_name("noext"); });
  ASSERT_TRUE(chooseFile(name, "open,dir=%s", dir.file("sub").c_str()));
  EXPECT_EQ(name, dir.file("noext"));
  int messages = 0;
  Script missing;
  missing.then(20, [&] { type_name("nothing.txt"); })
      .then(20, [&] {
        messages += dialog().title == "info";
        ctl().tap(Key::Enter);
      })
      .then(20, [&] { click_in_dialog(400, 336); });  // Cancel
  EXPECT_FALSE(chooseFile(name, "open,dir=%s", dir.path().c_str()));
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(name, "");
}

TEST_F(FileChooserTest, ASuggestionAndATypedPatternAndTheWindowsClose) {
  Script s;
  s.then(20, [&] { ctl().tap(Key::Enter); });
  ASSERT_TRUE(chooseFile(name, "open,dir=%s,suggestion=c.bmp", dir.path().c_str()));
  EXPECT_EQ(name, dir.file("c.bmp"));
  // A pattern in the name field filters the list: *.bmp leaves sub/ and c.bmp.
  Script pattern;
  pattern.then(20, [&] { type_name("*.bmp"); }).then(20, [&] { double_click_row(1); });
  ASSERT_TRUE(chooseFile(name, "open,dir=%s", dir.path().c_str()));
  EXPECT_EQ(name, dir.file("c.bmp"));
  Script closed;
  closed.then(20, [&] { ctl().request_close(dialog().id); });
  EXPECT_FALSE(chooseFile(name, "open,dir=%s", dir.path().c_str()));
  EXPECT_EQ(name, "");
}

TEST_F(FileChooserTest, AFolderIsChosenFromTheListByTypingOrAsTheOneShown) {
  std::filesystem::create_directory(dir.file("sub/deeper"));
  std::string folder = dir.path();
  kivo::port::headless::WindowInfo seen;
  int messages = 0;
  Script picked;
  picked.then(20, [&] {
          seen = dialog();
          click_in_dialog(60, row(0));  // sub/ marked, the files not listed
        })
      .then(20, [&] { click_in_dialog(310, 336); });  // Choose
  ASSERT_TRUE(chooseFolder(folder, "Network folder"));
  EXPECT_EQ(folder, dir.file("sub"));
  EXPECT_EQ(seen.title, "Network folder");

  // Opened on sub: a double click enters deeper, Choose takes the folder shown.
  Script entered;
  entered.then(20, [&] { double_click_row(0); }).then(20, [&] { click_in_dialog(310, 336); });
  ASSERT_TRUE(chooseFolder(folder));
  EXPECT_EQ(folder, dir.file("sub/deeper"));

  // A typed name counts from the folder shown; a missing one is refused.
  folder = dir.path();
  Script typed;
  typed.then(20, [&] { type_name("nowhere"); })
      .then(20, [&] {
        messages += dialog().title == "info";
        ctl().tap(Key::Enter);
      })
      .then(20, [&] { ctl().tap(Key::Escape); });
  EXPECT_FALSE(chooseFolder(folder));
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(folder, dir.path());
  Script sub;
  sub.then(20, [&] { type_name("sub"); });
  ASSERT_TRUE(chooseFolder(folder));
  EXPECT_EQ(folder, dir.file("sub"));
}

}  // namespace
