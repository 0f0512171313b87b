// Feed conversion: the "currenttext" each fixture feed gives, the files of
// a conversion, show only once, and entity decoding.
#include <filesystem>

#include "support/test_support.h"
#include "tests/ticker/content/content_test_support.h"
#include "ticker/content/entities.h"
#include "ticker/content/feed_convert.h"
#include "toolkit/core/environment/environment.h"

namespace {

using content_test::FreshCodeTable;
using content_test::Slurp;

class FeedConvert : public kivo::test::HeadlessTest {
 protected:
  ConvertContext Context(const std::string& source = "https://news.example.org/feed.xml") {
    ConvertContext c;
    c.source = source;
    c.mapCode = codes.Mapper();
    c.log = [this](const std::string& line) { log.push_back(line); };
    return c;
  }
  ConvertResult ConvertFixture(const std::string& name, const ConvertContext& context) {
    FeedConversionRecord state;
    return ConvertText(Slurp(kivo::test::source_path("tests/fixtures/feeds/" + name)), context, state);
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  FreshCodeTable codes;
  std::vector<std::string> log;
};

TEST_F(FeedConvert, EachFixtureGivesItsText) {
  const struct {
    const char* fixture;
    const char* source;
    std::string text;  // "currenttext" with its codes shown as the characters they stand for
    std::string feedTitle;
    int entries;
  } cases[] = {
      {"rss2_three_items.xml", "https://news.example.org/rss",
       "Example News: <a href=\"https://news.example.org/a?x=1&y=2\">First headline: Line one line two line three</a>\n"
       "<a href=\"https://news.example.org/b\">Café & Grüße €5: Same \"quotes\" – and dash</a>\n"
       "<a href=\"https://news.example.org/c\">Third headline</a>\n",
       "Example News", 3},
      {"atom_several_links.xml", "https://atom.example.org/feed.atom",
       "Atom Example: <a href=\"https://atom.example.org/1\">Replies first, then the page: Summary of one</a>\n"
       "<a href=\"https://atom.example.org/2\"><b>Bold</b> in a title: Para graph</a>\n"
       "<a href=\"https://atom.example.org/3.mp3\">Only an enclosure link</a>\n",
       "Atom Example", 3},
      {"rss_iso8859_1.xml", "https://zeitung.example.de/rss",
       "Zeitung für alle: <a href=\"https://zeitung.example.de/1\">Preis: 5 € für “Kaffee”</a>\n", "Zeitung für alle", 1},
      {"rss_iso8859_15.xml", "https://latin9.example.org/rss",
       "Latin-9: <a href=\"https://latin9.example.org/1\">Euro € and œ</a>\n", "Latin-9", 1},
      {"rss_koi8r.xml", "https://koi8.example.org/rss", "Новости: <a href=\"https://koi8.example.org/1\">Привет</a>\n",
       "Новости", 1},
      {"rss_bom_blanks.xml", "https://bom.example.org/rss",
       "BOM and blanks: <a href=\"https://bom.example.org/1\">Grüße</a>\n", "BOM and blanks", 1},
      {"rss_utf16be.xml", "https://u16.example.org/rss", "Sixteen: <a href=\"https://u16.example.org/1\">Grüße</a>\n",
       "Sixteen", 1},
      {"rss_cdata_html.xml", "https://blog.example.org/rss",
       "Blog [beta]: <a href=\"https://blog.example.org/launch\">Video: the launch [live]: The rocket rose at dawn. "
       "E = mc² & more</a>\n"
       "<a href=\"https://blog.example.org/empty\">Empty self-closing description</a>\n",
       "Blog [beta]", 2},
      {"rdf_rss1.xml", "https://rdf.example.org/rss",
       "RDF Site: <a href=\"https://rdf.example.org/one\">One: First of two</a>\n"
       "<a href=\"https://rdf.example.org/two\">Two</a>\n",
       "RDF Site", 2},
      {"rss_escaped_twice.xml", "https://esc.example.org/rss",
       "Escapes: <a href=\"https://esc.example.org/story?id=7&sect;ion=eu\"><b>Breaking</b> news, Tom & Jerry; part 2: "
       "Q&A: what; and done</a>\n",
       "Escapes", 1},
      {"rss_links_various.xml", "https://links.example.org/feeds/all.xml",
       "Links: <a href=\"https://links.example.org/guid/1\">Guid only</a>\n"
       "Guid that is no link\n"
       "<a href=\"https://links.example.org/news/3\">Absolute path</a>\n"
       "<a href=\"https://links.example.org/feeds/4.html\">Relative</a>\n"
       "Script\n"
       "Local file\n"
       "<a href=\"https://links.example.org/a%22b%20c\">Quote inside</a>\n",
       "Links", 7},
      {"rss_prefixed.xml", "https://prefixed.example.org/rss",
       "Prefixed RSS: <a href=\"https://prefixed.example.org/1\">First: Text</a>\n"
       "<a href=\"https://prefixed.example.org/2\">Dublin Core title</a>\n",
       "Prefixed RSS", 2},
      {"rdf_prefixed.xml", "https://rdfp.example.org/rss",
       "Prefixed RDF: <a href=\"https://rdfp.example.org/a\">Only dc</a>\n", "Prefixed RDF", 1},
      {"atom03_escaped.xml", "https://atom03.example.org/atom",
       "Atom 0.3 & escaped: <a href=\"https://atom03.example.org/1\">Escaped title: Summary & more</a>\n", "Atom 0.3 & escaped", 1},
      {"html_page.html", "https://page.example.org/", Slurp(kivo::test::source_path("tests/fixtures/feeds/html_page.html")),
       "", 0},
      {"text_utf16le.txt", "/home/user/notes.txt", "Grüße 😀\r\nzweite Zeile\r\n", "", 0},
      {"text_latin1.txt", "/home/user/latin1.txt", "Plain Latin-1 text: Grüße, Straße, 5 €\n", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    ConvertResult r = ConvertFixture(c.fixture, Context(c.source));
    EXPECT_EQ(r.outcome, c.entries > 0 ? ConvertOutcome::kFeed : ConvertOutcome::kText);
    EXPECT_EQ(codes.Readable(r.currentText), c.text);
    EXPECT_EQ(r.feedTitle, c.feedTitle);
    EXPECT_EQ(r.entries, c.entries);
  }
}

TEST_F(FeedConvert, SettingsShapeTheText) {
  const struct {
    const char* name;
    FeedConvertOptions options;
    std::string text;
  } cases[] = {
      {"two of three", {.maxNews = 2},
       "Example News: <a href=\"https://news.example.org/a?x=1&y=2\">First headline: Line one line two line three</a>\n"
       "<a href=\"https://news.example.org/b\">Café & Grüße €5: Same \"quotes\" – and dash</a>\n"},
      {"coloured title, no descriptions", {.showDescription = false, .titleColor = 0xFF8000, .maxNews = 1},
       "<color=0xFF8000>Example News:</color> <a href=\"https://news.example.org/a?x=1&y=2\">First headline</a>\n"},
      {"no title", {.showTitle = false, .showDescription = false, .maxNews = 1},
       "<a href=\"https://news.example.org/a?x=1&y=2\">First headline</a>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConvertContext context = Context();
    context.options = c.options;
    ConvertResult r = ConvertFixture("rss2_three_items.xml", context);
    EXPECT_EQ(codes.Readable(r.currentText), c.text);
    EXPECT_EQ(r.entries, 3) << "every item is still read into the item files";
  }
}

TEST_F(FeedConvert, WritesEveryFileOfTheConversionBesideTheDownload) {
  kivo::test::TempDir dir;
  std::filesystem::copy_file(kivo::test::source_path("tests/fixtures/feeds/rss_links_various.xml"), dir.file("rss4"));
  kvfile_writetext("left over", dir.file(kColourFile).c_str());
  ConvertResult r = ConvertDownloadIn(dir.path(), Context("https://links.example.org/feeds/all.xml"), FeedConversion);
  EXPECT_EQ(r.outcome, ConvertOutcome::kFeed);
  EXPECT_EQ(Slurp(dir.file(kConvertedTextFile)), r.currentText);
  EXPECT_EQ(Slurp(dir.file(kTitlesFile)),
            "Guid only\nGuid that is no link\nAbsolute path\nRelative\nScript\nLocal file\nQuote inside\n");
  EXPECT_EQ(Slurp(dir.file(kLinksFile)),
            "https://links.example.org/guid/1\n\n/news/3\n4.html\njavascript:alert(1)\nfile:///etc/passwd\n"
            "https://links.example.org/a\"b c\n");
  EXPECT_EQ(Slurp(dir.file(kDescriptionsFile)), "\n\n\n\n\n\n\n");
  EXPECT_EQ(std::count(r.items.begin(), r.items.end(), '\n'), 8) << "the item without a title is an item too";
  EXPECT_EQ(Slurp(dir.file(kItemsFile)), r.items);
  EXPECT_EQ(Slurp(dir.file(kConvertedFile2)), r.converted2);
  EXPECT_FALSE(std::filesystem::exists(dir.file(kColourFile)));
  EXPECT_TRUE(Logged("is RSS"));
  EXPECT_TRUE(Logged("Titel gelesen: Links"));
  EXPECT_TRUE(Logged("conversion ok, 7 entries"));
}

TEST_F(FeedConvert, WithoutADownloadTheTextStaysAsItWas) {
  kivo::test::TempDir dir;
  kvfile_writetext("old text\n", dir.file(kConvertedTextFile).c_str());
  ConvertResult r = ConvertDownloadIn(dir.path(), Context(), FeedConversion);
  EXPECT_EQ(r.outcome, ConvertOutcome::kMissing);
  EXPECT_EQ(Slurp(dir.file(kConvertedTextFile)), "old text\n");
}

TEST_F(FeedConvert, ShowOnlyOnceHoldsBackShowsThenEmpties) {
  kivo::test::TempDir dir;
  std::filesystem::copy_file(kivo::test::source_path("tests/fixtures/feeds/rdf_rss1.xml"), dir.file("rss4"));
  kvfile_writetext("old text\n", dir.file(kConvertedTextFile).c_str());
  ConvertContext context = Context();
  context.options.updateFastOnce = true;
  FeedConversionRecord state;

  EXPECT_EQ(ConvertDownloadIn(dir.path(), context, state).outcome, ConvertOutcome::kHeldBack);
  EXPECT_EQ(Slurp(dir.file(kConvertedTextFile)), "old text\n");

  EXPECT_EQ(ConvertDownloadIn(dir.path(), context, state).outcome, ConvertOutcome::kFeed);
  EXPECT_TRUE(state.onceShown);
  EXPECT_TRUE(Logged("ShowOnlyOnce: display!!"));
  EXPECT_NE(Slurp(dir.file(kConvertedTextFile)).find(">One: First of two</a>"), std::string::npos);

  // Until the text was shown the check is skipped; the main loop clears
  // onceShown after the rebuild.
  EXPECT_EQ(ConvertDownloadIn(dir.path(), context, state).outcome, ConvertOutcome::kFeed);
  state.onceShown = false;
  EXPECT_EQ(ConvertDownloadIn(dir.path(), context, state).outcome, ConvertOutcome::kUnchanged);
  EXPECT_EQ(Slurp(dir.file(kConvertedTextFile)), "");
  EXPECT_TRUE(Logged("ShowOnlyOnce: display nothing"));
}

TEST_F(FeedConvert, AFeedWithoutItemsGivesItsTitleAlone) {
  FeedConversionRecord state;
  ConvertResult r = ConvertText("<?xml version=\"1.0\"?><rss><channel><title>Quiet</title></channel></rss>",
                                Context(), state);
  EXPECT_EQ(r.outcome, ConvertOutcome::kFeed);
  EXPECT_EQ(r.currentText, "Quiet: ");
}

TEST_F(FeedConvert, AnUnknownDeclaredEncodingIsReadAsUtf8) {
  FeedConversionRecord state;
  ConvertResult r = ConvertText(
      "<?xml version=\"1.0\" encoding=\"x-martian\"?><rss><channel><item><title>Gr\xC3\xBC\xC3\x9F"
      "e</title></item></channel></rss>",
      Context(), state);
  EXPECT_EQ(codes.Readable(r.currentText), "Grüße\n");
  EXPECT_TRUE(Logged("unknown encoding x-martian, read as UTF-8"));
}

TEST_F(FeedConvert, TellsFeedsFromPagesAndText) {
  const struct {
    std::string head;
    bool feed;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<rss version=\"2.0\">", true},
      {"<rss version=\"0.91\">", true},
      {"<feed xmlns=\"http://www.w3.org/2005/Atom\">", true},
      {"<rdf:RDF xmlns:rdf=\"x\">", true},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<html xmlns=\"x\">", false},
      {"<!DOCTYPE html><html><body>rss feeds explained</body></html>", false},
      {"Just a line of text mentioning <feeds>", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeFeed(c.head), c.feed) << c.head;
}

TEST(Entities, NamesAndNumbers) {
  const struct {
    const char* name;
    char32_t codePoint;
  } cases[] = {
      {"quot", U'"'},     {"amp", U'&'},       {"nbsp", 0xA0},        {"euro", 0x20AC},    {"tilde", 0x2DC},
      {"Auml", 0xC4},     {"auml", 0xE4},      {"AMP", U'&'},         {"Copy", 0xA9},      {"apos", U'\''},
      {"thetasym", 977},  {"rArr", 0x21D2},    {"rarr", 0x2192},      {"#65", U'A'},       {"#x41", U'A'},
      {"#X41", U'A'},     {"#150", 0x2013},    {"#x1F600", 0x1F600},  {"#0", 0},           {"#xD800", 0},
      {"#1114112", 0},    {"#99999999999", 0}, {"nosuchname", 0},     {"#", 0},            {"#x", 0},
      {"1abc", 0},        {"a b", 0},          {"", 0},               {"sup2", 0xB2},      {"yuml", 0xFF},
  };
  for (const auto& c : cases) EXPECT_EQ(EntityCodePoint(c.name), c.codePoint) << c.name;
  EXPECT_EQ(DecodeEntity("euro"), "\xE2\x82\xAC");
  EXPECT_EQ(DecodeEntity("#0"), "");
  EXPECT_EQ(DecodeEntity("unknown"), "");
  EXPECT_FALSE(IsEntityName("A: what"));
  EXPECT_FALSE(IsEntityName(std::string(kEntityNameMax + 1, 'a')));
}

}  // namespace
