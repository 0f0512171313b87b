// Message files: their shape, sending without ever replacing another
// ticker's file, polling with expiry and the limits, untrusted folder
// contents, deleting.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "board_fixture.h"
#include "ticker/core/log.h"
#include "toolkit/widgets/dialogs/dialogs.h"

namespace {

namespace fs = std::filesystem;
using network_test::At;

class MessageBoard : public network_test::BoardTest {};

TEST_F(MessageBoard, AMessageFileHoldsOneLinePerFieldUnderATimeStampedName) {
  TickerSettings.messageExpiry = 0;
  ASSERT_TRUE(SendNetworkMessage("Hello\tworld\r\nagain", At(9, 5, 7)));
  const std::vector<std::string> files = NetFiles("msg_*");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(msg_20250317090507\d{3}\.txt)"))) << files[0];
  EXPECT_EQ(Read(InNet(files[0])), "msg=Hello world  again\nsender=Anna\nto=Anna\nto=#all\nexpire=never\n");
  EXPECT_NE(Log().find("Send networknews: Hello world  again"), std::string::npos);
  EXPECT_TRUE(NetworkBoard.pollNow) << "a send asks for an immediate poll";
}

TEST_F(MessageBoard, ExpiryIsTheRoundedMinuteOfSendingPlusTheMinutesAndAnyLaterPollDeletes) {
  TickerSettings.messageExpiry = 5;
  ASSERT_TRUE(SendNetworkMessage("short-lived", At(10, 0, 40)));
  const std::string path = InNet(NetFiles("msg_*")[0]);
  const MinuteStamp tenOhSix = MinuteStampOf(At(10, 6));
  EXPECT_EQ(Read(path).substr(Read(path).find("expire=")),
            "expire=" + std::to_string(tenOhSix) + " 17.03.2025 10:00 + 5\n");

  PollMessages(At(10, 5, 59));
  EXPECT_EQ(Texts(), std::vector<std::string>{"short-lived"});
  EXPECT_EQ(Read(Data(kCurrentTextFile)), "short-lived\n");

  PollMessages(At(10, 6, 0));
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_NE(Log().find("msg expired: " + path), std::string::npos);
  EXPECT_EQ(Read(Data(kCurrentTextFile)), "");
}

TEST_F(MessageBoard, SendsInTheSameMillisecondNeverReplaceEachOther) {
  // Virtual time stands still, so every send starts from the same name; a
  // folder squatting on a name is passed over too.
  const std::string squatter = InNet(MessageFileName(At(12, 0), kvmillipart() + 1));
  fs::create_directory(squatter);
  for (const char* text : {"one", "two", "three"}) ASSERT_TRUE(SendNetworkMessage(text, At(12, 0)));
  EXPECT_EQ(NetFiles("msg_*").size(), 3u);
  EXPECT_TRUE(fs::is_directory(squatter));
  PollMessages(At(12, 0));
  std::vector<std::string> texts = Texts();
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "three", "two"}));
}

TEST_F(MessageBoard, WhenASecondIsFullTheNamesOfTheNextSecondFollow) {
  const kivo::core::LocalTime newYearsEve{2025, 12, 31, 23, 59, 59, 3};
  for (int ms = 0; ms < 1000; ++ms) Write(InNet(MessageFileName(newYearsEve, ms)), "msg=taken\n");
  ASSERT_TRUE(SendNetworkMessage("happy new year", newYearsEve));
  const std::vector<std::string> files = NetFiles("msg_2026*");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(msg_20260101000000\d{3}\.txt)"))) << files[0];
}

TEST_F(MessageBoard, SendingIntoAMissingFolderFails) {
  TickerSettings.networkFolder = net() + "/missing";
  EXPECT_FALSE(SendNetworkMessage("lost?", At(12, 0)));
  EXPECT_NE(Log().find(" error"), std::string::npos);
}

TEST_F(MessageBoard, UntrustedFolderContentsAreSkippedOrCutNeverFollowed) {
  Write(app_.file("outside.txt"), "msg=secret from outside\n");
  fs::create_symlink(app_.file("outside.txt"), InNet("msg_a_link.txt"));
  fs::create_directory(InNet("msg_b_folder.txt"));
  Write(InNet("msg_c_no_line_end.txt"), "sender=x\nmsg=no line end");
  Write(InNet("msg_d_binary.txt"), std::string("msg=a\0b\x01"
                                               "c\xff\r\n\x80\x81",
                                               14));
  // A text longer than a line smuggles nothing into the next line.
  Write(InNet("msg_e_long.txt"), "msg=" + std::string(994, 'x') + "expire=1\nto=#all\n");
  Write(InNet("msg_f_huge.txt"), "msg=big\n" + std::string(8 << 20, 'y'));
  Write(InNet("msg_g_empty.txt"), "");
  Write(InNet("msg_h_no_text.txt"), "sender=nobody\n");
  Write(InNet("msg_i.txt.tmp"), "msg=half written\n");
  Write(InNet("notes.txt"), "msg=not a message file\n");

  PollMessages(At(12, 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"no line end", "a b c\xff", std::string(994, 'x'), "big"}));
  EXPECT_EQ(NetworkMessages.list[0].sender, "x");
  EXPECT_TRUE(fs::exists(InNet("msg_e_long.txt"))) << "the smuggled expiry was not read";
  EXPECT_TRUE(fs::exists(app_.file("outside.txt")));
}

