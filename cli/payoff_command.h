// "quarlo payoff": what pays a loan off on a given day, as the Payment Plan
// window's payoff quote gives it: the balance after the last payment due
// on or before that day, plus a day's interest for each day since.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/command_result.h"
#include "cli/option_help.h"

namespace quarlo::cli {

inline constexpr const char* kPayoffUsageLine =
    "quarlo payoff [FILE.qrl] [LOAN OPTION]... --as-of DATE [--basis 360|365] [--yes] [--no-preferences]";

// `args` are the words after "payoff". The loan is a loan data file's, or
// the options' (from the preferences, as "quarlo schedule" starts one),
// plan and all, checked by the Okay step with its questions answered No
// (Yes with --yes). Status 0 with "name: value" lines in `out`:
//   payoff: 15083.33
//   per diem: 3.33
//   interest: 83.33
//   days: 25
//   balance: 15000.00
//   last payment: 1996-03-01     (before the first payment:
//                                 interest from: DATE)
// The year is --basis, else the preference (files/further_preferences.h,
// set on the Payment Plan window), else 365 days.
// 1 with the reason in `err` for a file or a loan refused, or a day before
// interest starts; 2 for a bad option (no --as-of, a --basis other than
// 360 or 365, two loan data files).
CommandResult RunPayoffCommand(std::span<const std::string> args);

// Every option the command reads, and its help, from its table of options.
std::vector<KnownOption> PayoffKnownOptions();
CommandHelp PayoffCommandHelp();

}  // namespace quarlo::cli
