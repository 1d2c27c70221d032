// The amount that pays a loan off on a given day, as servicing staff quote
// it: the balance after the last payment due on or before that day, plus
// the simple interest on that balance from the payment's due date (from the
// day interest starts, before the first payment), a day's interest being
// the balance x the annual rate / 360 or / 365.
//
// The loan is the one its schedule makes, plan and all, every payment made
// on its due date; a skipped month's due date counts as a payment of 0.00,
// for on that day its interest was added to the balance. Past the last
// payment the quote is what the schedule leaves: 0.00 once paid out.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "loan/calendar.h"
#include "loan/loan_terms.h"

namespace quarlo {

enum class DayBasis : std::int16_t { Days360 = 360, Days365 = 365 };

// The year as the preference and the window's options number it: 0 365
// days (the default, the year the schedule's own exact-day interest
// counts, so that a quote agrees with the schedule), 1 360 days; any other
// number is the default's.
inline DayBasis DayBasisOfChoice(int choice) { return choice == 1 ? DayBasis::Days360 : DayBasis::Days365; }
inline std::int16_t ChoiceOfDayBasis(DayBasis basis) { return basis == DayBasis::Days360 ? 1 : 0; }

// "360" or "365" (blanks around passed over); none for anything else.
std::optional<DayBasis> ReadDayBasis(std::string_view text);

struct PayoffQuote {
  double payoff = 0;          // balance + interest
  double perDiem = 0;         // a day's interest on the balance, rounded to cents
  double interest = 0;        // days x balance x rate / basis, rounded to cents (not days x perDiem)
  double balance = 0;         // after the last payment counted
  DayNumber lastPayment = 0;  // its due date; before the first payment the day interest starts
  bool beforeFirstPayment = false;
  std::int32_t days = 0;  // from lastPayment to the quote's day
};

// A quote for a day before interest starts; its text says so, fit for the
// user.
class PayoffRefused : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The quote for `terms`, a record the Okay step completed, on `asOf`.
// Throws PayoffRefused for a day before InterestStartDate, and what
// GenerateSchedule throws for a record it refuses or a walk that fails.
// Neither the program's due-date walk nor its day pair moves.
PayoffQuote QuotePayoff(const LoanTerms& terms, DayNumber asOf, DayBasis basis);

// The day interest starts to run: the funded date with exact days; with
// 30-day months, which keep no funded date, one payment period before the
// first due date (on the nominal due day, or the month's last day when
// shorter) and the odd days before that. Throws CalendarError before 1753.
DayNumber InterestStartDate(const LoanTerms& terms);

}  // namespace quarlo
