/*
 * Turns a payment plan into counts, refusals, a term and a payment, built on one walk over the
 * periods that tells its visitor whether each falls in a skipped month. CountPlannedPayments runs
 * that walk from periods to payments, and its counts feed the checks, the payment and the
 * irregularity test; PlannedTermMonths runs it the other way, from payments to periods. The checks
 * return the first refusal they meet, so their order decides what the user is told and lets later
 * tests rely on earlier ones. The caller's LoanTerms is never changed.
 */
#include "schedule/planned_payments.h"

#include <cmath>

#include "loan/calendar.h"
#include "loan/derived_terms.h"
#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

constexpr std::string_view kNL = "\r\n";

// Hands visit(skipped) every period from 1 to `count`; stops when visit
// answers false. Only the month of each due date matters, and it follows
// from the first one without making the dates: the month-end rule moves a
// due day, never its month; semi-monthly payments take the pair's days in
// turn, a month on after the second; bi-weekly ones come 14 days apart. A
// plan without skipped months needs no months.
template <typename Visit>
void WalkPeriods(const LoanTerms& terms, int count, Visit&& visit) {
  if (count < 1) return;
  if (!SkipsAnyMonth(terms.plan)) {
    for (int period = 1; period <= count; ++period)
      if (!visit(false)) return;
    return;
  }
  const DateParts first = PartsOf(terms.firstDueDate);
  int year = first.year, month = first.month, day = first.day;
  // The half of the day pair that the current period falls on. It starts from the record's
  // lastHalf, which must therefore match firstDueDate, or semi-monthly periods change month one
  // payment early or late.
  int half = terms.dueDays.lastHalf;
  for (int period = 1;; ++period) {
    // The count is tested after the visit, so the last period is visited but no month is worked
    // out beyond it.
    if (!visit(SkipsMonth(terms.plan, month)) || period == count) return;
    if (terms.frequency == PaymentFrequency::BiWeekly) {
      day += 14;
      // Carries the day over the month's end: January 25 and 14 days is 39, less 31 gives February
      // 8. The year is kept up in this branch because DaysInMonth needs it for a leap February.
      while (day > DaysInMonth(year, month)) {
        day -= DaysInMonth(year, month);
        if (++month > 12) {
          month = 1;
          ++year;
        }
      }
    } else if (terms.frequency == PaymentFrequency::SemiMonthly) {
      if (half == 1) {
        half = 2;
      } else {
        half = 1;
        // No year is kept here or in the branch below, as neither asks for the length of a month.
        if (++month > 12) month = 1;
      }
    } else {
      month += terms.intervalCount;
      // One subtraction is enough as long as intervalCount is at most 12: November and 3 months is
      // 14, so February.
      if (month > 12) month -= 12;
    }
  }
}

std::string Amount(double amount) { return FormatNumber(amount, "##,######.00"); }

std::string Lines(std::string_view first, std::string_view second) {
  return std::string(first) + std::string(kNL) + std::string(second);
}

PlanRefusal Refusal(PlanPart part, std::string text) { return {part, std::move(text)}; }

// The part a refusal that concerns the whole plan sends the user to: the
// first one given.
PlanPart FirstPart(const PaymentPlan& plan) {
  if (SkipsAnyMonth(plan)) return PlanPart::SkipMonths;
  if (plan.extra.payment != 0) return PlanPart::Extra;
  if (plan.extraFrom.payment != 0) return PlanPart::ExtraFrom;
  if (plan.balloonPayment != 0) return PlanPart::BalloonAfter;
  return PlanPart::InterestOnly;
}

