// The printer's report as a text file of this system.
#include "cli/report_text.h"

#include <gtest/gtest.h>

namespace quarlo::cli {
namespace {

TEST(PlatformReportText, LineFeedsUtf8AndNoFormFeeds) {
  struct Case {
    const char* what;
    std::string printer;
    std::string text;
  };
  const Case cases[] = {
      {"line ends", "\r\nHEADING\r\n\r\n", "\nHEADING\n\n"},
      {"a page ejected between rows", "ROW 44\r\n\f\r\n\r\nNAME    Page  2\r\n", "ROW 44\n\nNAME    Page  2\n"},
      {"the last form feed", "*****\r\n\f\r\n", "*****\n"},
      {"PC character 12 inside a line is its glyph", "A\fB\r\n",
       "A\xE2\x99\x80"
       "B\n"},
      {"PC characters", "M\x81LLER \x9B\r\n", "M\xC3\xBCLLER \xC2\xA2\n"},
      {"PC characters at both ends", "\x82\x7F\r\n", "\xC3\xA9\xE2\x8C\x82\n"},
      {"a last line without its end", "TOTALS\r\nNOTE", "TOTALS\nNOTE\n"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlatformReportText(c.printer), c.text);
    // Made as the bytes come, in pieces of every size: a line end may be
    // split between two of them.
    for (std::size_t piece = 1; piece <= 3; ++piece) {
      PlatformTextStream stream;
      for (std::size_t at = 0; at < c.printer.size(); at += piece) stream.Write(c.printer.substr(at, piece));
      stream.Close();
      EXPECT_EQ(stream.text(), c.text) << "in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace quarlo::cli
