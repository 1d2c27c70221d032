// "quarlo apr": the APR (and the EU APRC) of a payment stream, as the
// government's APR tools take one: an amount financed on a funded date and
// the lines of a payment schedule.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/command_result.h"
#include "cli/option_help.h"

namespace quarlo::cli {

inline constexpr const char* kAprUsageLine =
    "quarlo apr --amount-financed A --funded DATE --payments [COUNTx]AMOUNT@DATE[/UNIT]... [--disclosed-apr R] "
    "[--method us|eu]";

// `args` are the words after "apr". Status 0 with "apr: 11.82" and/or
// "aprc: 12.37" (both without --method), and with --disclosed-apr a line
// saying whether it is within the tolerance (disclosure/apr_tolerance.h);
// 3 when it is outside; 1 with the reason on standard error for a stream
// without a rate (a payment before the funded date, a rate above 1000%,
// ...); 2 for a bad option (a missing one, a --payments line that does not
// read).
CommandResult RunAprCommand(std::span<const std::string> args);

// Every option the command reads, and its help, from its table of options.
std::vector<KnownOption> AprKnownOptions();
CommandHelp AprCommandHelp();

}  // namespace quarlo::cli
