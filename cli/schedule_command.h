// "quarlo schedule": a loan's amortization schedule on standard output (or
// in a file), from a loan data file or from options, with the entry
// window's checks and the printed report's figures; or the schedules of
// many loans.
#pragma once

#include <span>
#include <string>

#include "cli/command_result.h"
#include "cli/loan_batch.h"
#include "cli/schedule_options.h"

namespace quarlo::cli {

// `args` are the words after "schedule". The preferences are found as the
// program finds them at start-up (files/preferences_location.h), or left
// out with --no-preferences; today's date is Today(). Status 0 with the schedule in `out`
// (or written to the -o file, `out` empty); 1 with the reason in `err` and
// nothing written when the file, the loan or its schedule is refused; 2
// for a bad option.
//
// Many loans (cli/batch_command.h) are written to `streams` as the run goes
// rather than into the result: to standard output and error by default.
CommandResult RunScheduleCommand(std::span<const std::string> args, const BatchStreams& streams = {});

}  // namespace quarlo::cli
