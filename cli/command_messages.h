// How a command given on the command line words what went wrong on
// standard error: the program's own message texts, in UTF-8 with line
// feeds, after "quarlo: ".
#pragma once

#include <string>
#include <string_view>

#include "cli/batch_answers.h"
#include "files/loan_file.h"

namespace quarlo::cli {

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

// A bad option: the mistake, the command's usage line and where to read
// more ("Try 'quarlo schedule --help' ...").
std::string UsageLines(std::string_view command, std::string_view mistake, std::string_view usageLine);

}  // namespace quarlo::cli
