#include <set>

#include "picture_fixture.h"
#include "support/local_servers.h"

namespace {

using kivo::test::http_answer;
using kivo::test::HttpAnswer;

std::string PictureBytes(const std::string& path, int w, int h, int colour) {
  kivo::test::TempDir scratch;
  const std::string file = scratch.file(path.substr(path.rfind('/') + 1));
  kvImage p("truecolor,xs=%d,ys=%d,nostdout", w, h);
  p.clear(colour);
  kvpxmap_savetofile(&p, "%s", file.c_str());
  std::string bytes;
  kvfile_read(bytes, file.c_str());
  return bytes;
}

}  // namespace

class ImageLoaderTest : public PictureTest {};

TEST_F(ImageLoaderTest, LocalAddressedAndRelativePicturesAreScaledToTheGlyphHeight) {
  kivo::test::LocalHttpServer server;
  server.route("/a.png", http_answer("200 OK", PictureBytes("a.png", 60, 20, 0x00FF00)));
  server.route("/news/pics/b.bmp", http_answer("200 OK", PictureBytes("b.bmp", 40, 40, 0x0000FF)));
  ASSERT_TRUE(WritePicture(dir.file("local.png"), 100, 50, 0xFF0000));

  const std::string localText = dir.file("currenttext.txt");
  const std::string feed = server.url("/news/feed.xml?x=1/2");
  const int local = ImageIndexFor("local.png", localText);
  const int addressed = ImageIndexFor(server.url("/a.png"), feed);
  const int relative = ImageIndexFor("pics/b.bmp", feed);
  EXPECT_EQ(ImageIndexFor("local.png", feed), local);  // one entry per name
  EXPECT_EQ(ImageIndexFor("none", feed), 0);
  EXPECT_EQ(std::set<int>({local, addressed, relative}).size(), 3u);

  LoadAll();
  struct Expect {
    int index, w, h;
  };
  for (const Expect& x : {Expect{local, 60, 30}, Expect{addressed, 90, 30}, Expect{relative, 30, 30}}) {
    SCOPED_TRACE(Entry(x.index).name);
    EXPECT_TRUE(Entry(x.index).loaded);
    EXPECT_EQ(Entry(x.index).picture.width(), x.w);
    EXPECT_EQ(Entry(x.index).picture.height(), x.h);
    EXPECT_EQ(Entry(x.index).picture.format, KVPX_SERVER);
    EXPECT_TRUE(kvfile_exists(dir.file(Entry(x.index).cacheFile).c_str()));
  }
  EXPECT_NE(Log().find("try " + server.url("/news/pics/b.bmp")), std::string::npos);
  EXPECT_FALSE(TickerState.line.scrollSuspended);  // left as it was

  // A new glyph height rescales from the cache; the fast method gets
  // directx pictures.
  TickerSettings.glyphHeight = 10;
  TickerSettings.gdiMode = 0;
  LoadAll();
  EXPECT_EQ(Entry(local).picture.width(), 20);
  EXPECT_EQ(Entry(local).picture.height(), 10);
  EXPECT_EQ(Entry(local).picture.format, KVPX_DIRECTX);
  EXPECT_EQ(server.requests("/a.png"), 1);  // loaded once per run
}

TEST_F(ImageLoaderTest, DamagedAndMissingPicturesFailOnceAndAreNotTriedAgain) {
  kivo::test::LocalHttpServer server;
  ASSERT_TRUE(kvfile_writetext("GIF89a this is no picture", dir.file("bad.gif").c_str()));
  const int damaged = ImageIndexFor("bad.gif", dir.file("currenttext.txt"));
  const int missing = ImageIndexFor(server.url("/missing.png"), server.url("/feed.xml"));
  const int nowhere = ImageIndexFor("nowhere.jpg", dir.file("currenttext.txt"));
  LoadAll();
  for (int i : {damaged, missing, nowhere}) {
    EXPECT_TRUE(Entry(i).failed);
    EXPECT_FALSE(Entry(i).loaded);
    EXPECT_EQ(Entry(i).sourceWidth, 0);
  }
  EXPECT_EQ(Count(Log(), "Error, could not load image."), 3);
  LoadAll();
  EXPECT_EQ(Count(Log(), "Error, could not load image."), 3);
  EXPECT_EQ(server.requests("/missing.png"), 1);
}