// The words of each refusal, shared by the check with a loan and the one
// of the plan alone.
PlanRefusal EveryMonthSkipped() { return Refusal(PlanPart::SkipMonths, "A payment plan cannot skip every month!"); }
PlanRefusal NegativeBalloon() {
  return Refusal(PlanPart::BalloonAfter, "The balloon needs a payment number of 1 or more!");
}
PlanRefusal NegativeInterestOnly() {
  return Refusal(PlanPart::InterestOnly, "Interest only needs a number of payments of 1 or more!");
}
PlanRefusal InterestOnlyUpToTheBalloon(const PaymentPlan& plan) {
  return Refusal(PlanPart::InterestOnly,
                 Lines("Interest only for " + std::to_string(plan.interestOnlyPayments) + " payments runs up to",
                       "the balloon (payment " + std::to_string(plan.balloonPayment) + ")!"));
}

// The refusals of extra principal that need no loan.
std::optional<PlanRefusal> CheckExtraAlone(PlanPart part, const ExtraPrincipal& extra) {
  if (extra.payment == 0) return std::nullopt;
  if (extra.payment < 0) return Refusal(part, "Extra principal needs a payment number of 1 or more!");
  // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
  // The final true sends the user to the amount instead of the payment number.
  if (!(extra.amount > 0)) return PlanRefusal{part, "Extra principal MUST be more than 0.00!", true};
  return std::nullopt;
}

std::optional<PlanRefusal> CheckExtra(PlanPart part, const ExtraPrincipal& extra, const LoanTerms& terms,
                                      const PlannedPayments& counts) {
  if (auto refusal = CheckExtraAlone(part, extra)) return refusal;
  // CheckExtraAlone answers none both for extra principal that passes and for none given, so the
  // second case has to leave here before its amount and number are compared with the loan.
  if (extra.payment == 0) return std::nullopt;
  const std::string number = std::to_string(extra.payment);
  if (extra.amount > terms.principal)
    return PlanRefusal{part,
                       Lines("Extra principal of " + Amount(extra.amount) + " is more than",
                             "the loan amount of " + Amount(terms.principal) + "!"),
                       true};
  if (extra.payment > counts.lastPayment)
    return Refusal(part, Lines("Extra principal is planned with payment " + number + ",",
                               "after the loan's last payment (payment " + std::to_string(counts.lastPayment) + ")!"));
  return std::nullopt;
}

}  // namespace

std::int16_t ScheduledPaymentCount(const LoanTerms& terms) {
  // Rounds to hundredths of a period before dropping the fraction, so a term stored a hair short
  // still counts whole: 11.996 monthly periods become 1199.6, then 1200.1, and give 12, while
  // 11.99 gives 11.
  const long double count =
      std::floor((static_cast<long double>(terms.termMonths) * terms.periodsPerYear * 100 / 12 + 0.5L) / 100);
  // Tested before the narrowing cast; the negated form also throws for NaN.
  if (!(count >= INT16_MIN && count <= INT16_MAX)) throw ArithmeticFailure("Overflow");
  return static_cast<std::int16_t>(count);
}

// Makes one pass and notes the position at each payment, so skipped periods after the last payment
// leave no trace. Twelve monthly periods from May with June and July skipped give 10 payments,
// lastPeriod 12 and skipped 2; from August the same plan gives 10 payments, lastPeriod 10 and
// skipped 0.
PlannedPayments CountPlannedPayments(const LoanTerms& terms) {
  PlannedPayments counts;
  counts.periods = ScheduledPaymentCount(terms);
  const int balloon = terms.plan.balloonPayment;
  int period = 0, payments = 0, skipped = 0;
  int lastPeriod = 0, skippedBeforeLast = 0, balloonPeriod = 0, skippedBeforeBalloon = 0;
  WalkPeriods(terms, counts.periods, [&](bool skip) {
    ++period;
    if (skip) {
      // Periods before the first payment only lengthen the first period.
      if (payments > 0) ++skipped;
      return true;
    }
    ++payments;
    lastPeriod = period;
    skippedBeforeLast = skipped;
    // Payments are numbered from 1 by now, so a balloon of 0, meaning none, never matches.
    if (payments == balloon) {
      balloonPeriod = period;
      skippedBeforeBalloon = skipped;
    }
    return true;
  });
  counts.payments = static_cast<std::int16_t>(payments);
  // A balloon beyond the term's payments falls to the other branch and leaves the term's own end
  // in place; CheckPaymentPlan compares the balloon with `payments` to refuse it.
  if (balloon > 0 && balloon <= payments) {
    counts.lastPeriod = static_cast<std::int16_t>(balloonPeriod);
    counts.lastPayment = static_cast<std::int16_t>(balloon);
    counts.skipped = static_cast<std::int16_t>(skippedBeforeBalloon);
  } else {
    counts.lastPeriod = static_cast<std::int16_t>(lastPeriod);
    counts.lastPayment = counts.payments;
    counts.skipped = static_cast<std::int16_t>(skippedBeforeLast);
  }
  return counts;
}

