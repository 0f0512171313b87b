// The message poll's scan: only new or changed files are read, within a
// budget per poll; a folder that cannot be listed keeps the last messages.
#include "ticker/network/message_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;
using network_test::At;

class MessageScan : public network_test::BoardTest {
 protected:
  void TearDown() override {
    if (!memoryFolder_.empty()) fs::remove_all(memoryFolder_);
    BoardTest::TearDown();
  }
  MessageScanRequest Request() { return MessageScanRequestFor(At(12, 0)); }
  // Plain writes: the fixture of tens of thousands of files is made fast.
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(TickerSettings.networkFolder + "/" + name, std::ios::binary) << text;
  }
  // A network folder in memory where the system has one: tens of thousands
  // of files on a busy disk take minutes to make and to list.
  void UseMemoryFolder() {
    std::error_code ec;
    if (!fs::is_directory("/dev/shm", ec)) return;
    memoryFolder_ = "/dev/shm/vabrel-scan-" + std::to_string(::getpid());
    fs::create_directories(memoryFolder_, ec);
    if (!ec) TickerSettings.networkFolder = memoryFolder_;
  }
  std::string memoryFolder_;
};

// 50,000 message files: the first polls read them a budget at a time; once
// all are known, a poll of the unchanged folder reads no file at all, only
// the listing; a new, a changed and a removed file are noticed by the next
// poll, which reads just the files that differ.
TEST_F(MessageScan, AnUnchangedFolderCostsOnlyItsListing) {
  constexpr int kFiles = 50000;
  constexpr size_t kBudget = 12500;  // four polls (the ticker's budget would take 25)
  UseMemoryFolder();
  for (int i = 0; i < kFiles; ++i)
    Put(kivo::core::format("msg_%05d.txt", i), kivo::core::format("msg=m%d\n", i));
  MessageScanner scanner;
  size_t read = 0;
  int polls = 0;
  for (;;) {
    const MessageScanResult r = scanner.Scan(Request(), kBudget);
    ASSERT_TRUE(r.reachable);
    ++polls;
    read += r.filesRead;
    EXPECT_LE(r.filesRead, kBudget);
    if (r.filesPending == 0) break;
    ASSERT_LT(polls, 100);
  }
  EXPECT_EQ(read, size_t(kFiles)) << "every file read once";
  EXPECT_EQ(polls, 4);
  const struct {
    const char* change;
    std::function<void()> make;
    size_t read;
    std::string first;
  } cases[] = {
      {"nothing changed", [] {}, 0, "m0"},
      {"a file rewritten", [&] { Put("msg_00000.txt", "msg=changed text\n"); }, 1, "changed text"},
      {"a new file", [&] { Put("msg_0.txt", "msg=new\n"); }, 1, "new"},
      {"a file removed", [&] { fs::remove(TickerSettings.networkFolder + "/msg_0.txt"); }, 0, "changed text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.make();
    const MessageScanResult r = scanner.Scan(Request());
    EXPECT_EQ(r.filesRead, c.read);
    EXPECT_EQ(r.filesPending, 0u);
    ASSERT_EQ(r.list.size(), kMaxMessages);
    EXPECT_EQ(r.list.front().text, c.first);
  }
}

// A folder that vanished (or cannot be listed) is no empty board: the poll
// says it was not reachable and the shown messages and "currenttext.txt"
// stay as they were.
TEST_F(MessageScan, AVanishedFolderKeepsTheLastMessages) {
  Put("msg_1.txt", "msg=still here\n");
  ASSERT_TRUE(PollMessages(At(12, 0)));
  const std::string before = Read(Data(kCurrentTextFile));
  ASSERT_EQ(before, "still here\n");
  fs::rename(net(), net() + ".gone");
  MessageScanner scanner;
  EXPECT_FALSE(scanner.Scan(Request()).reachable);
  EXPECT_FALSE(PollMessages(At(12, 0)));
  EXPECT_EQ(Texts(), std::vector<std::string>{"still here"});
  EXPECT_EQ(Read(Data(kCurrentTextFile)), before);
}

// A file whose "to=" lines were read for one name is read again for another.
TEST_F(MessageScan, ANameChangeReadsTheFilesAgain) {
  TickerSettings.nameAndGroups = 1;
  Put("msg_1.txt", "msg=for bert\nto=Bert\n");
  MessageScanner scanner;
  EXPECT_TRUE(scanner.Scan(Request()).list.empty());
  TickerSettings.tickerName = "Bert";
  const MessageScanResult r = scanner.Scan(Request());
  EXPECT_EQ(r.filesRead, 1u);
  ASSERT_EQ(r.list.size(), 1u);
  EXPECT_EQ(r.list[0].text, "for bert");
}

}  // namespace
