// The folder tickers share for messages and presence: its path, bounded reads
// of its untrusted files, the minute stamps they carry. The functions that
// take a folder or a path work on any thread (the board's share thread);
// those that read the settings are the main thread's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/environment/environment.h"

// Minutes since the start of the calendar in local time: day number of the
// date (1 January of year 1 is day 1) × 1440 + hour × 60 + minute.
using MinuteStamp = int64_t;
// The minute a time falls in (seconds dropped).
MinuteStamp MinuteStampOf(const kivo::core::LocalTime& time);
// The nearest minute: 30 seconds and more count as the next minute.
MinuteStamp RoundedMinuteStampOf(const kivo::core::LocalTime& time);
// The leading decimal number of a text (after blanks), 0 when there is none;
// what expiry stamps, versions and check marks in shared files hold. At most
// 18 digits are read, so a foreign number never overflows.
int64_t LeadingNumber(std::string_view text);

// A folder setting as a path: "/" for "\", no final "/", an empty one is
// "."; a relative one counts from the program folder, the folder the
// ticker's relative paths have always meant.
std::string SharedFolderPath(std::string setting);
// The network folder (networkFolder as a path), and the full path of a file in it.
std::string NetworkFolder();
std::string InNetworkFolder(std::string_view name);
// The full path of a file in a folder given as a path.
std::string InSharedFolder(const std::string& folder, std::string_view name);

// Called before each access to the shared folder: the board's share work
// goes through it, so that a test can stand in for a share that stalls and
// see which thread touched it. nullptr (the default) does nothing.
using ShareAccessHook = void (*)();
void SetShareAccessHook(ShareAccessHook hook);
void EnterShare();

// A listing of the network folder stops after this many matching entries
// (a folder far beyond any real board); below it every entry is listed,
// however long the folder's path, so that all tickers list the same files.
constexpr size_t kNetworkListingMax = 100000;

// Full paths of the entries of the network folder whose names match the
// pattern ("msg_*.txt"), in the order of the folder listing (sorted without
// regard to case). Folders are left out; links and other odd entries are
// listed but ReadSharedFileLines refuses them.
std::vector<std::string> ListNetworkFiles(const char* pattern);
std::vector<std::string> ListSharedFiles(const std::string& folder, const char* pattern);

// A line of a shared file keeps at most this many characters; the rest of a
// longer line is dropped (it never becomes a line of its own).
constexpr size_t kSharedLineMax = 998;

// Reads the lines of a regular file that another computer wrote: at most
// max_bytes of it, lines ended by "\n" (a "\r" before it and a last line
// without an end count too), each cut to kSharedLineMax characters, control
// characters turned into blanks. False when the file is missing, vanished or
// is not a regular file (a link, a folder, a pipe).
bool ReadSharedFileLines(const std::string& path, size_t max_bytes, std::vector<std::string>& lines);
// The lines of a text already read, by the same rules.
std::vector<std::string> SplitSharedLines(std::string_view text);

// A text that goes into one line of a shared file: tabs, line ends and other
// control characters become blanks, so that it can never start a line of its own.
std::string OneLineText(std::string_view text);

// Removes a file of the network folder. True when it is gone: a file
// another ticker removed first is no error; a file this user may not remove
// (a folder where only a file's owner deletes it) or a folder put in its
// place is.
bool RemoveNetworkFile(const std::string& path);