std::optional<PlanRefusal> CheckPaymentPlan(const LoanTerms& terms) {
  // Tested before counting, so a loan without a plan is neither walked nor exposed to the overflow
  // ScheduledPaymentCount can throw.
  if (!HasPlan(terms.plan)) return std::nullopt;
  return CheckPaymentPlan(terms, CountPlannedPayments(terms));
}

std::optional<PlanRefusal> CheckPaymentPlan(const LoanTerms& terms, const PlannedPayments& counts) {
  const PaymentPlan& plan = terms.plan;
  if (!HasPlan(plan)) return std::nullopt;
  if ((plan.skipMonths & kEveryMonth) == kEveryMonth) return EveryMonthSkipped();
  if (plan.balloonPayment < 0) return NegativeBalloon();
  if (plan.interestOnlyPayments < 0) return NegativeInterestOnly();
  // Has to come before the comparisons below: with no payments at all, even an interest-only count
  // of 0 would be refused as leaving none to repay the loan.
  if (counts.payments == 0)
    return SkipsAnyMonth(plan)
               ? Refusal(PlanPart::SkipMonths, Lines("The months skipped leave no payment", "in the term of the loan!"))
               : Refusal(FirstPart(plan), Lines("The term of the loan holds no payment", "for the payment plan!"));

  const std::string payments = std::to_string(counts.payments);
  if (plan.balloonPayment > counts.payments)
    return Refusal(PlanPart::BalloonAfter,
                   Lines("The balloon is planned with payment " + std::to_string(plan.balloonPayment) + ",",
                         "after the loan's last payment (payment " + payments + ")!"));
  if (plan.interestOnlyPayments >= counts.payments)
    return Refusal(PlanPart::InterestOnly,
                   Lines("Interest only for " + std::to_string(plan.interestOnlyPayments) + " payments leaves",
                         "none of the loan's " + payments + " payments to repay it!"));
  if (plan.balloonPayment != 0 && plan.interestOnlyPayments >= plan.balloonPayment)
    return InterestOnlyUpToTheBalloon(plan);
  if (auto refusal = CheckExtra(PlanPart::Extra, plan.extra, terms, counts)) return refusal;
  return CheckExtra(PlanPart::ExtraFrom, plan.extraFrom, terms, counts);
}

std::optional<PlanRefusal> CheckPlanOnItsOwn(const PaymentPlan& plan) {
  if ((plan.skipMonths & kEveryMonth) == kEveryMonth) return EveryMonthSkipped();
  if (plan.balloonPayment < 0) return NegativeBalloon();
  if (plan.interestOnlyPayments < 0) return NegativeInterestOnly();
  // A balloon of 0 is no balloon, so the interest-only count has nothing to run up to and passes
  // here whatever its size.
  if (plan.balloonPayment > 0 && plan.interestOnlyPayments >= plan.balloonPayment)
    return InterestOnlyUpToTheBalloon(plan);
  if (auto refusal = CheckExtraAlone(PlanPart::Extra, plan.extra)) return refusal;
  return CheckExtraAlone(PlanPart::ExtraFrom, plan.extraFrom);
}

