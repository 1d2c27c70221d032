// What a payment plan (loan/payment_plan.h) makes of a loan's term before
// its schedule is walked: how many payments the term holds once months are
// skipped, whether the plan can be met, the payment the Okay step fills in
// for a payment left at 0, and whether the plan makes the payments
// irregular.
//
// Every function takes a record complete but for its payment (the Okay step
// calls them once the term, the first due date and the day pair are
// settled). They count the months the schedule's due dates fall in without
// making the dates (so a term past the calendar's end is the schedule's
// failure, not theirs), and move neither the program's walk nor its day
// pair. A payment that does not fit throws ArithmeticFailure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "loan/loan_terms.h"
#include "loan/payment_plan.h"

namespace quarlo {

// The number of payment periods of the term: the whole part of termMonths
// x periodsPerYear / 12 + 0.005 (5 months bi-weekly, 10.83 periods, gives
// 10). Throws ArithmeticFailure("Overflow") past 32767.
std::int16_t ScheduledPaymentCount(const LoanTerms& terms);

struct PlannedPayments {
  std::int16_t periods = 0;      // ScheduledPaymentCount
  std::int16_t payments = 0;     // the periods not in a skipped month
  std::int16_t lastPeriod = 0;   // the period of the last payment the plan makes (0: none)
  std::int16_t lastPayment = 0;  // its number: the balloon payment, else `payments`
  std::int16_t skipped = 0;      // periods skipped between the first payment and the last
};

// Walks the due dates only when months are skipped; without a skip every
// period is a payment.
PlannedPayments CountPlannedPayments(const LoanTerms& terms);

// The first thing about terms.plan the loan cannot meet, in the words of
// the entry's other checks (lines broken with CR LF, shown under "ERROR"),
// with the part to mend; none for an empty plan or one that can be met:
// every month skipped, or every payment of the term; a balloon after the
// last payment; interest only for every payment, or past the balloon;
// extra principal of 0.00 or less, more than the loan amount, or with a
// payment after the last.
struct PlanRefusal {
  PlanPart part = PlanPart::SkipMonths;
  std::string text;
  // Extra principal: the amount is what to mend, not the payment number.
  bool amount = false;
};
std::optional<PlanRefusal> CheckPaymentPlan(const LoanTerms& terms);
// The same with the counts of the loan already made.
std::optional<PlanRefusal> CheckPaymentPlan(const LoanTerms& terms, const PlannedPayments& counts);

// What CheckPaymentPlan refuses of the plan alone, whatever the loan, in
// the same words: every month skipped, a payment number or a count below 0,
// extra principal of 0.00 or less, interest only up to the balloon. A
// window checks a plan with it before there is a loan to check it against.
std::optional<PlanRefusal> CheckPlanOnItsOwn(const PaymentPlan& plan);

// The term in months a fixed principal worked out as `payments` payments
// (a whole number and a fraction of one, as DerivedTermMonths counts them)
// takes once the plan's months are skipped: the periods up to the last
// whole payment, the fraction after them. A plan without skipped months
// leaves `payments` periods. Past 360 months the walk stops and the term
// it gives is over 360; a plan that skips every month is the caller's to
// refuse first.
float PlannedTermMonths(const LoanTerms& terms, long double payments);

// The payment, rounded to cents, for a payment left at 0, for a plan that
// can be met. Without skipped months or interest only it is DerivedPayment's
// (loan/derived_terms.h): a balloon or extra principal leave the payment
// that pays the loan over its term. Otherwise, with i the periodic rate:
// level payments pay the balance to 0 at the last payment, the balance
// growing by i a period, a skipped period adding its interest, an
// interest-only payment keeping it as it is; a fixed principal is the
// amount divided by the payments after the interest-only ones.
double PlannedPayment(const LoanTerms& terms);

// True when the plan makes the payment stream irregular for an annual
// percentage rate: a payment skipped before the last payment, more than the
// first payment interest only, or extra principal with a payment other
// than the first or the last (with every payment from the first on, every
// payment carries it). A balloon alone only makes the final payment
// irregular, which a regular stream may have.
bool PlanMakesPaymentsIrregular(const LoanTerms& terms);

}  // namespace quarlo
