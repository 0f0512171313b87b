// The Windows operating-system services on the real Windows API (run under
// Wine in CI): registry and the Run key, processes with pipes, bounded file
// reads, code pages, picture decoding through WIC, GDI fonts, the clock.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "toolkit/port/os_services.h"

namespace {

using namespace kivo::port;

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Win32Registry, ValuesKeysAndTheRunKey) {
  auto registry = make_os_registry();
  const std::string key = "HKEY_CURRENT_USER\\Software\\kivo-test";
  std::string value;
  ASSERT_TRUE(registry->write(key + "\\Sub", "Name", "Wert \xC3\xA4"));
  ASSERT_TRUE(registry->read(key + "\\Sub", "name", value)) << "value names ignore case";
  EXPECT_EQ(value, "Wert \xC3\xA4");
  EXPECT_TRUE(registry->remove_value(key + "\\Sub", "Name"));
  EXPECT_FALSE(registry->read(key + "\\Sub", "Name", value));
  EXPECT_FALSE(registry->remove_value(key + "\\Sub", "Name")) << "nothing left to remove";
  ASSERT_TRUE(registry->write(key + "\\Sub\\Deeper", "", "default"));
  EXPECT_TRUE(registry->remove_key(key));
  EXPECT_FALSE(registry->read(key + "\\Sub\\Deeper", "", value)) << "the whole tree is gone";
  EXPECT_FALSE(registry->remove_key("HKEY_CURRENT_USER")) << "a root is never removed";
  EXPECT_FALSE(registry->write("HKEY_NOWHERE\\x", "a", "b"));

  // Autostart entries are values of the real Run key, holding the command
  // with the program's path as Windows writes it.
  const std::string command = "\"C:/Program Files/Vabrel/vabrel.exe\" -autostart -AppDir=C:/x";
  ASSERT_TRUE(registry->write_autostart("KivoTest", {"C:/Program Files/Vabrel/vabrel.exe", "-autostart", "-AppDir=C:/x"},
                                        command));
  ASSERT_TRUE(registry->read("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "KivoTest", value));
  EXPECT_EQ(value, "\"C:\\Program Files\\Vabrel\\vabrel.exe\" -autostart -AppDir=C:/x");
  ASSERT_TRUE(registry->read_autostart("KivoTest", value));
  EXPECT_EQ(value, command);
  EXPECT_TRUE(registry->remove_autostart("KivoTest"));
  EXPECT_FALSE(registry->read_autostart("KivoTest", value));
}

TEST(Win32Processes, PipesExitCodesAndKill) {
  auto processes = make_os_processes();
  // cmd.exe reads its commands from the input pipe and answers on the output
  // pipe; it ends when its input is closed.
  const int handle = processes->spawn({{"cmd.exe", "/q"}, "", true});
  ASSERT_GT(handle, 0);
  const std::string input = "echo a\"x\"b\r\n";
  EXPECT_EQ(processes->write(handle, input.data(), input.size()), long(input.size()));
  processes->close_input(handle);
  std::string output;
  int code = -1;
  char buffer[256];
  bool ended = false;
  for (int i = 0; i < 1000 && !ended; ++i) {
    ended = processes->exited(handle, code);
    // What the child wrote before it ended is still in the pipe.
    for (long n; (n = processes->read(handle, Stream::Output, buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
    Sleep(10);
  }
  EXPECT_TRUE(ended);
  EXPECT_NE(output.find("a\"x\"b"), std::string::npos) << output;
  processes->release(handle);

  // The exit code comes back; arguments with blanks arrive as one.
  const int exiting = processes->spawn({{"cmd.exe", "/c", "exit 7"}, "", true});
  ASSERT_GT(exiting, 0);
  for (int i = 0; i < 500 && !processes->exited(exiting, code); ++i) Sleep(10);
  EXPECT_EQ(code, 7);
  processes->release(exiting);

  EXPECT_EQ(processes->spawn({{"no-such-program-kivo.exe"}, "", true}), 0);

  // A child waiting for input that never comes is ended by kill.
  const int waiting = processes->spawn({{"cmd.exe", "/q"}, "", true});
  ASSERT_GT(waiting, 0);
  EXPECT_FALSE(processes->exited(waiting, code));
  EXPECT_TRUE(processes->kill(waiting));
  EXPECT_TRUE(processes->exited(waiting, code));
  processes->release(waiting);
}

TEST(Win32Files, RegularFilesOnlyAndBounded) {
  kivo::test::TempDir dir;
  auto files = make_os_files();
  std::ofstream(dir.file("a.txt"), std::ios::binary) << "0123456789";
  std::string out;
  bool truncated = true;
  ASSERT_TRUE(files->read_regular(dir.file("a.txt"), 100, out, truncated));
  EXPECT_EQ(out, "0123456789");
  EXPECT_FALSE(truncated);
  ASSERT_TRUE(files->read_regular(dir.file("a.txt"), 4, out, truncated));
  EXPECT_EQ(out, "0123");
  EXPECT_TRUE(truncated);
  EXPECT_FALSE(files->read_regular(dir.path(), 100, out, truncated)) << "a folder is not read";
  EXPECT_FALSE(files->read_regular(dir.file("missing"), 100, out, truncated));
  EXPECT_FALSE(files->read_regular("NUL", 100, out, truncated)) << "a device is not read";
  EXPECT_EQ(out, "");
}

TEST(Win32TextCodecs, CodePagesByName) {
  auto codecs = make_os_text_codecs();
  struct Case {
    const char* charset;
    std::string bytes, utf8;
  } cases[] = {
      {"ISO-8859-15", "\xA4", "\xE2\x82\xAC"},
      {"KOI8-R", "\xF0\xD2\xC9", "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"windows-1251", "\xC0", "\xD0\x90"},
      {"UTF-16LE", std::string("A\0\xE4\0", 4), "A\xC3\xA4"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(codecs->to_utf8(c.charset, c.bytes, out)) << c.charset;
    EXPECT_EQ(out, c.utf8) << c.charset;
  }
  std::string out = "left over";
  EXPECT_FALSE(codecs->to_utf8("x-no-such-set", "abc", out));
  EXPECT_EQ(out, "");
}

TEST(Win32SystemInfo, FoldersFollowTheWindowsEnvironment) {
  auto info = make_os_system_info();
  const char* appdata = std::getenv("APPDATA");
  ASSERT_NE(appdata, nullptr);
  std::string expected = appdata;
  for (char& c : expected)
    if (c == '\\') c = '/';
  EXPECT_EQ(info->user_config_dir(), expected);
  const std::string program = info->program_path();
  EXPECT_NE(program.find(".exe"), std::string::npos) << program;
  EXPECT_EQ(program.find('\\'), std::string::npos) << "forward slashes";
  EXPECT_TRUE(std::filesystem::is_directory(info->temp_dir())) << info->temp_dir();
  EXPECT_EQ(info->locale_language().size(), 2u);
  EXPECT_FALSE(info->user_name().empty());
}

TEST(Win32PictureDecoder, WicDecodesTheFixtures) {
  auto decoder = make_os_picture_decoder();
  const std::string folder = kivo::test::source_path("tests/fixtures/pictures/");
  DecodedPicture d;
  std::string error;
  std::vector<uint8_t> png = read_bytes(folder + "rgb.png");
  ASSERT_TRUE(decoder->decode(png.data(), png.size(), d, error)) << error;
  EXPECT_EQ(d.format, "png");
  EXPECT_EQ(d.pixels, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF,
                                             0xFF0000}));
  std::vector<uint8_t> gif = read_bytes(folder + "transparent.gif");
  ASSERT_TRUE(decoder->decode(gif.data(), gif.size(), d, error)) << error;
  EXPECT_TRUE(d.has_transparency);
  EXPECT_EQ(d.pixels[0], d.transparent);
  EXPECT_EQ(d.pixels[1 + 4], 0x0000FFu);
  std::vector<uint8_t> jpeg = read_bytes(folder + "rgb.jpg");
  ASSERT_TRUE(decoder->decode(jpeg.data(), jpeg.size(), d, error)) << error;
  EXPECT_EQ(d.format, "jpeg");

  std::vector<uint8_t> damaged(png.begin(), png.begin() + 40);
  EXPECT_FALSE(decoder->decode(damaged.data(), damaged.size(), d, error));
  EXPECT_FALSE(error.empty());
  const std::string text = "<html>not a picture</html>";
  EXPECT_FALSE(decoder->decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), d, error));
  EXPECT_EQ(error, "unknown picture format");
}

TEST(Win32SystemFonts, GdiGivesMetricsAndHardEdgedGlyphs) {
  auto fonts = make_os_system_fonts();
  const int handle = fonts->open({"Arial", 20, 0, false, false});
  ASSERT_GT(handle, 0);
  const SystemFontMetrics m = fonts->metrics(handle);
  EXPECT_NEAR(m.height, 20, 1) << "a positive height is the cell height";
  EXPECT_EQ(m.ascent + m.descent, m.height);
  EXPECT_FALSE(m.resolved.empty());
  SystemGlyph g;
  ASSERT_TRUE(fonts->glyph(handle, U'H', g));
  EXPECT_GT(g.width, 0);
  EXPECT_GT(g.advance, 0);
  int ink = 0;
  for (uint8_t bit : g.mask) {
    EXPECT_LE(bit, 1);
    ink += bit;
  }
  EXPECT_GT(ink, 10);
  EXPECT_FALSE(fonts->families().empty());
  fonts->close(handle);
  EXPECT_EQ(fonts->open({"Arial", 100000, 0, false, false}), 0) << "oversized requests are refused";
}

// The frame clock's timer on Windows: runs on the deadlines it asks for,
// never before them, and sleeping lasts at least the time asked for.
TEST(Win32Clock, ScheduledTimerKeepsItsDeadlinesAndSleepsAtLeastAsAsked) {
  auto clock = make_os_clock();
  struct Runs {
    int64_t next_us = 0;
    std::vector<int64_t> at_us;
    std::atomic<int> count{0};
    static int64_t run(void* user, int64_t now) {
      auto* self = static_cast<Runs*>(user);
      if (self->count.load() >= 5) return now + 10'000'000;
      self->at_us.push_back(now);
      self->count.fetch_add(1);
      return self->next_us += 10'000;
    }
  } runs;
  const int64_t start = clock->now_us();
  runs.next_us = start + 10'000;
  const int handle = clock->start_scheduled(runs.next_us, Runs::run, &runs);
  ASSERT_GT(handle, 0);
  while (runs.count.load() < 5 && clock->now_us() - start < 5'000'000) clock->sleep_us(1000);
  clock->stop_scheduled(handle);
  ASSERT_EQ(runs.at_us.size(), 5u);
  for (size_t i = 0; i < runs.at_us.size(); ++i)
    EXPECT_GE(runs.at_us[i], start + 10'000 * int64_t(i + 1)) << "run " << i << " came before its deadline";

  const int64_t before = clock->now_us();
  clock->sleep_us(20'000);
  EXPECT_GE(clock->now_us() - before, 20'000);
}

}  // namespace