TEST_F(ImageLoaderTest, AStallingServerHoldsUpNeitherTheLineNorTheOtherPictures) {
  kivo::test::LocalHttpServer server;
  HttpAnswer stalling = http_answer("200 OK", PictureBytes("slow.png", 10, 10, 0x00FF00));
  stalling.delay_ms = 60000;
  server.route("/slow.png", stalling);
  server.route("/quick.png", http_answer("200 OK", PictureBytes("quick.png", 10, 10, 0x00FF00)));
  ASSERT_TRUE(WritePicture(dir.file("local.bmp"), 20, 10, 0x00FF00));
  const int slow = ImageIndexFor(server.url("/slow.png"), dir.file("currenttext.txt"));
  const int local = ImageIndexFor("local.bmp", dir.file("currenttext.txt"));
  TickerState.handOver.reloadRequest = false;
  LoadImages(false);  // returns while the server still holds the answer back
  EXPECT_TRUE(PictureFetchRunning());
  EXPECT_TRUE(Entry(local).loaded);
  EXPECT_FALSE(Entry(slow).loaded || Entry(slow).failed);
  EXPECT_FALSE(TickerState.line.scrollSuspended);
  // A picture registered meanwhile waits for the running batch, and the
  // picture being fetched is not asked for twice.
  const int quick = ImageIndexFor(server.url("/quick.png"), dir.file("currenttext.txt"));
  LoadImages(false);
  FinishPictureFetches(false);
  EXPECT_FALSE(Entry(quick).loaded || Entry(quick).failed);
  EXPECT_EQ(Count(Log(), "Load image: " + server.url("/slow.png")), 1);
  // The ticker ends: the fetch is abandoned at once.
  CancelPictureFetches();
  EXPECT_FALSE(PictureFetchRunning());
  EXPECT_FALSE(Entry(slow).failed);
  server.route("/slow.png", http_answer("200 OK", PictureBytes("slow.png", 10, 10, 0x00FF00)));
  LoadAll();  // a later load fetches it again
  EXPECT_TRUE(Entry(slow).loaded);
  EXPECT_TRUE(Entry(quick).loaded);
}

TEST_F(ImageLoaderTest, TextsFromTheWebCannotShowLocalFiles) {
  ASSERT_TRUE(WritePicture(dir.file("private.png"), 10, 10, 0xFFFFFF));
  const int i = ImageIndexFor(dir.file("private.png"), "http://127.0.0.1:1/feed.xml");
  const int j = ImageIndexFor("private.png", "https://example.invalid/feed.xml");
  LoadAll();
  EXPECT_TRUE(Entry(i).failed);
  EXPECT_TRUE(Entry(j).failed);
}

TEST_F(ImageLoaderTest, BlackOfTransparentPicturesBecomesTheBackground) {
  TickerSettings.backgroundColor = 0x123456;
  ASSERT_TRUE(WritePicture(dir.file("t.png"), 30, 30, 0x808080));
  ASSERT_TRUE(WritePicture(dir.file("o.bmp"), 30, 30, 0x808080));
  const int t = ImageIndexFor("t.png", dir.file("x"));
  const int o = ImageIndexFor("o.bmp", dir.file("x"));
  LoadAll();
  ASSERT_TRUE(Entry(t).loaded && Entry(o).loaded);
  EXPECT_TRUE(Entry(t).possiblyTransparent);
  EXPECT_FALSE(Entry(o).possiblyTransparent);
  EXPECT_EQ(kvpxmap_getpixel(&Entry(t).picture, 0, 0), 0x123456);
  EXPECT_EQ(kvpxmap_getpixel(&Entry(o).picture, 0, 0), 0);
  EXPECT_EQ(kvpxmap_getpixel(&Entry(t).picture, 20, 20), 0x808080);
}

TEST_F(ImageLoaderTest, PresentationPicturesFitTheSlideAndTheDividerKeepsItsSize) {
  ASSERT_TRUE(WritePicture(dir.file("wide.bmp"), 100, 50, 0x00FF00));
  ASSERT_TRUE(WritePicture(dir.file(kDividerPictureName), 17, 9, 0x00FF00));
  const int wide = ImageIndexFor("wide.bmp", dir.file("x"));
  const int divider = ImageIndexFor(kDividerPictureName, "http://127.0.0.1:1/feed.xml");
  TickerSettings.imageMode = 3;
  TickerSettings.slideWidth = 500;
  TickerSettings.slideHeight = 400;
  LoadAll();
  EXPECT_EQ(Entry(wide).picture.width(), 500);
  EXPECT_EQ(Entry(wide).picture.height(), 250);
  EXPECT_EQ(Entry(divider).picture.width(), 17);
  EXPECT_EQ(Entry(divider).picture.height(), 9);
  // A divider rebuilt in another size is loaded again only when asked.
  ASSERT_TRUE(WritePicture(dir.file(kDividerPictureName), 23, 11, 0x00FF00));
  LoadAll();
  EXPECT_EQ(Entry(divider).picture.width(), 17);
  LoadAll(true);
  EXPECT_EQ(Entry(divider).picture.width(), 23);
}

