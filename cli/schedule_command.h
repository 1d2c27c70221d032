// "quarlo schedule": a loan's amortization schedule on standard output (or
// in a file), from a loan data file or from options, with the entry
// window's checks and the printed report's figures.
#pragma once

#include <span>
#include <string>

#include "cli/command_result.h"

namespace quarlo::cli {

inline constexpr const char* kScheduleUsageLine =
    "quarlo schedule [--format text|csv] [--crlf] [-o FILE] [--yes] [--no-preferences] [FILE.qrl] [LOAN OPTION]...";

// `args` are the words after "schedule". The preferences are found as the
// program finds them at start-up (files/preferences_location.h), or left
// out with --no-preferences; today's date is Today(). Status 0 with the schedule in `out`
// (or written to the -o file, `out` empty); 1 with the reason in `err` and
// nothing written when the file, the loan or its schedule is refused; 2
// for a bad option.
CommandResult RunScheduleCommand(std::span<const std::string> args);

}  // namespace quarlo::cli
