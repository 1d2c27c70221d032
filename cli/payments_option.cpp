/*
 * Turns one written payment series into a PaymentSeries, or into a message saying what is wrong
 * with it. The text is cut at its one '@': the left part gives the count and amount, the right
 * part the date and unit. Pieces are checked as they are read and the first bad one ends the
 * reading, so a line comes back only when all of it holds.
 */
#include "cli/payments_option.h"

#include <cctype>

#include "cli/command_options.h"
#include "loan/entry_date.h"

namespace quarlo::cli {
namespace {

PaymentsReading Mistake(std::string text) { return {std::nullopt, std::move(text)}; }

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Digits are refused here, which is what tells a unit from the year of a slashed date; the hyphen
// is let through for names such as semi-monthly.
bool IsUnitWord(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

}  // namespace

PaymentsReading ReadPaymentsOption(std::string_view text) {
  const std::string shown = "'" + std::string(text) + "'";
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
    return Mistake("--payments wants [COUNTx]AMOUNT@FIRSTDATE[/UNIT], not " + shown);
  std::string_view amountText = text.substr(0, at);
  std::string_view when = text.substr(at + 1);

  PaymentSeries line;
  if (const std::size_t x = amountText.find_first_of("xX"); x != std::string_view::npos) {
    const std::string_view count = amountText.substr(0, x);
    // An empty count ("x200@...") fails here, and five digits at most keep std::stoi in range:
    // 99999 converts and is then refused by the kMostPayments bound.
    if (!AllDigits(count) || count.size() > 5)
      return Mistake("--payments: the number of payments in " + shown + " is not a whole number");
    line.count = std::stoi(std::string(count));
    if (line.count < 1 || line.count > kMostPayments)
      return Mistake("--payments: " + shown + " asks for " + std::string(count) + " payments; 1 to " +
                     std::to_string(kMostPayments) + " are taken");
    amountText.remove_prefix(x + 1);
  }
  const auto amount = ReadNumberOption(amountText);
  if (!amount) return Mistake("--payments: the amount in " + shown + " is not a number");
  // Written as a negated comparison so that a NaN would be refused too.
  if (!(*amount > 0)) return Mistake("--payments: the amount in " + shown + " must be more than 0.00");
  line.amount = *amount;

  // In "03/01/1978/semi-monthly" the last slash is followed by a word, so the unit is cut off; in
  // "03/01/1978" it is followed by 1978, so the whole text stays a date.
  if (const std::size_t slash = when.rfind('/');
      slash != std::string_view::npos && IsUnitWord(when.substr(slash + 1))) {
    const std::string_view word = when.substr(slash + 1);
    const auto unit = UnitPeriodNamed(word);
    if (!unit)
      return Mistake("--payments: unknown unit '" + std::string(word) +
                     "': weekly, bi-weekly, four-weekly, semi-monthly, monthly, bi-monthly, quarterly, semi-annual "
                     "or annual");
    line.unit = *unit;
    when = when.substr(0, slash);
  }
  const auto first = ReadOptionDate(when);
  if (!first) return Mistake("--payments: the date in " + shown + " is not a date (MM/DD/YYYY or YYYY-MM-DD)");
  line.firstDue = *first;
  // Called just for the CalendarError it may throw. The last of 36 payments is 35 steps after the
  // first, hence count - 1; if that one lies in the calendar, the earlier ones do.
  try {
    NthDueDate(line.firstDue, line.unit, line.count - 1);
  } catch (const CalendarError&) {
    return Mistake("--payments: the payments of " + shown + " run past 12/31/2078");
  }
  return {line, ""};
}

}  // namespace quarlo::cli
