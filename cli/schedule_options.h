// The options of "quarlo schedule": its own (the output, the answers, the
// loans of a run) and the loan's (cli/loan_options.h), the usage line and
// the help, all from the one table of each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_options.h"
#include "cli/command_result.h"
#include "cli/option_help.h"

namespace quarlo::cli {

// Every option the command reads: its own, then the loan's.
std::vector<KnownOption> ScheduleKnownOptions();

// "quarlo schedule [--format text|csv|summary] ...", the forms from their table.
extern const std::string kScheduleUsageLine;

// A bad option: status 2, the mistake and the usage line on standard error.
CommandResult ScheduleUsage(std::string_view mistake);

// The command's help: its options from their tables, in sections.
CommandHelp ScheduleCommandHelp();
// What --help prints.
std::string ScheduleHelp();

}  // namespace quarlo::cli
