// A ticker on a fresh application-data folder beside a fresh network folder,
// with the board's records emptied, on the headless backend.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "ticker/core/command_line.h"
#include "ticker/core/folders.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/network/message_board.h"
#include "ticker/network/network_board.h"
#include "ticker/network/presence.h"
#include "ticker/network/receivers.h"
#include "ticker/network/shared_feeds.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/text/text.h"

namespace network_test {

// 17 March 2025 at the given time of day.
inline kivo::core::LocalTime At(int hour, int minute, int second = 0) {
  return {2025, 3, 17, hour, minute, second, 1};
}

class BoardTest : public kivo::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::create_directories(app_.path() + "/data");
    std::filesystem::create_directories(net());
    ResolveFolders(ParseTickerOptions({"-AppDir=" + app_.path() + "/data"}));
    SetDefaultSettings(TickerSettings, 1920);
    TickerSettings.messageMode = kModeNetwork;
    TickerSettings.networkFolder = net();
    TickerSettings.tickerName = "Anna";
    NetworkMessages = {};
    NetworkUsers = {};
    NetworkBoard = {};
    ReceiverChoice = {};
    GroupNamesRead = {};
    SharedFeeds = {};
  }

  std::string net() const { return app_.path() + "/net"; }
  std::string InNet(const std::string& name) const { return net() + "/" + name; }
  std::string Data(const std::string& name) const { return app_.path() + "/data/" + name; }

  void Write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(kvfile_writetext(text, path.c_str()));
  }
  std::string Read(const std::string& path) const {
    std::string text;
    kvfile_readtext(text, path.c_str());
    return text;
  }
  std::string Log() const { return Read(Data("vabrel.log")); }
  // Names of the entries of the network folder matching the pattern, sorted.
  std::vector<std::string> NetFiles(const char* pattern) const {
    std::vector<std::string> names;
    for (const std::string& path : kivo::core::list_folder(InNet(pattern), {}))
      names.push_back(std::filesystem::path(path).filename().string());
    return names;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const NetworkMessage& m : NetworkMessages.list) texts.push_back(m.text);
    return texts;
  }

  kivo::test::TempDir app_;
};

}  // namespace network_test
