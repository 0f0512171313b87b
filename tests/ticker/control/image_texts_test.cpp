#include <cstdio>
#include <memory>

#include "tests/ticker/content/picture_fixture.h"
#include "ticker/content/custom_messages.h"
#include "ticker/control/image_texts.h"
#include "ticker/control/presentation_export.h"

class ImageTextsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ImageTexts = ImageTextsRecord{};
  }
  void WriteImageTexts(const std::string& text) {
    ASSERT_TRUE(kvfile_writetext(text, dir.file(kImageTextsFile).c_str()));
  }
  std::string File() const { return Read(dir.file(kImageTextsFile)); }
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int i = 0; i < ImageTexts.count; ++i) texts.push_back(ImageTexts.records[size_t(i)].text);
    return texts;
  }
};

TEST_F(ImageTextsTest, RecordsBetweenSeparatorsWithPicturesAndTextRoundTrip) {
  WriteImageTexts(
      "<img src=\"eximg_car.jpg\">\r\n"
      "   A car\r\n"
      "on two lines\r\n"
      "<p>\r\n"
      "\r\n"
      "<img src=pics/b.gif>\n"
      "Second\n"
      "\n"
      "after a blank line\n"
      "<p>\n"
      "Third, without a picture\n");
  LoadImageTexts();
  ASSERT_EQ(ImageTexts.count, 3);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A car\non two lines", "Second\n \nafter a blank line",
                                                "Third, without a picture"}));
  EXPECT_EQ(ImageTexts.records[0].picture, "eximg_car.jpg");
  EXPECT_EQ(ImageTexts.records[1].picture, "pics/b.gif");
  EXPECT_EQ(ImageTexts.records[2].picture, "none");  // a record without a picture
  EXPECT_GT(ImageTexts.records[0].imageIndex, 0);
  EXPECT_EQ(ImageTexts.records[2].imageIndex, 0);
  EXPECT_EQ(Entry(ImageTexts.records[1].imageIndex).name, "pics/b.gif");
  EXPECT_NE(Log().find("BildanzeigeTexte=3"), std::string::npos);

  ASSERT_TRUE(SaveImageTexts(-1, -1));
  EXPECT_EQ(File(),
            "<img src=\"eximg_car.jpg\">\nA car\non two lines\n"
            "<p>\n\n<img src=\"pics/b.gif\">\nSecond\n \nafter a blank line\n"
            "<p>\n\n<img src=\"none\">\nThird, without a picture\n");
  const std::vector<std::string> before = Texts();
  const int firstIndex = ImageTexts.records[0].imageIndex;
  LoadImageTexts();
  EXPECT_EQ(Texts(), before);
  EXPECT_EQ(ImageTexts.records[0].imageIndex, firstIndex);  // the same picture entry
  EXPECT_EQ(ImageTexts.records[2].picture, "none");
}

TEST_F(ImageTextsTest, MissingFileEmptyFileAndOverlongLines) {
  LoadImageTexts();
  EXPECT_EQ(ImageTexts.count, 0);
  EXPECT_NE(Log().find("no imagetext"), std::string::npos);
  // Typing into an empty table makes its first record.
  UpdateImageTexts("typed");
  LoadImageTexts();
  ASSERT_EQ(ImageTexts.count, 1);
  EXPECT_EQ(ImageTexts.records[0].text, "typed");

  std::string overlong(kImageTextLineMax + 5, 'x');
  overlong.append(1, '\n');
  WriteImageTexts(overlong);
  LoadImageTexts();
  ASSERT_EQ(ImageTexts.count, 1);
  std::string cut(kImageTextLineMax, 'x');
  cut.append("\nxxxxx");
  EXPECT_EQ(ImageTexts.records[0].text, cut);
}

