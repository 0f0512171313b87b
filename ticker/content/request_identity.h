// How the ticker introduces itself to web servers: its User-Agent
// ("Vabrel/VERSION (+PROJECT_URL)") and the formats it accepts, feeds
// first. Any thread.
#pragma once

#include <string>

// The program's version and home page (set by the build).
const char* ProgramVersion();
const char* ProjectUrl();

std::string TickerUserAgent();
// The Accept header line of a feed request.
std::string FeedAcceptHeader();
