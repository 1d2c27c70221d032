// "quarlo solve": the loan calculator's Calc without its window.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/command_result.h"
#include "cli/option_help.h"

namespace quarlo::cli {

inline constexpr const char* kSolveUsageLine =
    "quarlo solve --amount A --rate R --term N --payment P [--frequency F] [--no-preferences]";

// `args` are the words after "solve". The fields start as the calculator
// starts them (amount, term and payment 0, the default rate and frequency
// of the preferences found as at start-up, or the built-in ones with
// --no-preferences); each option is typed into its field and the field
// rewritten in its picture, as leaving it does. Status 0 with the four
// results in `out`, one "name: value" line each (amount, rate, term,
// payment) as the calculator's fields show them; 1 with the solver's
// failure message in `err`; 2 for a bad option.
CommandResult RunSolveCommand(std::span<const std::string> args);

// Every option the command reads, and its help, from its table of options.
std::vector<KnownOption> SolveKnownOptions();
CommandHelp SolveCommandHelp();

}  // namespace quarlo::cli