TEST_F(ImageTextsTest, EditingOperationsMoveAddAndDeleteRecords) {
  WriteImageTexts("<img src=\"a.jpg\">\nA\n<p>\n\n<img src=\"b.jpg\">\nB\n<p>\n\n<img src=\"c.jpg\">\nC\n");
  LoadImageTexts();
  ImageTexts.current = 0;
  EXPECT_FALSE(PreviousImageText("A1"));  // at the first record
  EXPECT_TRUE(NextImageText("A2"));       // the editor text is kept
  EXPECT_EQ(ImageTexts.records[0].text, "A2");
  EXPECT_EQ(ImageTexts.current, 1);

  EXPECT_TRUE(MoveImageTextToFront("B"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"B", "A2", "C"}));
  EXPECT_EQ(ImageTexts.current, 0);
  EXPECT_FALSE(MoveImageTextToFront("B"));
  EXPECT_TRUE(MoveImageTextToBack("B"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A2", "B", "C"}));
  EXPECT_EQ(ImageTexts.records[1].picture, "b.jpg");

  // Adding after the last record appends an empty one and moves to it.
  ImageTexts.current = 2;
  EXPECT_FALSE(NextImageText("C"));
  EXPECT_TRUE(AddImageText("C"));
  ASSERT_EQ(ImageTexts.count, 4);
  EXPECT_EQ(ImageTexts.current, 3);
  EXPECT_EQ(ImageTexts.records[3].picture, "none");
  EXPECT_EQ(ImageTexts.records[3].text, "");
  // Deleting the last record moves back by one.
  EXPECT_TRUE(DeleteImageText(""));
  EXPECT_EQ(ImageTexts.count, 3);
  EXPECT_EQ(ImageTexts.current, 2);
  // Deleting in the middle keeps the place.
  ImageTexts.current = 1;
  EXPECT_TRUE(DeleteImageText("B"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A2", "C"}));
  EXPECT_EQ(ImageTexts.current, 1);
}

TEST_F(ImageTextsTest, PicturesAreChosenOnlyWhenTheLoaderCanShowThem) {
  WriteImageTexts("<img src=none>\nA\n");
  LoadImageTexts();
  ASSERT_TRUE(WritePicture(dir.file("shown.png"), 40, 20, 0x00FF00));
  EXPECT_FALSE(ChooseImageTextPicture("A", dir.file("notes.txt"), PictureOrigin::dropped));
  EXPECT_FALSE(ChooseImageTextPicture("A", dir.file("missing.jpg"), PictureOrigin::fileDialog));
  EXPECT_EQ(ImageTexts.records[0].picture, "none");
  EXPECT_TRUE(ChooseImageTextPicture("A!", dir.file("shown.png"), PictureOrigin::dropped));
  EXPECT_NE(Log().find("dropped: " + dir.file("shown.png")), std::string::npos);
  const ImageTextRecord& r = ImageTexts.records[0];
  EXPECT_EQ(r.picture, dir.file("shown.png"));
  EXPECT_EQ(r.text, "A!");
  EXPECT_TRUE(Entry(r.imageIndex).loaded);
  EXPECT_NE(File().find("<img src=\"" + dir.file("shown.png") + "\">"), std::string::npos);
  // An address from the clipboard is taken without looking for a file.
  EXPECT_TRUE(ChooseImageTextPicture("A!", "http://127.0.0.1:1/x.JPG", PictureOrigin::clipboard));
}

TEST_F(ImageTextsTest, ExportIsValidHtmlWithEveryRecordEscaped) {
  ASSERT_TRUE(kvmkdir(dir.file("My Pictures").c_str()));
  const std::string spaced = dir.file("My Pictures/a.bmp");
  ASSERT_TRUE(WritePicture(spaced, 760, 280, 0x00FF00));
  ASSERT_TRUE(WritePicture(dir.file("near.bmp"), 100, 400, 0x00FF00));
  WriteImageTexts("<img src=\"" + spaced + "\">\n<color=ff0000>Red & \"quoted\"</color>\n<p>\n\n" +
                  "<img src=\"near.bmp\">\nZweite Gr\xC3\xBC\xC3\x9F" "e, caf\xE9\n<p>\n\n" +
                  "<img src=\"javascript:alert(1).jpg\">\nno picture\n<p>\n\n<img src=\"missing.gif\">\nlast\n");
  LoadImageTexts();
  LoadAll();
  const std::string page = PresentationHtml();
  EXPECT_NE(page.find("<img src=\"file://" + dir.path() + "/My%20Pictures/a.bmp\" alt=\"\" width=\"380\" height=\"140\">"),
            std::string::npos);
  EXPECT_NE(page.find("<img src=\"near.bmp\" alt=\"\" width=\"35\" height=\"140\">"), std::string::npos);
  EXPECT_NE(page.find("&lt;color=ff0000&gt;Red &amp; &quot;quoted&quot;&lt;/color&gt;"), std::string::npos);
  EXPECT_NE(page.find("Gr\xC3\xBC\xC3\x9F" "e, caf\xC3\xA9"), std::string::npos);  // UTF-8 throughout
  EXPECT_EQ(page.find("javascript"), std::string::npos);
  EXPECT_EQ(PresentationPictureReference("javascript:alert(1).jpg"), "");
  EXPECT_EQ(PresentationPictureReference("https://host/a b.jpg?x=1&y=2"), "https://host/a b.jpg?x=1&amp;y=2");
  EXPECT_EQ(Count(page, "<pre>"), 4);
  EXPECT_EQ(Count(page, "<img "), 2);

  ASSERT_TRUE(kvfile_writetext(page, dir.file("page.html").c_str()));
  const std::string command = "xmllint --html --noout " + dir.file("page.html") + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> run(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(run);
  std::string complaints;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, run.get())) complaints += buffer;
  EXPECT_EQ(pclose(run.release()), 0) << complaints;
  EXPECT_EQ(complaints, "");
}

TEST_F(ImageTextsTest, MessagesFileStartsWithTheHelpTextOfTheLanguage) {
  TickerSettings.language = 1;
  CreateDefaultMessages();
  const std::string german = Read(dir.file(kCustomMessagesFile));
  EXPECT_EQ(german, DefaultMessagesText(1));
  EXPECT_NE(german.find("gew\xC3\xBCnschten"), std::string::npos);
  EXPECT_NE(german.find("<img src=\"eximg_symbol3.gif\">"), std::string::npos);
  // An existing file is the user's.
  ASSERT_TRUE(kvfile_writetext("mine\n", dir.file(kCustomMessagesFile).c_str()));
  TickerSettings.language = 0;
  CreateDefaultMessages();
  EXPECT_EQ(Read(dir.file(kCustomMessagesFile)), "mine\n");
  EXPECT_NE(DefaultMessagesText(0).find("Date and time: <month>/<day>/<year> <time12_s>"), std::string::npos);
}
