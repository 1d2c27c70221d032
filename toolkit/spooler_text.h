// A print job as the system's spooler reads it. The program prints in the
// PC character set with CR LF line ends, as a line printer on a parallel
// port takes it; the spooler takes plain UTF-8 text, guesses the kind of a
// job from its bytes and takes PC line characters and link markers for
// binary data (and prints nothing).
#pragma once

#include <string>
#include <string_view>

namespace tk {

// The job as UTF-8 text with the same lines, columns and pages:
// - every PC character becomes its Unicode character (accents, box and line
//   characters);
// - CR LF, and a CR or LF alone, end a line (LF);
// - a form feed stays where it is and turns the page;
// - a tab stays a tab;
// - the other control codes (below 32: the help text's link markers 16
//   and 17, and anything a line printer would take as a command, not a
//   character) are left out, as such a printer would not print them;
// - the line ends and form feeds at the end of the job become one line end,
//   so the last page is never an empty one (a report ends with a form feed).
// A job with nothing to print gives one line end: the spooler refuses an
// empty job, and the user asked for a page.
std::string SpoolerText(std::string_view pcJob);

}  // namespace tk
