#include "disclosure/loan_disclosure.h"

#include <cmath>
#include <cstdint>

#include "disclosure/apr_tolerance.h"
#include "loan/due_dates.h"
#include "loan/rounding.h"
#include "schedule/generate_schedule.h"

namespace quarlo {
namespace {

void RunsOfEqualPayments(std::span<const Payment> payments, UnitPeriod unit, std::vector<PaymentSeries>& runs) {
  for (const Payment& payment : payments) {
    if (!runs.empty() && runs.back().amount == payment.amount) {
      ++runs.back().count;
    } else {
      runs.push_back({1, payment.amount, payment.due, unit});
    }
  }
}

// The day the loan's due dates aim at, as the schedule walks them.
int NominalDayOfLoan(const LoanTerms& terms, DayNumber due) {
  switch (terms.frequency) {
    case PaymentFrequency::BiWeekly:
      return 0;
    case PaymentFrequency::SemiMonthly:
      return DayOf(due) == terms.dueDays.firstDay ? terms.dueDays.firstDay : terms.dueDays.secondDay;
    default:
      return terms.nominalDueDay;
  }
}

}  // namespace

bool ScheduleCollector::WritePaymentLine(const PaymentLine& line) {
  lines.push_back(line);
  return true;
}

bool ScheduleCollector::WriteTotals(const ScheduleTotals& t) {
  totals = t;
  return true;
}

void ScheduleCollector::clear() {
  lines.clear();
  totals = {};
}

DayNumber ConsummationDate(const LoanTerms& terms) {
  if (terms.interestMethod == InterestMethod::ExactDays) return terms.fundedDate;
  // 30-day months go with the month-based frequencies alone.
  const DayNumber periodBefore = NthDueDate(terms.firstDueDate, UnitPeriodOf(terms.frequency), -1);
  const auto oddDays = static_cast<DayNumber>(std::floor(terms.oddDays));
  if (!IsCalendarDay(periodBefore - oddDays))
    throw CalendarError("Date outside the calendar (01/01/1753 to 12/31/2078)");
  return periodBefore - oddDays;
}

LoanDisclosure DiscloseLoan(const LoanTerms& terms, const DisclosureOptions& options) {
  DueDateWalk walk;
  std::int16_t lastHalf = terms.dueDays.lastHalf;
  ScheduleCollector writer;
  GenerateSchedule(terms, "", "", walk, lastHalf, writer);
  return DiscloseSchedule(terms, writer.lines, writer.totals, options);
}

LoanDisclosure DiscloseSchedule(const LoanTerms& terms, std::span<const PaymentLine> lines,
                                const ScheduleTotals& totals, const DisclosureOptions& options) {
  LoanDisclosure d;
  DiscloseScheduleInto(d, terms, lines, totals, options);
  return d;
}

void DiscloseScheduleInto(LoanDisclosure& d, const LoanTerms& terms, std::span<const PaymentLine> lines,
                          const ScheduleTotals& totals, const DisclosureOptions& options) {
  d.payments.clear();
  d.paymentSchedule.clear();
  d.unpaidBalance = 0;
  d.withinTolerance = true;
  d.consummation = ConsummationDate(terms);
  d.unit = UnitPeriodOf(terms.frequency);
  d.prepaidFinanceCharge = options.prepaidFinanceCharge;
  d.payments.reserve(lines.size());
  long double total = 0;
  // In cents, as the report shows them: the schedule's sums may lie a
  // hair off a cent.
  for (const PaymentLine& line : lines) {
    d.payments.push_back({line.dueDate, RoundToCents(line.payment), NominalDayOfLoan(terms, line.dueDate)});
    total += d.payments.back().amount;
  }
  if (RoundToCents(totals.balance) != 0 && !d.payments.empty()) {
    // What the schedule leaves unpaid is still owed, at the end.
    d.unpaidBalance = RoundToCents(totals.balance);
    d.payments.back().amount = RoundToCents(static_cast<long double>(d.payments.back().amount) + d.unpaidBalance);
    total += d.unpaidBalance;
  }
  d.totalOfPayments = RoundToCents(total);
  d.amountFinanced = RoundToCents(static_cast<long double>(terms.principal) - options.prepaidFinanceCharge);
  d.financeCharge = RoundToCents(static_cast<long double>(totals.totalInterest) + options.prepaidFinanceCharge);
  RunsOfEqualPayments(d.payments, d.unit, d.paymentSchedule);
  d.kind = options.irregularPeriods ? TransactionKind::Irregular : ClassifyPayments(d.payments);

  const PaymentStream stream{d.amountFinanced, d.consummation, d.payments};
  d.apr = SolveApr(stream, d.unit, terms.annualRate);
  const long double perYear = LookupUnitPeriod(d.unit).perYear;
  d.aprc = SolveAprc(stream, AprcYear::Days, d.apr.solved() ? std::pow(1 + d.apr.rate / perYear, perYear) - 1 : -1.0L);
  d.disclosedApr = options.disclosedApr;
  if (options.disclosedApr)
    d.withinTolerance = d.apr.solved() && WithinTolerance(*options.disclosedApr, d.apr.rate, d.kind);
}

}  // namespace quarlo
