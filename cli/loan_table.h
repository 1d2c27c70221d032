// A table of loans in CSV ("--loans FILE.csv"): a header row naming loan
// options as the command line spells them, one loan a row. A row is turned
// into the options a command line would have given for its loan, so the
// loan options' own rules (ApplyLoanOptions) read every value.
//
// Columns: the options that take a value (amount, rate, term, frequency,
// pair, first-due, payment, odd-days, funded, name, and the payment plan's
// skip-months, extra, extra-from, balloon-after, interest-only), and the switches
// (exact-days, thirty-day-months, fixed-principal, no-fixed-principal,
// full-payout, no-full-payout) holding yes or no (true/false, y/n, 1/0,
// on/off). Names are read without regard to case or blanks around them,
// and may be written with their "--". An empty cell is as a missing
// column: the loan keeps what it starts from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_options.h"

namespace quarlo::cli {

class LoanTable {
 public:
  // The columns the header names; nothing, with `problem` saying what is
  // wrong, for a name that is no loan option, a column named twice or both
  // spellings of one switch.
  static std::optional<LoanTable> FromHeader(const std::vector<std::string>& header, std::string& problem);

  // The row's cells as options, in the columns' order ("--amount 1000" as
  // {"amount", "1000"}, a switch's yes as its own name and its no as the
  // opposite one). Nothing, with `problem` set, for a row whose cells do
  // not match the header's or a switch that is neither yes nor no.
  std::optional<std::vector<GivenOption>> RowOptions(const std::vector<std::string>& row, std::string& problem) const;

  std::size_t width() const { return columns_.size(); }

 private:
  struct Column {
    std::string_view option;
    std::string_view opposite;  // a switch's other spelling; "" for a value
  };
  std::vector<Column> columns_;
};

}  // namespace quarlo::cli
