/*
 * Finds what is owed on a day by running the loan's schedule into a writer that keeps just the
 * latest payment line, then works out interest on that line's balance. QuotePayoff settles the
 * start of interest first, since that day both refuses earlier quotes and stands in for the last
 * payment's date when no line was kept. Reading the basis text is separate and needs no loan.
 */
#include "schedule/payoff_quote.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "loan/due_dates.h"
#include "loan/rounding.h"
#include "schedule/generate_schedule.h"

namespace quarlo {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Keeps the last payment line due on or before the day and stops at the
// first one after it.
class PaidBy final : public ScheduleWriter {
 public:
  explicit PaidBy(DayNumber day) : day_(day) {}
  bool WriteHeading(const ScheduleHeading&) override { return true; }
  bool WritePaymentLine(const PaymentLine& line) override {
    if (line.dueDate > day_) return false;
    last = line;
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals&) override { return true; }

  std::optional<PaymentLine> last;

 private:
  DayNumber day_;
};

}  // namespace

std::optional<DayBasis> ReadDayBasis(std::string_view text) {
  text = Trimmed(text);
  if (text == "360") return DayBasis::Days360;
  if (text == "365") return DayBasis::Days365;
  return std::nullopt;
}

DayNumber InterestStartDate(const LoanTerms& terms) {
  if (terms.interestMethod == InterestMethod::ExactDays) return terms.fundedDate;
  const DateParts due = PartsOf(terms.firstDueDate);
  // Goes back one period by month number, borrowing years until the month is 1 or more: a first
  // due date in January with intervalCount 3 gives -2, then October of the year before.
  int month = due.month - terms.intervalCount, year = due.year;
  while (month < 1) {
    month += 12;
    --year;
  }
  const int day = std::min<int>(terms.nominalDueDay, DaysInMonth(year, month));
  // Worked in long double so that a huge oddDays meets the range test before the cast to
  // DayNumber; the negated test refuses NaN too.
  const long double start = static_cast<long double>(MakeDate(year, month, day)) - std::floor(terms.oddDays);
  if (!(start >= INT32_MIN && start <= INT32_MAX) || !IsCalendarDay(static_cast<DayNumber>(start)))
    throw CalendarError("The loan would start before 01/01/1753");
  return static_cast<DayNumber>(start);
}

PayoffQuote QuotePayoff(const LoanTerms& terms, DayNumber asOf, DayBasis basis) {
  const DayNumber start = InterestStartDate(terms);
  if (asOf < start)
    throw PayoffRefused("A payoff on " + FormatDate(asOf) + " is before the loan's interest starts on " +
                        FormatDate(start) + "!");
  // The walk and the day pair's half are local copies, because GenerateSchedule moves both.
  DueDateWalk walk;
  SemiMonthlyDueDays dueDays = terms.dueDays;
  PaidBy paid(asOf);
  GenerateSchedule(terms, "", "", walk, dueDays.lastHalf, paid);

  PayoffQuote quote;
  quote.beforeFirstPayment = !paid.last;
  quote.balance = RoundToCents(paid.last ? paid.last->balance : terms.principal);
  quote.lastPayment = paid.last ? paid.last->dueDate : start;
  quote.days = asOf - quote.lastPayment;
  const long double yearDays = static_cast<int>(basis);
  quote.perDiem = RoundToCents(StoreDouble(static_cast<long double>(quote.balance) * terms.annualRate / yearDays));
  // Starts from the unrounded daily figure: 10,000.00 at 0.07 over 365 has a perDiem of 1.92, yet
  // 30 days come to 57.53, not 57.60.
  quote.interest =
      RoundToCents(StoreDouble(static_cast<long double>(quote.days) * quote.balance * terms.annualRate / yearDays));
  quote.payoff = RoundToCents(StoreDouble(static_cast<long double>(quote.balance) + quote.interest));
  return quote;
}

}  // namespace quarlo
