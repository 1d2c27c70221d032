// A loan's payment plan: the ways its payments depart from the level stream
// of the entry window. Plain data, carried by LoanTerms and worked by the
// schedule (schedule/planned_payments.h); an empty plan is today's loan.
//
// Payments are counted as they are paid: a period that falls in a skipped
// month is no payment, so "payment 12" is the twelfth payment made, whatever
// months were skipped before it. Every payment number runs from 1; 0 means
// the part is not in the plan.
//
// The parts, any combination of them:
// - skipped months: no payment falls due in these months of any year (a
//   bi-weekly or semi-monthly loan skips every payment due in the month, a
//   quarterly one only the payment due in it). The skipped period's interest
//   is added to the balance, and a payment left at 0 is worked out over the
//   payments that remain, so that the loan still ends on its term (its last
//   payment is the last one not skipped). A fixed principal is the amount
//   over the payments made; the interest added is paid with the last
//   payment under full payout, or left with the totals.
// - extra principal: an amount paid with payment N on top of the payment,
//   once (`extra`) or with every payment from N on (`extraFrom`); the loan
//   ends early.
// - a balloon: payment N pays all that is left; the payment is still worked
//   out over the whole term.
// - interest only: the first N payments are the period's interest alone;
//   a payment left at 0 is worked out over the payments after them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quarlo {

struct ExtraPrincipal {
  std::int16_t payment = 0;  // 0: none
  double amount = 0;         // in cents, more than 0.00 when payment is set

  bool operator==(const ExtraPrincipal&) const = default;
};

struct PaymentPlan {
  std::uint16_t skipMonths = 0;  // bit m - 1 set: no payment falls due in month m (bits above 12 mean nothing)
  ExtraPrincipal extra{};        // once, with its payment
  ExtraPrincipal extraFrom{};    // with every payment from its payment on
  std::int16_t balloonPayment = 0;
  std::int16_t interestOnlyPayments = 0;

  bool operator==(const PaymentPlan&) const = default;
};

inline constexpr std::uint16_t kEveryMonth = 0x0fff;

inline bool SkipsAnyMonth(const PaymentPlan& plan) { return (plan.skipMonths & kEveryMonth) != 0; }

// True when any part is set: the schedule of an empty plan is the loan's
// schedule without one, byte for byte.
inline bool HasPlan(const PaymentPlan& plan) {
  return SkipsAnyMonth(plan) || plan.extra.payment != 0 || plan.extraFrom.payment != 0 || plan.balloonPayment != 0 ||
         plan.interestOnlyPayments != 0;
}

// Month 1..12.
inline bool SkipsMonth(const PaymentPlan& plan, int month) { return (plan.skipMonths >> (month - 1)) & 1; }

// True when the plan changes the payment the Okay step works out for a
// payment left at 0: skipped months and interest only do; a balloon and
// extra principal leave it as the term gives it.
inline bool ShapesPayment(const PaymentPlan& plan) { return SkipsAnyMonth(plan) || plan.interestOnlyPayments != 0; }

// The parts one by one, as the command line, a loans table and the loan data
// file name them; each is read and written by ReadPlanPart and WritePlanPart
// (loan/plan_text.h).
enum class PlanPart : std::int16_t { SkipMonths, Extra, ExtraFrom, BalloonAfter, InterestOnly };

struct PlanPartName {
  PlanPart part;
  std::string_view option;  // --option and the table column
};

inline constexpr std::array<PlanPartName, 5> kPlanParts{{
    {PlanPart::SkipMonths, "skip-months"},
    {PlanPart::Extra, "extra"},
    {PlanPart::ExtraFrom, "extra-from"},
    {PlanPart::BalloonAfter, "balloon-after"},
    {PlanPart::InterestOnly, "interest-only"},
}};

}  // namespace quarlo
