// The typed messages of direct input: "msg.txt" in AppData, created with a
// short help text (which shows the markup) when missing. Main thread only.
#pragma once

#include <string>

constexpr const char* kCustomMessagesFile = "msg.txt";

// The help text "msg.txt" starts with, in the interface language (0
// English, 1 German).
std::string DefaultMessagesText(int language);
// Creates "msg.txt" with the help text when it does not exist.
void CreateDefaultMessages();
