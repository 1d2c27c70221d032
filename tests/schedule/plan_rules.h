// The rules every schedule of a loan with a payment plan keeps, checked on
// what generation hands over: for the schedule tests' table of loans and for
// the Okay step's fuzz target. They hold for a positive amount and rate
// whose interest is never negative (with exact days, a funded date not after
// the first due date), while every amount stays below 1e10, where a double
// still holds its cents (the checks allow half a cent; past that the rows
// are not checked).
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "loan/calendar.h"
#include "loan/loan_terms.h"
#include "schedule/planned_payments.h"
#include "schedule/schedule_items.h"

namespace quarlo::testing {

// Everything generation handed over.
struct KeptSchedule final : ScheduleWriter {
  bool WriteHeading(const ScheduleHeading& h) override {
    heading = h;
    return true;
  }
  bool WritePaymentLine(const PaymentLine& line) override {
    rows.push_back(line);
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals& t) override {
    totals = t;
    ended = true;
    return true;
  }

  ScheduleHeading heading;
  std::vector<PaymentLine> rows;
  ScheduleTotals totals;
  bool ended = false;
};

inline bool SameCents(double a, double b) { return std::fabs(a - b) < 0.005; }

// The extra principal the plan puts on payment `number`.
inline double ExtraWith(const PaymentPlan& plan, int number) {
  double extra = 0;
  if (number == plan.extra.payment) extra += plan.extra.amount;
  if (plan.extraFrom.payment != 0 && number >= plan.extraFrom.payment) extra += plan.extraFrom.amount;
  return extra;
}

// The first rule `kept` breaks, in words with the row it concerns; none
// when it keeps them all.
inline std::optional<std::string> BrokenPlanRule(const LoanTerms& terms, const KeptSchedule& kept) {
  const PaymentPlan& plan = terms.plan;
  const PlannedPayments counts = CountPlannedPayments(terms);
  if (!kept.ended) return "the schedule did not reach its totals";
  if (kept.heading.paymentCount != counts.lastPayment) return "the heading does not count the plan's payments";
  if (static_cast<int>(kept.rows.size()) > counts.lastPeriod) return "rows past the plan's last payment";

  double balance = terms.principal, principalSum = 0;
  int number = 0;
  for (std::size_t k = 0; k < kept.rows.size(); ++k) {
    const PaymentLine& row = kept.rows[k];
    const std::string at = " (row " + std::to_string(k + 1) + ", " + FormatDate(row.dueDate) + ")";
    const bool last = k + 1 == kept.rows.size();
    if (std::fabs(row.balance) >= 1e10 || std::fabs(row.payment) >= 1e10) return std::nullopt;
    if (row.skipped != SkipsMonth(plan, MonthOf(row.dueDate))) return "a row skipped in a month not skipped" + at;
    if (!SameCents(row.payment, row.interest + row.principal)) return "payment is not interest + principal" + at;
    if (!SameCents(row.balance, balance - row.principal)) return "balance does not follow from principal" + at;
    if (row.balance < 0) return "a balance below 0.00" + at;
    if (row.skipped) {
      if (row.payment != 0 || !SameCents(row.principal, -row.interest))
        return "a skipped month does not add its interest to the balance" + at;
    } else {
      ++number;
      const double extra = std::fmin(ExtraWith(plan, number), balance);
      if (number <= plan.interestOnlyPayments) {
        if (!SameCents(row.principal, extra)) return "an interest-only payment repays principal" + at;
      } else if (!last && row.balance != 0) {
        // A payment that neither ends the loan nor carries odd days is the
        // regular one and its extra principal.
        if (terms.fixedPrincipal ? !SameCents(row.principal, terms.fixedPrincipalAmount + extra)
                                 : !SameCents(row.payment, terms.payment + extra) && !(k == 0 && terms.oddDays != 0))
          return "a payment is not the regular one with its extra principal" + at;
      }
      if (number == plan.balloonPayment) {
        if (!last) return "the balloon is not the last payment" + at;
        if (!SameCents(row.payment, balance + row.interest) || row.balance != 0)
          return "the balloon does not pay all that is left" + at;
      }
    }
    principalSum += row.principal;
    balance = row.balance;
  }
  if (!SameCents(principalSum, terms.principal - kept.totals.balance))
    return "the principal column does not sum to the amount repaid";
  if (!SameCents(kept.totals.balance, balance)) return "the totals' balance is not the last row's";
  if ((terms.fullPayout || plan.balloonPayment != 0) && balance != 0) return "a full payout leaves a balance";
  if (static_cast<int>(kept.rows.size()) < counts.lastPeriod && balance != 0)
    return "the schedule stopped before its last payment with a balance owed";
  return std::nullopt;
}

}  // namespace quarlo::testing
