// The Truth in Lending disclosure of a loan, worked out from the loan's own
// schedule: its payments as the schedule makes them, due on the schedule's
// dates, against the amount financed on the day the loan is consummated.
//
//   consummation     the funded date when interest runs by exact days; with
//                    30-day months, one payment period before the first due
//                    date and the odd days before that;
//   payments         the schedule's lines but those of months a payment
//                    plan skips, which pay nothing;
//   amount financed  the loan amount less the prepaid finance charge;
//   finance charge   the schedule's total interest plus the prepaid charge;
//   total of payments  the schedule's payments added up; a balance the
//                    schedule leaves unpaid (no full payout) is owed with
//                    the last payment and counted in it.
// The APR is measured in the unit period of the loan's frequency, from the
// note rate; the APRC in years. A loan whose payments have no rate (a
// prepaid charge as large as the loan, say) keeps its failure in `apr` and
// `aprc` (AprResult), and everything else is still worked out.
//
// Nothing here moves the program's shared due-date walk or semi-monthly
// half: the schedule is walked on copies. Failures of the schedule itself
// are thrown as GenerateSchedule throws them (IncompleteLoanTerms,
// CalendarError, ArithmeticFailure).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "disclosure/annual_percentage_rate.h"
#include "disclosure/payment_series.h"
#include "disclosure/unit_period.h"
#include "loan/calendar.h"
#include "loan/loan_terms.h"
#include "schedule/schedule_items.h"

namespace quarlo {

struct DisclosureOptions {
  double prepaidFinanceCharge = 0;                    // points and fees paid at closing
  std::optional<double> disclosedApr = std::nullopt;  // in percent (9.5), checked against the tolerance
  // The payments' periods are irregular although the schedule walks the
  // loan's frequency: the wider tolerance. A payment plan that makes them
  // so (PlanMakesPaymentsIrregular: skipped months, interest only, extra
  // principal along the way) counts as irregular without it.
  bool irregularPeriods = false;
};

struct LoanDisclosure {
  DayNumber consummation = 0;
  double amountFinanced = 0;
  double financeCharge = 0;
  double totalOfPayments = 0;
  double prepaidFinanceCharge = 0;
  double unpaidBalance = 0;  // counted in the last payment; 0 with full payout
  std::vector<Payment> payments;
  // The payment schedule as disclosed: runs of equal payments, an odd first
  // or last payment on a line of its own.
  std::vector<PaymentSeries> paymentSchedule;
  UnitPeriod unit = UnitPeriod::Monthly;
  TransactionKind kind = TransactionKind::Regular;
  AprResult apr;
  AprResult aprc;
  std::optional<double> disclosedApr;
  bool withinTolerance = true;  // of the disclosed APR; true when none was given
};

// A schedule writer that keeps the payment lines and the totals, for
// DiscloseSchedule; clear() keeps its memory for the next loan.
class ScheduleCollector : public ScheduleWriter {
 public:
  bool WriteHeading(const ScheduleHeading&) override { return true; }
  bool WritePaymentLine(const PaymentLine& line) override;
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals& totals) override;
  void clear();

  std::vector<PaymentLine> lines;
  ScheduleTotals totals;
};

// Runs the loan's schedule and discloses it.
LoanDisclosure DiscloseLoan(const LoanTerms& terms, const DisclosureOptions& options = {});

// The same from a schedule already run (its payment lines and totals), for
// a caller that writes the schedule too and keeps its lines.
LoanDisclosure DiscloseSchedule(const LoanTerms& terms, std::span<const PaymentLine> lines,
                                const ScheduleTotals& totals, const DisclosureOptions& options = {});
// The same into `into`, whose memory serves the next loan of a batch.
void DiscloseScheduleInto(LoanDisclosure& into, const LoanTerms& terms, std::span<const PaymentLine> lines,
                          const ScheduleTotals& totals, const DisclosureOptions& options = {});

// Discloses a loan while its schedule is written, from the lines as they
// come: for a caller that hands the schedule to a writer of its own as
// well and keeps none of it. The schedule's walk is the caller's. Finish
// once its totals are in; `into` is then the disclosure, as
// DiscloseSchedule gives it.
class ScheduleDiscloser final : public ScheduleWriter {
 public:
  ScheduleDiscloser(LoanDisclosure& into, const LoanTerms& terms);
  bool WriteHeading(const ScheduleHeading& heading) override;
  bool WritePaymentLine(const PaymentLine& line) override;
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals& totals) override;
  void Finish(const DisclosureOptions& options = {});

 private:
  LoanDisclosure& d_;
  const LoanTerms& terms_;
  bool semiMonthly_;
  int nominalDay_;  // the loan's, but for semi-monthly payments
  long double total_ = 0;
  double lastPayment_ = 0;  // the last line's payment, and in cents
  double lastCents_ = 0;
  ScheduleTotals totals_;
};

// InterestStartDate (schedule/payoff_quote.h): the day interest starts.
DayNumber ConsummationDate(const LoanTerms& terms);

}  // namespace quarlo
