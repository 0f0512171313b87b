// Five tickers on one shared folder send 200 messages each as fast as they
// can while all of them poll: afterwards the folder holds all 1000 messages,
// none lost or overwritten, and every ticker shows the first 100 of them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "support/test_support.h"
#include "ticker/network/message_board.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/processes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPeers = 5;
constexpr int kMessagesEach = 200;
// The whole run is bounded: peers still running then are ended and the test fails.
constexpr auto kRunLimit = std::chrono::seconds(180);

std::string Drain(kivo::port::Processes& processes, int handle) {
  std::string out;
  char buffer[4096];
  for (auto stream : {kivo::port::Stream::Output, kivo::port::Stream::Error})
    for (long n; (n = processes.read(handle, stream, buffer, sizeof buffer)) > 0;)
      out.append(buffer, size_t(n));
  return out;
}

TEST(NetworkLoad, FiveTickersSendAThousandMessagesAndLoseNone) {
  ASSERT_TRUE(kivo::port::use_backend("headless"));
  kivo::port::Processes& processes = kivo::port::backend().processes();
  kivo::test::TempDir dir;
  const std::string net = dir.file("net");
  fs::create_directories(net);

  const auto start = std::chrono::steady_clock::now();
  std::vector<int> handles;
  for (int p = 0; p < kPeers; ++p) {
    fs::create_directories(dir.file(kivo::core::format("peer%d", p)));
    kivo::port::ProcessSpec spec;
    spec.argv = {NETWORK_BOARD_PEER,
                 "-AppDir=" + dir.file(kivo::core::format("peer%d", p)),
                 "-folder=" + net,
                 kivo::core::format("-name=peer%d", p),
                 kivo::core::format("-count=%d", kMessagesEach),
                 kivo::core::format("-expect=%d", kPeers * kMessagesEach)};
    const int handle = processes.spawn(spec);
    ASSERT_GT(handle, 0) << NETWORK_BOARD_PEER;
    handles.push_back(handle);
  }
  std::vector<int> codes(kPeers, -1);
  std::vector<std::string> outputs(kPeers);
  for (int running = kPeers; running > 0;) {
    running = 0;
    for (int p = 0; p < kPeers; ++p) {
      if (codes[size_t(p)] >= 0) continue;
      outputs[size_t(p)] += Drain(processes, handles[size_t(p)]);
      int code = 0;
      if (processes.exited(handles[size_t(p)], code)) {
        outputs[size_t(p)] += Drain(processes, handles[size_t(p)]);
        codes[size_t(p)] = code;
      } else {
        ++running;
      }
    }
    if (running > 0 && std::chrono::steady_clock::now() - start > kRunLimit) {
      for (int h : handles) processes.kill(h);
      FAIL() << "the peers did not finish within the time limit";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  for (int h : handles) processes.release(h);
  std::printf("network load: %d tickers, %d messages, %lld ms\n", kPeers, kPeers * kMessagesEach,
              static_cast<long long>(ms.count()));
  ::testing::Test::RecordProperty("duration_ms", std::to_string(ms.count()));
  for (int p = 0; p < kPeers; ++p) EXPECT_EQ(codes[size_t(p)], 0) << outputs[size_t(p)];

  // Every message is there once, under a name of the usual shape.
  const std::vector<std::string> files = kivo::core::list_folder(net + "/msg_*.txt", {});
  ASSERT_EQ(files.size(), size_t(kPeers * kMessagesEach));
  std::set<std::string> texts;
  std::string firstHundred;
  size_t index = 0;
  for (const std::string& path : files) {
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex(R"(msg_\d{17}\.txt)")))
        << path;
    std::string content;
    ASSERT_TRUE(kvfile_readtext(content, path.c_str()));
    const MessageFile message = ParseMessageFile(content, "", 0);
    texts.insert(message.text);
    EXPECT_EQ(message.text.rfind(message.sender + " message ", 0), 0u) << path << " is from its sender";
    if (index++ < kMaxMessages) firstHundred += message.text + "\n";
  }
  std::set<std::string> expected;
  for (int p = 0; p < kPeers; ++p)
    for (int i = 0; i < kMessagesEach; ++i) expected.insert(kivo::core::format("peer%d message %03d", p, i));
  EXPECT_EQ(texts, expected);

  // Every ticker shows the first hundred in folder order.
  for (int p = 0; p < kPeers; ++p) {
    std::string shown;
    ASSERT_TRUE(
        kvfile_readtext(shown, dir.file(kivo::core::format("peer%d/%s", p, kCurrentTextFile)).c_str()));
    EXPECT_EQ(shown, firstHundred) << "peer " << p;
  }
}

}  // namespace