TEST_F(MessageBoard, AHundredAreShownAndEveryFileIsStillExaminedForExpiry) {
  for (int i = 0; i < 105; ++i)
    Write(InNet(kivo::core::format("msg_%03d.txt", i)), kivo::core::format("msg=m%d\n", i));
  Write(InNet("msg_999.txt"), "msg=old\nexpire=5\n");
  PollMessages(At(12, 0));
  ASSERT_EQ(NetworkMessages.list.size(), 100u);
  EXPECT_EQ(NetworkMessages.list.front().text, "m0");
  EXPECT_EQ(NetworkMessages.list.back().text, "m99");
  const std::string shown = Read(Data(kCurrentTextFile));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 100);
  EXPECT_FALSE(fs::exists(InNet("msg_999.txt")));
}

TEST_F(MessageBoard, EveryFileOfAFolderWithALongPathIsExamined) {
  // Paths of nearly 4000 characters: a few hundred of them already fill the
  // megabyte a folder listing holds by default.
  std::string deep = net();
  for (int level = 0; deep.size() < 3800; ++level) deep += "/" + std::string(200, char('a' + level));
  fs::create_directories(deep);
  TickerSettings.networkFolder = deep;
  for (int i = 0; i < 400; ++i)
    Write(deep + kivo::core::format("/msg_%03d.txt", i), kivo::core::format("msg=m%d\nexpire=5\n", i));
  Write(deep + "/msg_999.txt", "msg=kept\n");
  PollMessages(At(12, 0));
  EXPECT_EQ(Texts(), std::vector<std::string>{"kept"});
  EXPECT_EQ(kivo::core::list_folder(deep + "/msg_*", {}, 1000, 1 << 30).size(), 1u) << "all expired ones removed";
}

TEST_F(MessageBoard, APollReportsAChangedListEvenWithTheSameByteSum) {
  Write(InNet("msg_1.txt"), "msg=ab\n");
  EXPECT_TRUE(PollMessages(At(12, 0)));
  EXPECT_FALSE(PollMessages(At(12, 0)));
  const uint32_t sum = NetworkMessages.checksum;
  Write(InNet("msg_1.txt"), "msg=ba\n");
  EXPECT_TRUE(PollMessages(At(12, 0)));
  EXPECT_EQ(NetworkMessages.checksum, sum);
}

TEST_F(MessageBoard, GroupMessagesReachTheGroupAndTheSenderOnly) {
  TickerSettings.nameAndGroups = 1;
  TickerSettings.receiverMode = 2;
  SaveReceiverChoice(
      {{"Group 1", false}, {"Group 2", false}, {"Group 3", true}, {"Group 4", false}, {"Group 5", false}});
  ASSERT_TRUE(SendNetworkMessage("for group 3", At(12, 0)));
  EXPECT_NE(Read(InNet(NetFiles("msg_*")[0])).find("to=Anna\nto=#grp3\n"), std::string::npos);

  const struct {
    const char* name;
    int groupFlags;
    int nameAndGroups;
    bool shown;
  } readers[] = {
      {"Bert", 4, 1, true},  // bit 4 is group 3
      {"Bert", 1 | 2 | 8 | 16, 1, false},
      {"Anna", 0, 1, true},   // the sender
      {"anna", 0, 1, false},  // names compare exactly
      {"Bert", 0, 0, true},   // without names and groups every message shows
  };
  for (const auto& r : readers) {
    TickerSettings.tickerName = r.name;
    TickerSettings.groupFlags = r.groupFlags;
    TickerSettings.nameAndGroups = r.nameAndGroups;
    PollMessages(At(12, 0));
    EXPECT_EQ(NetworkMessages.list.size(), r.shown ? 1u : 0u) << r.name << " groups " << r.groupFlags;
  }
}

TEST_F(MessageBoard, DeletingRemovesTheFileForEveryone) {
  Write(InNet("msg_1.txt"), "msg=first\nsender=Bert\n");
  Write(InNet("msg_2.txt"), "msg=second\nsender=Carl\n");
  PollMessages(At(12, 0));
  EXPECT_EQ(FillMessageList(), (std::vector<std::string>{"Bert: first", "Carl: second"}));
  EXPECT_FALSE(DeleteNetworkMessage(2));
  EXPECT_FALSE(DeleteNetworkMessage(-1));
  NetworkBoard.pollNow = false;
  const int64_t before = kvmillis();
  ASSERT_TRUE(DeleteNetworkMessage(1));
  EXPECT_GE(kvmillis() - before, 1500) << "the notice stands for one and a half seconds";
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(fs::exists(InNet("msg_2.txt")));
  EXPECT_NE(Log().find("Del msg " + InNet("msg_2.txt")), std::string::npos);
  EXPECT_TRUE(NetworkBoard.pollNow);
  EXPECT_TRUE(DeleteNetworkMessage(1)) << "a second delete of a file already gone does no harm";
  EXPECT_TRUE(fs::exists(InNet("msg_1.txt")));
}

TEST_F(MessageBoard, AMessageThatCannotBeRemovedIsNotReportedAsDeleted) {
  Write(InNet("msg_1.txt"), "msg=stays\n");
  PollMessages(At(12, 0));
  // Something that cannot go stands in its place now (as another user's file
  // does in a folder where only owners delete).
  fs::remove(InNet("msg_1.txt"));
  fs::create_directory(InNet("msg_1.txt"));
  Write(InNet("msg_1.txt/inside"), "x");
  EXPECT_FALSE(DeleteNetworkMessage(0));
  EXPECT_NE(Log().find("Del msg " + InNet("msg_1.txt")), std::string::npos);
  EXPECT_NE(Log().find(" error"), std::string::npos);
  EXPECT_FALSE(noticeShown());
}

}  // namespace
