// Polling a crowded network folder: 10000 message files (every one is read
// for its expiry, the first 100 are shown), and a folder of 10000 files of
// which none is a message. The target: a poll well under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/network/message_board.h"
#include "ticker/network/presence.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"

namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    kivo::port::use_backend("headless");
    root_ = fs::temp_directory_path() / ("vabrel-poll-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "net");
    ResolveFolders(ParseTickerOptions({"-AppDir=" + (root_ / "data").string()}));
    SetDefaultSettings(TickerSettings, 1920);
    TickerSettings.messageMode = kModeNetwork;
    TickerSettings.networkFolder = (root_ / "net").string();
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Fill(const char* format, int count, const std::string& content) {
    for (int i = 0; i < count; ++i) {
      const std::string path = (root_ / "net" / kivo::core::format(format, i)).string();
      kvfile_writetext(content, path.c_str());
    }
  }

 private:
  fs::path root_;
};

const kivo::core::LocalTime kNoon{2025, 3, 17, 12, 0, 0, 1};

void BM_PollTenThousandMessages(benchmark::State& state) {
  Folder folder;
  folder.Fill("msg_20250317%09d.txt", int(state.range(0)),
              "msg=A message of a typical length, with a few words more than a headline\n"
              "sender=Anna\nto=Anna\nto=#all\nexpire=never\n");
  for (auto _ : state) benchmark::DoNotOptimize(PollMessages(kNoon));
  if (NetworkMessages.list.size() != kMaxMessages) state.SkipWithError("not all messages seen");
}
BENCHMARK(BM_PollTenThousandMessages)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PollTenThousandOtherFiles(benchmark::State& state) {
  Folder folder;
  folder.Fill("other_%06d.txt", int(state.range(0)), "not a message\n");
  for (auto _ : state) {
    benchmark::DoNotOptimize(PollMessages(kNoon));
    benchmark::DoNotOptimize(PollUsers(kNoon));
  }
}
BENCHMARK(BM_PollTenThousandOtherFiles)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
