// The network board's poll thread: the main loop's ticks never wait for the
// share; a share that stalls reads as not reachable after a while and keeps
// the last messages; the poll's result is taken once the share answers.
#include "ticker/network/board_poller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "../board_fixture.h"

namespace {

using network_test::At;

// A listing that blocks until released, as a hung SMB or NFS server does.
struct StallingShare {
  std::mutex mutex;
  std::condition_variable changed;
  bool stalled = false;
  std::atomic<int> listings{0};
  std::atomic<bool> waiting{false};

  MessageFolderLister Lister() {
    return [this](const std::string& folder, std::vector<ListedFile>& files) {
      ++listings;
      std::unique_lock lock(mutex);
      waiting = stalled;
      changed.wait(lock, [&] { return !stalled; });
      waiting = false;
      return ListMessageFolder(folder, files);
    };
  }
  void Stall(bool on) {
    {
      std::lock_guard lock(mutex);
      stalled = on;
    }
    changed.notify_all();
  }
};

class BoardPollThread : public network_test::BoardTest {
 protected:
  void TearDown() override {
    share.Stall(false);
    UseMessageFolderLister(nullptr);
    BoardTest::TearDown();
  }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(InNet(name), std::ios::binary) << text;
  }
  StallingShare share;
};

TEST_F(BoardPollThread, AStallingShareNeverHoldsTheTickAndKeepsTheLastMessages) {
  for (int i = 0; i < 3000; ++i)
    Put(kivo::core::format("msg_%04d.txt", i), kivo::core::format("msg=m%d\n", i));
  UseMessageFolderLister(share.Lister());
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishNetworkPoll(60));
  ASSERT_EQ(NetworkMessages.list.size(), kMaxMessages);
  const std::string shown = Read(Data(kCurrentTextFile));

  // The share hangs. A watchdog frees it after a long while, so that a tick
  // that waited for it would end the test with a failure instead of hanging.
  share.Stall(true);
  std::atomic<bool> ticksDone{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 600 && !ticksDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    share.Stall(false);
  });
  NetworkBoard.pollNow = true;
  for (int second = 0; second < kPollTimeoutSeconds + 5; ++second) {
    PollNetworkBoard(At(12, 0));
    if (second == 0)
      while (!share.waiting) std::this_thread::yield();  // the poll is in the share
  }
  ticksDone = true;
  EXPECT_TRUE(share.waiting) << "the ticks ran while the poll waited on the share";
  EXPECT_TRUE(NetworkBoard.unreachable);
  EXPECT_NE(Log().find("network folder not reachable: " + net()), std::string::npos);
  EXPECT_EQ(NetworkMessages.list.size(), kMaxMessages) << "the last messages stay on the line";
  EXPECT_EQ(Read(Data(kCurrentTextFile)), shown);
  EXPECT_EQ(share.listings, 2) << "no second poll starts while one hangs";

  share.Stall(false);
  watchdog.join();
  ASSERT_TRUE(FinishNetworkPoll(60));
  EXPECT_FALSE(NetworkBoard.unreachable);
  EXPECT_NE(Log().find("network folder reachable again"), std::string::npos);
  EXPECT_EQ(NetworkMessages.list.size(), kMaxMessages);
}

// A folder that vanished shows the status text and keeps the last messages.
TEST_F(BoardPollThread, AVanishedFolderIsNotReachable) {
  Put("msg_1.txt", "msg=hello\n");
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishNetworkPoll(60));
  ASSERT_EQ(Texts(), std::vector<std::string>{"hello"});
  std::filesystem::rename(net(), net() + ".gone");
  NetworkBoard.pollNow = true;
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishNetworkPoll(60));
  EXPECT_TRUE(NetworkBoard.unreachable);
  EXPECT_EQ(Texts(), std::vector<std::string>{"hello"});
  EXPECT_EQ(Read(Data(kCurrentTextFile)), "hello\n");
  std::filesystem::rename(net() + ".gone", net());
  NetworkBoard.pollNow = true;
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishNetworkPoll(60));
  EXPECT_FALSE(NetworkBoard.unreachable);
}

}  // namespace
