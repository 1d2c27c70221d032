// How a command given on the command line words what went wrong on
// standard error: the program's own message texts, in UTF-8 with line
// feeds, after "quarlo: ".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/batch_answers.h"
#include "files/loan_file.h"

namespace quarlo::cli {

// A text the user typed (a file name, an option's value), as it may be
// shown on standard error: control characters (C0, DEL, C1) and bytes that
// are no UTF-8 become \xHH, so that no name can move the cursor, recolour
// the terminal or make a line of its own.
std::string Shown(std::string_view typed);

// A message box's text (PC characters, lines broken with CR LF) as lines
// on standard error: "quarlo: " before the first, "\n" after each.
std::string ErrorLines(std::string_view boxText);

// The box that stopped the Okay step; a question also says how it was
// answered and how to answer it Yes.
std::string RefusalLines(const StoppingBox& box);

// A loan data file that could not be read: the entry window's message,
// then why in plain words ("No such file or directory", "fewer than
// thirteen lines"). `path` in PC characters.
std::string ReadFailureLines(const files::LoanFileFailure& failure, std::string_view path);

// The output file that could not be written: the window's save message and
// the system's reason.
std::string SaveFailureLines(int osError, std::string_view path);

// A name typed on this system in UTF-8, as the PC characters the files
// module takes; none when the code page lacks one of its characters (the
// "?" put in its place could name another file).
std::optional<std::string> PcName(const std::string& name);

// Such a name refused: "quarlo: <what> <name> (its name has characters ...)".
std::string UnnamableLines(std::string_view what, const std::string& name);

// The output file that is the loan data file being read: replacing it
// with the report would lose the loan. `path` as typed.
std::string OutputIsInputLines(std::string_view path);

// A bad option: the mistake (typed words in it are shown escaped), the
// command's usage line and where to read
// more ("Try 'quarlo schedule --help' ...").
std::string UsageLines(std::string_view command, std::string_view mistake, std::string_view usageLine);
// The usage line and where to read more alone, for a command given bare
// whose refusal says what is missing but not how to give it.
std::string UsageHint(std::string_view command, std::string_view usageLine);

}  // namespace quarlo::cli
