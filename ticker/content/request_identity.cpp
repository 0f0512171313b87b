#include "ticker/content/request_identity.h"

#ifndef VABREL_VERSION
#define VABREL_VERSION "0"
#endif
#ifndef VABREL_PROJECT_URL
#define VABREL_PROJECT_URL "https://vabrel.org"
#endif

const char* ProgramVersion() { return VABREL_VERSION; }
const char* ProjectUrl() { return VABREL_PROJECT_URL; }

std::string TickerUserAgent() { return std::string("Vabrel/") + ProgramVersion() + " (+" + ProjectUrl() + ")"; }

std::string FeedAcceptHeader() {
  return "Accept: application/rss+xml, application/atom+xml, application/feed+json, application/xml;q=0.9, "
         "text/xml;q=0.9, */*;q=0.8";
}
