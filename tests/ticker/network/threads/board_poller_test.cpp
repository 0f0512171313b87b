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

#include "ticker/core/status.h"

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
  ASSERT_TRUE(FinishBoardWork(60));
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
  ASSERT_TRUE(FinishBoardWork(60));
  EXPECT_FALSE(NetworkBoard.unreachable);
  EXPECT_NE(Log().find("network folder reachable again"), std::string::npos);
  EXPECT_EQ(NetworkMessages.list.size(), kMaxMessages);
}

// A share where every access hangs while it is stalled; it counts the
// accesses made from the main thread, which must be none.
struct HungShare {
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline bool stalled = false;
  static inline std::thread::id mainThread;
  static inline std::atomic<int> mainThreadEntries{0};
  static inline std::atomic<int> waiting{0};

  static void Enter() {
    if (std::this_thread::get_id() == mainThread) ++mainThreadEntries;
    std::unique_lock lock(mutex);
    ++waiting;
    changed.wait(lock, [] { return !stalled; });
    --waiting;
  }
  static void Stall(bool on) {
    {
      std::lock_guard lock(mutex);
      stalled = on;
    }
    changed.notify_all();
  }
};

std::string g_status;
void CatchStatus(const std::string& text) { g_status = text; }

class HungShareTest : public BoardPollThread {
 protected:
  void SetUp() override {
    BoardPollThread::SetUp();
    HungShare::mainThread = std::this_thread::get_id();
    HungShare::mainThreadEntries = 0;
    SetShareAccessHook(HungShare::Enter);
    SetStatusBarOutput(CatchStatus);
    TickerState.main.settingsOpen = true;  // the status line is shown
    g_status.clear();
  }
  void TearDown() override {
    HungShare::Stall(false);
    SetStatusBarOutput(nullptr);
    TickerState.main.settingsOpen = false;
    BoardPollThread::TearDown();
    SetShareAccessHook(nullptr);
  }
};

// Everything the board does on the share (polls, presence, users, group
// names, a send, a delete, a name change) goes to the share thread: while
// the share hangs the ticks run on, the status line says the folder is not
// reachable, and the user's send and delete are done once it answers.
TEST_F(HungShareTest, NoShareAccessFromTheMainThreadAndTheUsersWorkWaits) {
  Put("msg_1.txt", "msg=first\n");
  Put("msg_2.txt", "msg=second\n");
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishBoardWork(60));
  ASSERT_EQ(Texts(), (std::vector<std::string>{"first", "second"}));
  const std::string shown = Read(Data(kCurrentTextFile));

  HungShare::Stall(true);
  std::atomic<bool> ticksDone{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 300 && !ticksDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HungShare::Stall(false);
  });
  NetworkBoard.pollNow = true;
  for (int second = 0; second < kPollTimeoutSeconds + 3; ++second) {
    PollNetworkBoard(At(12, 0));
    if (second == 0)
      while (HungShare::waiting == 0) std::this_thread::yield();  // the share thread hangs in the share
    if (second == 1) {
      PostNetworkMessage("sent while hung", At(12, 0));
      ASSERT_TRUE(PostMessageDeletion(0));
      NetworkBoard.usersNow = NetworkBoard.groupNamesPending = true;  // a name or folder change
      PostPresenceRemoval();
    }
  }
  ticksDone = true;
  EXPECT_GT(HungShare::waiting, 0) << "the ticks ran while the share hung";
  EXPECT_EQ(HungShare::mainThreadEntries, 0);
  EXPECT_TRUE(NetworkBoard.unreachable);
  EXPECT_EQ(g_status, "Network folder not reachable");
  TickerSettings.language = 1;
  PollNetworkBoard(At(12, 0));
  EXPECT_EQ(g_status, "Netzwerkordner nicht erreichbar");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"first", "second"})) << "the last messages stay";
  EXPECT_EQ(Read(Data(kCurrentTextFile)), shown);

  HungShare::Stall(false);
  watchdog.join();
  ASSERT_TRUE(FinishBoardWork(60));
  EXPECT_EQ(g_status, "Nachricht gel\xF6scht.");
  PollNetworkBoard(At(12, 0));  // the poll the send and the delete asked for
  ASSERT_TRUE(FinishBoardWork(60));
  EXPECT_FALSE(NetworkBoard.unreachable);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"second", "sent while hung"}));
  EXPECT_NE(Log().find("Send networknews: sent while hung"), std::string::npos);
  EXPECT_EQ(HungShare::mainThreadEntries, 0);
}

// A folder that vanished shows the status text and keeps the last messages.
TEST_F(BoardPollThread, AVanishedFolderIsNotReachable) {
  Put("msg_1.txt", "msg=hello\n");
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishBoardWork(60));
  ASSERT_EQ(Texts(), std::vector<std::string>{"hello"});
  std::filesystem::rename(net(), net() + ".gone");
  NetworkBoard.pollNow = true;
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishBoardWork(60));
  EXPECT_TRUE(NetworkBoard.unreachable);
  EXPECT_EQ(Texts(), std::vector<std::string>{"hello"});
  EXPECT_EQ(Read(Data(kCurrentTextFile)), "hello\n");
  std::filesystem::rename(net() + ".gone", net());
  NetworkBoard.pollNow = true;
  PollNetworkBoard(At(12, 0));
  ASSERT_TRUE(FinishBoardWork(60));
  EXPECT_FALSE(NetworkBoard.unreachable);
}

}  // namespace
