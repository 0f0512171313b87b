// Where a text came from, decided once by the content cycle and carried with
// the text into the assembly, the link opener and the picture loader. Only
// what the user typed or a local file the user chose may type keys into the
// foreground program (key markers), link local files or show local
// pictures; a text from the web, from the shared network folder or from a
// shared feed is written by others and never may; nor may a message that
// came over the session bus.
#pragma once

#include <string>

enum class TextOrigin {
  typed,          // direct input, image texts: typed by the user
  localFile,      // a file the user named (file mode, a path in the feed list)
  web,            // fetched from an http, https or ftp address
  networkFolder,  // messages from the shared network folder
  sharedFeed,     // the feed section a server ticker shares with its clients
  sessionBus,     // a message sent to the ticker over the session bus
};

// Whether texts of this origin may act on the desktop: key markers, links
// to local files, pictures from local files.
inline bool MayDriveDesktop(TextOrigin origin) {
  return origin == TextOrigin::typed || origin == TextOrigin::localFile;
}

// The origin of a source named by address or path: web for a web address
// (scheme in any case), else a local file.
TextOrigin OriginOfSource(const std::string& source);

// "typed", "local file", "web", "network folder", "shared feed".
const char* OriginName(TextOrigin origin);

// "mailto:" (any case) and something after it.
bool IsMailLink(const std::string& address);

// A link any text may carry: a web address, "www." and a name, or a mail
// address ("mailto:" and something); leading blanks and tabs are skipped.
// Everything else names, or may name, something on this computer.
bool IsWebOrMailLink(const std::string& address);
