// Receivers and groups: whom a "to=" line means, the group name files, the
// receiver list with its remembered check marks and the receivers of a send.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;

class Receivers : public network_test::BoardTest {};

TEST(IsAddressedTo, AllTheOwnNameOrAGroupOfTheReader) {
  const struct {
    const char* receiver;
    const char* name;
    int groups;
    bool addressed;
  } cases[] = {
      {"#all", "Anna", 0, true},
      {"Anna", "Anna", 0, true},
      {"anna", "Anna", 0, false},
      {"Anna ", "Anna", 0, false},
      {"#grp1", "Anna", 1, true},
      {"#grp3", "Anna", 4, true},
      {"#grp3", "Anna", 1 | 2 | 8 | 16, false},
      {"#grp5", "Anna", 16, true},
      {"#grp6", "Anna", 0xff, false},
      {"#grp0", "Anna", 0xff, false},
      {"#grp33", "Anna", 0xff, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsAddressedTo(c.receiver, c.name, c.groups), c.addressed) << c.receiver << " / " << c.name;
}

TEST_F(Receivers, GroupNamesComeFromTheFolderAndMissingOnesAreCreated) {
  Write(InNet("groupname2.txt"), "Sales\r\nsecond line\n");
  Write(InNet("groupname4.txt"), "   \n");
  Write(InNet("groupname5.txt"), std::string(60, 'L'));
  TickerSettings.language = 1;
  EXPECT_TRUE(ReadGroupNames());
  EXPECT_EQ(GroupNamesRead[1], "Sales");
  EXPECT_EQ(GroupNamesRead[4], std::string(39, 'L'));
  EXPECT_EQ(GroupNamesRead[3], "") << "an empty file names nothing";
  EXPECT_EQ(Read(InNet("groupname1.txt")), "Gruppe 1");
  EXPECT_EQ(Read(InNet("groupname3.txt")), "Gruppe 3");
  EXPECT_EQ(Read(InNet("groupname4.txt")), "   \n") << "existing files are never replaced";

  // A second ticker of the folder sees the same names.
  TickerSettings = TickerSettingsRecord{};
  GroupNamesRead = {};
  TickerSettings.networkFolder = net();
  GroupNamesRead[0] = "Group 1";
  EXPECT_TRUE(ReadGroupNames());
  EXPECT_EQ(GroupNamesRead[0], "Gruppe 1");
  EXPECT_EQ(GroupNamesRead[1], "Sales");
}

TEST_F(Receivers, AGroupNameFileThatIsALinkIsNeitherReadNorReplaced) {
  Write(app_.file("elsewhere"), "Secret\n");
  fs::create_symlink(app_.file("elsewhere"), InNet("groupname1.txt"));
  ReadGroupNames();
  EXPECT_EQ(GroupNamesRead[0], "");
  EXPECT_EQ(Read(app_.file("elsewhere")), "Secret\n");
}

TEST_F(Receivers, TheListTakesItsCheckMarksFromTheChoiceFileOfTheMode) {
  NetworkUsers.names = {"Bert", "Carl", "Dora"};
  Write(Data(kUserChoiceFile), "0\n1\n");
  Write(Data(kGroupChoiceFile), "1\n0\n0\n0\n7\n");
  GroupNamesRead[1] = "Sales";

  TickerSettings.receiverMode = 1;
  std::vector<ReceiverEntry> list = FillReceiverList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].name, "Carl");
  EXPECT_EQ((std::vector<bool>{list[0].checked, list[1].checked, list[2].checked}),
            (std::vector<bool>{0, 1, 0}));

  TickerSettings.receiverMode = 2;
  list = FillReceiverList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].name, "Group 1");
  EXPECT_EQ(list[1].name, "Sales");
  EXPECT_TRUE(list[0].checked);
  EXPECT_TRUE(list[4].checked);

  TickerSettings.receiverMode = 0;
  EXPECT_TRUE(FillReceiverList().empty());
}

TEST_F(Receivers, TheSavedChoiceDecidesTheReceiversEvenWhenTheUserListMovesOn) {
  TickerSettings.nameAndGroups = 1;
  TickerSettings.receiverMode = 1;
  NetworkUsers.names = {"Bert", "Carl", "Dora"};
  SaveReceiverChoice({{"Bert", false}, {"Carl", true}, {"Dora", true}});
  EXPECT_EQ(Read(Data(kUserChoiceFile)), "0\n1\n1\n");
  NetworkUsers.names = {"Abel", "Bert", "Carl", "Dora"};  // a new ticker sorts first
  EXPECT_EQ(MessageReceivers(), (std::vector<std::string>{"Anna", "Carl", "Dora"}));

  TickerSettings.nameAndGroups = 0;
  SaveReceiverChoice({{"Bert", true}});
  EXPECT_EQ(Read(Data(kUserChoiceFile)), "0\n1\n1\n") << "written only with names and groups on";
  EXPECT_EQ(MessageReceivers(), (std::vector<std::string>{"Anna", "#all"}));
}

TEST_F(Receivers, WithoutASavedChoiceTheChoiceFilesDecide) {
  TickerSettings.nameAndGroups = 1;
  Write(Data(kGroupChoiceFile), "0\n1\n0\n0\n1\n");
  Write(Data(kUserChoiceFile), "1\n");
  NetworkUsers.names = {"Bert"};
  const struct {
    int receiverMode;
    std::vector<std::string> receivers;
  } cases[] = {
      {0, {"Anna", "#all"}},
      {1, {"Anna", "Bert"}},
      {2, {"Anna", "#grp2", "#grp5"}},
  };
  for (const auto& c : cases) {
    TickerSettings.receiverMode = c.receiverMode;
    EXPECT_EQ(MessageReceivers(), c.receivers) << "receiverMode " << c.receiverMode;
  }
}

}  // namespace
