#include "disclosure/loan_disclosure.h"

#include <cmath>
#include <cstdint>

#include "disclosure/apr_tolerance.h"
#include "loan/due_dates.h"
#include "loan/rounding.h"
#include "schedule/generate_schedule.h"
#include "schedule/payoff_quote.h"
#include "schedule/planned_payments.h"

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

// A payment in cents, as RoundToCents gives it. A schedule's payment is a
// cent already nearly always, which one division shows (such a cent is
// its own rounding); the rounding is for the rest.
double InCents(double amount) {
  const double cents = amount * 100;
  if (std::fabs(cents) < 1e15) {
    const double whole = static_cast<double>(static_cast<std::int64_t>(cents + (cents < 0 ? -0.5 : 0.5)));
    if (whole / 100 == amount) return amount;
  }
  return RoundToCents(amount);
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

// The day interest starts is the day the loan is consummated: one rule for
// the disclosure and the payoff quote.
DayNumber ConsummationDate(const LoanTerms& terms) { return InterestStartDate(terms); }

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
  ScheduleDiscloser discloser(d, terms);
  d.payments.reserve(lines.size());
  for (const PaymentLine& line : lines) discloser.WritePaymentLine(line);
  discloser.WriteTotals(totals);
  discloser.Finish(options);
}

ScheduleDiscloser::ScheduleDiscloser(LoanDisclosure& into, const LoanTerms& terms)
    : d_(into),
      terms_(terms),
      semiMonthly_(terms.frequency == PaymentFrequency::SemiMonthly),
      nominalDay_(semiMonthly_ ? 0 : NominalDayOfLoan(terms, terms.firstDueDate)) {
  d_.payments.clear();
  d_.paymentSchedule.clear();
  d_.unpaidBalance = 0;
  d_.withinTolerance = true;
}

bool ScheduleDiscloser::WriteHeading(const ScheduleHeading& heading) {
  if (heading.paymentCount > 0) d_.payments.reserve(static_cast<std::size_t>(heading.paymentCount));
  return true;
}

bool ScheduleDiscloser::WritePaymentLine(const PaymentLine& line) {
  // A month the plan skips is no payment: its interest went onto the balance.
  if (line.skipped) return true;
  // In cents, as the report shows them: the schedule's sums may lie a
  // hair off a cent.
  // Most payments are the one before them again.
  if (line.payment != lastPayment_ || d_.payments.empty()) {
    lastPayment_ = line.payment;
    lastCents_ = InCents(line.payment);
  }
  d_.payments.push_back(
      {line.dueDate, lastCents_, semiMonthly_ ? NominalDayOfLoan(terms_, line.dueDate) : nominalDay_});
  total_ += d_.payments.back().amount;
  return true;
}

bool ScheduleDiscloser::WriteTotals(const ScheduleTotals& totals) {
  totals_ = totals;
  return true;
}

void ScheduleDiscloser::Finish(const DisclosureOptions& options) {
  LoanDisclosure& d = d_;
  const LoanTerms& terms = terms_;
  const ScheduleTotals& totals = totals_;
  long double total = total_;
  d.consummation = ConsummationDate(terms);
  d.unit = UnitPeriodOf(terms.frequency);
  d.prepaidFinanceCharge = options.prepaidFinanceCharge;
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
  // A plan that skips payments or changes them along the way makes the
  // periods irregular, whatever the payments' amounts look like.
  const bool irregular = options.irregularPeriods || PlanMakesPaymentsIrregular(terms);
  d.kind = irregular ? TransactionKind::Irregular : ClassifyPayments(d.payments);

  const StreamRates rates = SolveRates({d.amountFinanced, d.consummation, d.payments}, d.unit, terms.annualRate);
  d.apr = rates.apr;
  d.aprc = rates.aprc;
  d.disclosedApr = options.disclosedApr;
  if (options.disclosedApr)
    d.withinTolerance = d.apr.solved() && WithinTolerance(*options.disclosedApr, d.apr.rate, d.kind);
}

}  // namespace quarlo