// Tags pointing at a 16384 x 1 picture each took over a megabyte of
// scaled picture apiece, without bound: a picture is now at most a few line
// widths wide, and all scaled pictures share a budget in which the latest
// text comes first.
TEST_F(ImageLoaderTest, ScaledPicturesStayWithinTheirBudget) {
  TickerSettings.lineWidth = 100;                   // at most 400 wide
  ImageLoader.scaledBytesMax = 2ll * 400 * 30 * 4;  // room for two
  for (const char* name : {"a.png", "b.png", "c.png"}) ASSERT_TRUE(WritePicture(dir.file(name), 16384, 1, 0x00FF00));
  auto text = [&](std::initializer_list<const char*> names) {
    StartPictureUse();
    std::vector<int> indices;
    for (const char* name : names) indices.push_back(ImageIndexFor(name, dir.file("x")));
    LoadAll();
    return indices;
  };
  const std::vector<int> abc = text({"a.png", "b.png", "c.png"});
  const int a = abc[0], b = abc[1], c = abc[2];
  const struct {
    std::initializer_list<const char*> text;
    bool a, b, c;
  } steps[] = {
      {{}, true, true, false},        // the third does not fit
      {{"c.png"}, false, true, true}, // the one used longest ago goes
      {{"a.png"}, true, false, true}, // made again from the cache
  };
  for (const auto& step : steps) {
    if (step.text.size() > 0) text(step.text);
    EXPECT_TRUE(Entry(a).loaded && Entry(b).loaded && Entry(c).loaded);
    EXPECT_EQ(PictureReady(&Entry(a)), step.a);
    EXPECT_EQ(PictureReady(&Entry(b)), step.b);
    EXPECT_EQ(PictureReady(&Entry(c)), step.c);
    for (int i : {a, b, c}) {
      if (PictureReady(&Entry(i))) {
        EXPECT_EQ(Entry(i).picture.width(), 400);
      }
    }
  }
  EXPECT_EQ(Count(Log(), "picture c.png (400x30) over the budget"), 1);
  EXPECT_EQ(Count(Log(), "Load image: a.png"), 1) << "read again from imgcache, not from its source";
}

TEST_F(ImageLoaderTest, ThumbnailsAreMadeWhenFirstAskedFor) {
  ASSERT_TRUE(WritePicture(dir.file("big.bmp"), 760, 280, 0x00FF00));
  const int i = ImageIndexFor("big.bmp", dir.file("x"));
  EXPECT_EQ(ImageThumbnail(i), nullptr);
  LoadAll();
  const kvImage* t = ImageThumbnail(i);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 380);
  EXPECT_EQ(t->height(), 140);
  EXPECT_NE(Log().find("Thumbnail[" + std::to_string(i) + "] 380x140"), std::string::npos);
}

TEST(PictureSizes, ThumbnailLineAndSlideSizes) {
  struct Case {
    const char* what;
    int w, h, tw, th;
  };
  for (const Case& c : {Case{"wide", 760, 280, 380, 140}, Case{"tall", 100, 400, 35, 140},
                        Case{"small", 50, 20, 50, 20}, Case{"very wide", 16384, 1, 380, 1}}) {
    int tw, th;
    ThumbnailSize(c.w, c.h, tw, th);
    EXPECT_EQ(tw, c.tw) << c.what;
    EXPECT_EQ(th, c.th) << c.what;
  }
  int w, h;
  struct Line {
    const char* what;
    int w, h, g, lineWidth, sw, sh;
  };
  for (const Line& c : {Line{"in proportion", 100, 50, 30, 0, 60, 30}, Line{"within the line widths", 100, 50, 30, 15, 60, 30},
                        Line{"a strip of one pixel", 16384, 1, 20, 1000, 4000, 20},
                        Line{"a strip without a line width", 16384, 1, 20, 0, 16384, 20}}) {
    LineSize(c.w, c.h, c.g, c.lineWidth, w, h);
    EXPECT_EQ(w, c.sw) << c.what;
    EXPECT_EQ(h, c.sh) << c.what;
  }
  for (const Case& c : {Case{"wide", 100, 50, 500, 250}, Case{"tall", 100, 400, 100, 400},
                        Case{"large", 2000, 1000, 500, 250}, Case{"exact", 500, 400, 500, 400}}) {
    SlideSize(c.w, c.h, 500, 400, w, h);
    EXPECT_EQ(w, c.tw) << c.what;
    EXPECT_EQ(h, c.th) << c.what;
  }
}

TEST(PictureSizes, RelativeNamesResolveAgainstTheSource) {
  struct Case {
    const char* name;
    const char* source;
    const char* address;
  };
  for (const Case& c : {
           Case{"pics/a.gif", "http://host/news/feed.xml", "http://host/news/pics/a.gif"},
           Case{"/img/a.gif", "https://host/news/feed.xml", "https://host/img/a.gif"},
           Case{"//cdn.host/a.gif", "https://host/feed.xml", "http://cdn.host/a.gif"},
           Case{"a.gif", "http://host", "http://host/a.gif"},
           Case{"a.gif", "http://host/feed.php?path=/x/y", "http://host/a.gif"},
           Case{"a.gif", "/home/me/feed.xml", ""},
       }) {
    EXPECT_EQ(PictureAddressFor(c.name, c.source), c.address) << c.name << " in " << c.source;
  }
}
