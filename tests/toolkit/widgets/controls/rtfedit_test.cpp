// kvRTFEdit: text files in UTF-16, UTF-8 and 8 bits in and out, the font
// by face and size, typing beyond ASCII, and an editor on a scrolled page.
#include <fstream>

#include "toolkit/core/environment/environment.h"
#include "toolkit/core/font/font.h"
#include "toolkit/widgets/controls/rtfedit.h"
#include "toolkit/widgets/page_fixture.h"

namespace {

using kivo::port::Key;

class RTFEditTest : public kivo::test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    open(500, 400);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string read(const std::string& path) {
    std::string bytes;
    kvfile_read(bytes, path.c_str());
    return bytes;
  }
  kivo::test::TempDir dir;
};

TEST_F(RTFEditTest, FilesLoadFromUtf16Utf8AndEightBitText) {
  kvRTFEdit e;
  ASSERT_TRUE(e.create("x=10,y=10,xs=300,ys=150"));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string expected = "Gr\xFC\xDF" "e \x80\nzwei ?";  // ✓ has no code
  for (const Case& c : {Case{"utf-16", std::string("\xFF\xFE", 2) +
                                           std::string("G\0r\0\xFC\0\xDF\0e\0 \0\xAC\x20\r\0\n\0z\0w\0e\0i\0 \0\x13\x27", 30)},
                        Case{"utf-8 with mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\nzwei \xE2\x9C\x93"},
                        Case{"utf-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\nzwei \xE2\x9C\x93"},
                        Case{"8-bit", "Gr\xFC\xDF" "e \x80\r\nzwei ?"}}) {
    e.clearText();
    ASSERT_TRUE(e.loadFile(write("in.txt", c.bytes).c_str())) << c.what;
    EXPECT_EQ(e.getText(), expected) << c.what;
  }
  // Nothing to load leaves the text as it is.
  EXPECT_FALSE(e.loadFile(dir.file("missing.txt").c_str()));
  EXPECT_FALSE(e.loadFile(write("empty.txt", "").c_str()));
  EXPECT_EQ(e.getText(), expected);
}

TEST_F(RTFEditTest, SavingWritesEightBitOrUtf16WithItsMark) {
  kvRTFEdit e;
  ASSERT_TRUE(e.create("x=10,y=10,xs=300,ys=150"));
  e.setText("\xE4\x80\nb");
  const std::string eight = dir.file("8.txt"), wide = dir.file("16.txt");
  ASSERT_TRUE(e.saveFile(eight.c_str()));
  ASSERT_TRUE(e.saveFileUnicode(wide.c_str()));
  EXPECT_EQ(read(eight), "\xE4\x80\nb");
  EXPECT_EQ(read(wide), std::string("\xFF\xFE\xE4\0\xAC\x20\n\0b\0", 10));
  e.clearText();
  ASSERT_TRUE(e.loadFile(wide.c_str()));
  EXPECT_EQ(e.getText(), "\xE4\x80\nb");
}

TEST_F(RTFEditTest, TheFontIsADesktopFaceAndTypingGoesIntoTheCodePage) {
  kvRTFEdit e;
  ASSERT_TRUE(e.create("x=10,y=10,xs=300,ys=150,wordbreak"));
  const kvfont* f = kvfont_record(e.font);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->name, "system font Arial 10");
  EXPECT_TRUE(e.setFont("Courier New", 10));
  EXPECT_EQ(kvfont_record(e.font)->name, "system font Courier New 10");
  EXPECT_FALSE(e.setFont("", 10));
  e.focus();
  ctl().type(U'\u00FC');  // ü
  ctl().type(U'\u20AC');  // €
  ctl().type(U'\u2713');  // ✓: no code, not typed
  settle();
  EXPECT_EQ(e.getText(), "\xFC\x80");
  EXPECT_EQ(fired(e.codes[14]), 2);
  e.appendText("%d!", 42);
  EXPECT_EQ(e.getText(), "\xFC\x80" "42!");
  e.dropFocus();
  type("x");
  EXPECT_EQ(e.getText(), "\xFC\x80" "42!");
}

TEST_F(RTFEditTest, AnEditorOnAScrolledPageMovesWithIt) {
  // The window's page is twice as high as the window; the editor sits low on it.
  win().close();
  open(400, 300, ",cys=600");
  kvRTFEdit e;
  ASSERT_TRUE(e.create("x=10,y=400,xs=300,ys=100,noborder"));
  e.setFont(-1);
  e.setText("first\nsecond");
  win().standardView().scrollTo(300);
  // Page row 400 is now at window row 100.
  click(e.x + 3 + 2 * 6 + 1, 100 + 3 + 13 + 6);
  EXPECT_TRUE(e.hasFocus());
  EXPECT_EQ(e.cursor(), (kvTextPos{1, 2}));
}

}  // namespace
