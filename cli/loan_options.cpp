#include "cli/loan_options.h"

#include <array>
#include <cctype>
#include <cmath>

#include "charset/cp437.h"
#include "loan/entry_date.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

constexpr std::array<KnownOption, 16> kKnown{{
    {"amount", 0, true},
    {"rate", 0, true},
    {"term", 0, true},
    {"frequency", 0, true},
    {"pair", 0, true},
    {"first-due", 0, true},
    {"payment", 0, true},
    {"odd-days", 0, true},
    {"funded", 0, true},
    {"exact-days", 0, false},
    {"thirty-day-months", 0, false},
    {"fixed-principal", 0, false},
    {"no-fixed-principal", 0, false},
    {"full-payout", 0, false},
    {"no-full-payout", 0, false},
    {"name", 0, true},
}};

constexpr std::array<std::string_view, 6> kFrequencyWords = {"monthly", "quarterly", "semi-annual",
                                                             "annual",  "bi-weekly", "semi-monthly"};

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

std::string NotANumber(std::string_view option, std::string_view value) {
  return "--" + std::string(option) + " wants a number, not '" + std::string(value) + "'";
}

// A number option written into its field with `picture`.
std::optional<std::string> TypeNumber(const ParsedCommand& command, std::string_view option, std::string_view picture,
                                      std::string& field) {
  const std::string* value = command.Last(option);
  if (!value) return std::nullopt;
  const auto number = ReadNumberOption(*value);
  if (!number) return NotANumber(option, *value);
  field = FormatNumber(*number, picture);
  return std::nullopt;
}

// A date option written into its field as the field's own check leaves it.
std::optional<std::string> TypeDate(const ParsedCommand& command, std::string_view option, std::string_view refusal,
                                    std::string& field) {
  const std::string* value = command.Last(option);
  if (!value) return std::nullopt;
  const auto date = ReadOptionDate(*value);
  if (!date) return "--" + std::string(option) + " '" + *value + "': " + std::string(refusal);
  field = FormatDate(*date);
  return std::nullopt;
}

// Which of two opposite switches was given last, if either.
std::optional<bool> LastSwitch(const ParsedCommand& command, std::string_view on, std::string_view off) {
  for (auto it = command.options.rbegin(); it != command.options.rend(); ++it) {
    if (it->name == on) return true;
    if (it->name == off) return false;
  }
  return std::nullopt;
}

}  // namespace

const std::span<const KnownOption> kLoanOptions{kKnown};

std::optional<int> FrequencyOption(std::string_view text) {
  const std::string word = Lowered(text);
  for (std::size_t k = 0; k < kFrequencyWords.size(); ++k)
    if (word == kFrequencyWords[k]) return static_cast<int>(k) + 1;
  return std::nullopt;
}

std::optional<std::string> ApplyLoanOptions(const ParsedCommand& command, LoanEntry& entry,
                                            SemiMonthlyDueDays& dueDays) {
  if (const std::string* name = command.Last("name")) {
    // A text box holds one line; the name is printed as the heading's line.
    for (char c : *name)
      if (static_cast<unsigned char>(c) < 32 || c == 127) return std::string("--name holds a control character");
    entry.txtName = cp437::FromUtf8(*name);
  }
  if (auto problem = TypeNumber(command, "amount", "########0.00", entry.txtAmount)) return problem;
  if (const std::string* rate = command.Last("rate")) {
    std::string number = *rate;
    if (!number.empty() && number.back() == '%') number.pop_back();
    const auto value = ReadNumberOption(number);
    if (!value) return NotANumber("rate", *rate);
    entry.txtRate = FormatNumber(*value, "#0.00");
  }
  if (const std::string* term = command.Last("term")) {
    if (!ReadNumberOption(*term)) return NotANumber("term", *term);
    entry.txtTerm = *term;  // the term field keeps what was typed
  }
  if (const std::string* frequency = command.Last("frequency")) {
    const auto index = FrequencyOption(*frequency);
    if (!index)
      return "--frequency '" + *frequency + "': monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly";
    entry.optFreq = *index;
  }
  if (const std::string* pair = command.Last("pair")) {
    const auto index = ReadNumberOption(*pair);
    if (!index || *index != std::floor(*index) || *index < 1 || *index > 4)
      return "--pair '" + *pair + "': 1 (1st & 16th), 2 (5th & 20th), 3 (10th & 25th) or 4 (15th & 30th)";
    ApplyDayPair(dueDays, static_cast<int>(*index));
  }
  if (auto problem = TypeDate(command, "first-due", "Please use `mm/dd/yy[yy]' format!", entry.txtPymt1))
    return problem;
  if (auto problem = TypeNumber(command, "payment", "#######0.00", entry.txtPymt)) return problem;
  if (auto problem = TypeNumber(command, "odd-days", "##0", entry.txtOdd)) return problem;
  if (auto problem = TypeDate(command, "funded", "Please use format 'MM/DD/YY[YY]'", entry.txtStartDt)) return problem;
  if (auto exact = LastSwitch(command, "exact-days", "thirty-day-months")) entry.exactDays = *exact;
  if (auto fixed = LastSwitch(command, "fixed-principal", "no-fixed-principal")) entry.chkFix = *fixed ? 1 : 0;
  if (auto full = LastSwitch(command, "full-payout", "no-full-payout")) entry.chkBalDue = *full ? 1 : 0;
  return std::nullopt;
}

}  // namespace quarlo::cli
