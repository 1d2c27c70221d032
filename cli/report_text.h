// The printed schedule as a text file of this system: the printer's bytes
// are PC characters with CR LF line ends and a form feed, on a line of its
// own, wherever a page is ejected.
#pragma once

#include <string>
#include <string_view>

namespace quarlo::cli {

// The report's lines in UTF-8, each ended by a line feed; the form-feed
// lines are left out, the page headings of the continuation pages stay.
// A last line without its CR LF keeps its text.
std::string PlatformReportText(std::string_view printerBytes);

}  // namespace quarlo::cli
