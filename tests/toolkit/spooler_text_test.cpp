// A print job as the spooler is given it: UTF-8 text with the report's
// lines and pages.
#include <gtest/gtest.h>

#include "toolkit/spooler_text.h"

namespace {

// Input is in the PC character set, where 0x82 is é and 0xC4 a horizontal line. The rows expect
// UTF-8 with LF line ends and exactly one LF at the end, even for an empty string.
TEST(SpoolerText, PlainUtf8WithTheSameLinesAndPages) {
  struct Case {
    const char* what;
    // One literal is split after \x07 because the b that follows is a hex digit and would be read
    // into the escape.
    std::string pc;
    std::string spooled;
  } cases[] = {
      {"accents", "Caf\x82 Dupont\r\n", "Caf\u00e9 Dupont\n"},
      {"line and box characters", "\xc4\xc4\xb3\xda\xcd\r\n", "\u2500\u2500\u2502\u250c\u2550\n"},
      {"the help's link markers are left out",
       "See \x11"
       "Loan Basics\x10 here\r\n",
       "See Loan Basics here\n"},
      {"other control codes too",
       "a\x1b\x07"
       "b\x01\x7f\r\n",
       "ab\u2302\n"},
      {"a tab stays", "a\tb\r\n", "a\tb\n"},
      {"a CR or LF alone ends a line", "one\rtwo\nthree\r\n", "one\ntwo\nthree\n"},
      {"a form feed turns the page where it stands", "page 1\r\n\f\r\n\r\nName   Page 2\r\n",
       "page 1\n\f\n\nName   Page 2\n"},
      {"the closing form feed makes no blank page", "last\r\n\f\r\n", "last\n"},
      {"nor do line ends at the end", "last\r\n\r\n\r\n", "last\n"},
      {"an empty job is one empty line", "\r\n", "\n"},
      {"nothing at all too", "", "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::SpoolerText(c.pc), c.spooled) << c.what;
}

}  // namespace
