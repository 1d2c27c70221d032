// "quarlo schedule --print[=QUEUE]": each loan's report handed to the
// system's spooler as a job of its own, exactly as the print dialog hands a
// report to a port that prints through the spooler: UTF-8 text at 12
// characters an inch, a form feed between pages and none after the last,
// under the title "quarlo: " and the loan's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_options.h"

namespace quarlo::cli {

inline constexpr KnownOption kPrintOption{"print", 0, false, true};

// What the command line asks of --print that cannot be: another output
// (-o) or another form than the report (--format csv or summary). None
// when --print is not given or stands alone.
std::optional<std::string> PrintOptionMistake(const ParsedCommand& command);

// The queue --print names ("" the spooler's default), or none without it.
std::optional<std::string> PrintQueue(const ParsedCommand& command);

// Hands the report (the printer's bytes, PC characters) to the queue.
// Nothing when the spooler took it; else the lines for standard error, as
// the window says it: "The Printer is not ready!", then the spooler's own
// words (its first line of complaint, or why it could not be started).
std::optional<std::string> PrintReport(const std::string& queue, std::string_view pcLoanName,
                                       std::string_view printerBytes);

}  // namespace quarlo::cli
