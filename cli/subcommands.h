// The commands given as the first word on the command line, which run
// without a terminal: "schedule", "solve", "apr" and "payoff".
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_result.h"
#include "cli/option_help.h"

namespace quarlo::cli {

bool IsSubcommand(std::string_view word);

// `args` begin with the command's word.
CommandResult RunSubcommand(std::span<const std::string> args);

// The commands' help, for the manual page and the shell completion.
std::vector<CommandHelp> SubcommandHelp();

// Writes the result's two texts to `out` and `err` and returns the exit
// status. Output that cannot be written in full (a full disk, a closed
// pipe) is reported and ends with status 1: it must not pass for done.
int DeliverResult(const CommandResult& result, std::FILE* out, std::FILE* err);

}  // namespace quarlo::cli
