// The loan as options ("--amount 10000 --rate 12 --term 12"): each option
// is typed into its field of the entry window, and the field rewritten in
// its picture as the window does when the user leaves it, so that the
// schedule's heading shows what the window would show.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_options.h"
#include "cli/option_help.h"
#include "entry/loan_entry.h"
#include "files/preferences.h"
#include "loan/loan_terms.h"

namespace quarlo::cli {

// The options that describe a loan, for the option table of a command.
extern const std::span<const KnownOption> kLoanOptions;

// The loan options as the help describes them, in the order of the
// entry's fields: a switch and its opposite together.
std::vector<OptionHelp> LoanOptionHelp();

// What a command's loan starts from: the preferences found as the program
// finds them at start-up (files/preferences_location.h), or the built-in
// defaults with --no-preferences.
ProgramDefaults CommandDefaults(const ParsedCommand& command);

// The words --frequency takes, in the order of the option index 1..6.
std::vector<std::string> FrequencyWords();

// monthly, quarterly, semi-annual, annual, bi-weekly, semi-monthly (any
// letter case) as the option index 1..6.
std::optional<int> FrequencyOption(std::string_view text);

// Types the loan options found in `command` into `entry`, in their fields'
// pictures: --amount "########0.00", --rate "#0.00" (a trailing "%"
// allowed), --payment "#######0.00", --odd-days "##0", --term as typed, the
// two dates "mm/dd/yyyy". --pair chooses the shared semi-monthly pair (and
// applies it). The payment plan's parts (--skip-months jul,aug, --extra
// 12:500, --extra-from 13:100, --balloon-after 60, --interest-only 12) are
// read as loan/plan_text.h reads them, each into its part of the entry's
// plan. Returns what is wrong with a value, for a usage message
// ("--amount wants a number, not '10,000'"), or nothing.
std::optional<std::string> ApplyLoanOptions(const ParsedCommand& command, LoanEntry& entry,
                                            SemiMonthlyDueDays& dueDays);

}  // namespace quarlo::cli