float PlannedTermMonths(const LoanTerms& terms, long double payments) {
  const long double whole = std::floor(payments);
  const long double fraction = payments - whole;
  const long double monthsPerPeriod = 12.0L / terms.periodsPerYear;
  // Enough periods to pass 360 months: a term that long is refused anyway.
  const int mostPeriods = static_cast<int>(std::ceil(361 / monthsPerPeriod));
  int period = 0, paid = 0;
  // Finds the period in which the last whole payment falls, ending the walk there. For 10.5
  // monthly payments from May with June and July skipped, the tenth falls in period 12 and the
  // term is 12.5 months. Below one whole payment nothing is walked and the fraction alone makes
  // the term.
  if (whole >= 1)
    WalkPeriods(terms, mostPeriods, [&](bool skipped) {
      ++period;
      if (!skipped) ++paid;
      return paid < whole;
    });
  return StoreFloat((period + fraction) * monthsPerPeriod);
}

double PlannedPayment(const LoanTerms& terms) {
  const PaymentPlan& plan = terms.plan;
  if (!ShapesPayment(plan))
    return DerivedPayment(terms.principal, terms.periodicRate, terms.termMonths, terms.periodsPerYear,
                          terms.fixedPrincipal);
  // The payment pays the loan over its term: a balloon has no say in it.
  LoanTerms term = terms;
  term.plan.balloonPayment = 0;
  const PlannedPayments counts = CountPlannedPayments(term);
  const int interestOnly = plan.interestOnlyPayments;
  if (terms.fixedPrincipal) {
    // Interest-only payments repay no principal, so the remaining ones share the whole amount. A
    // plan that leaves none throws here instead of dividing by zero or a negative count.
    const int paying = counts.payments - interestOnly;
    if (paying <= 0) throw ArithmeticFailure("Division by zero");
    return RoundToCents(StoreDouble(static_cast<long double>(terms.principal) / paying));
  }
  // The balance after the last payment is owed - paid x payment; both grow
  // by the periodic rate, and the payment is what brings it to 0.
  const long double growth = 1 + static_cast<long double>(terms.periodicRate);
  // For 1,000.00 at 0.01 a period with the first of three payments interest only, owed goes 1000,
  // 1010, 1020.10 and paid goes 0, 1, 2.01, so the payment is 507.51.
  long double owed = terms.principal, paid = 0;
  int number = 0;
  // Stops at the last payment's period, so skipped months after it add no interest to the payment.
  WalkPeriods(term, counts.lastPeriod, [&](bool skipped) {
    const long double before = owed;
    owed *= growth;
    paid *= growth;
    if (skipped) return true;
    // Counts payments, not periods: a skipped month among the interest-only payments uses none of
    // them up, and its interest stays in the balance.
    if (++number <= interestOnly)
      owed = before;  // its interest paid, nothing more
    else
      paid += 1;
    return true;
  });
  // Nothing is left to divide by when every payment was interest only or none was made, and growth
  // over many periods can run to infinity.
  if (paid == 0 || !std::isfinite(paid)) throw ArithmeticFailure("Division by zero");
  return RoundToCents(StoreDouble(owed / paid));
}

bool PlanMakesPaymentsIrregular(const LoanTerms& terms) {
  const PaymentPlan& plan = terms.plan;
  if (!HasPlan(plan)) return false;
  const PlannedPayments counts = CountPlannedPayments(terms);
  // The count leaves out months skipped before the first payment or after the last, so those alone
  // do not make the stream irregular.
  if (counts.skipped > 0 || plan.interestOnlyPayments > 1) return true;
  for (const ExtraPrincipal& extra : {plan.extra, plan.extraFrom})
    if (extra.payment > 1 && extra.payment < counts.lastPayment) return true;
  return false;
}

}  // namespace quarlo
