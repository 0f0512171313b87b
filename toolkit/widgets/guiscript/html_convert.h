// Turns a help page written in a small HTML subset into GUIScript markup,
// so that it can be laid out like any dialog page. Main thread only (it
// looks for picture files in the current folder).
//
// Understood: text with the entities auml, ouml, uuml, Auml, Ouml, Uuml,
// szlig, sect, amp, micro, nbsp, lt, gt; the tags br, b, span (bold and
// "color: rgb(r,g,b)"), big, small, hr, pre, img (src=), center, ul, ol,
// li, h1 to h5, font color="#RRGGBB", a href= (a link named htmllink_NNN),
// a name= (a saved point htmlypos_NNN), and the comments "!-- ysize=N",
// "!-- save=", "!-- restore=", "!-- xsave=", "!-- xrestore=", "!-- xinc=",
// "!-- yinc=". Everything else gives nothing. Tag names are lower case.
#pragma once

#include <string>

// At most this much of a file is read.
constexpr long long kvhtml_max_file = 4LL << 20;

// Converts the body of the HTML file into out. Link and anchor numbers both
// start at first_link. False, with out empty, when the file cannot be read
// or has no body tag.
bool kvguiscript_fromhtml(std::string& out, const char* file, int first_link);
// The same from the text of a page.
bool kvguiscript_fromhtmltext(std::string& out, const std::string& html, int first_link);
