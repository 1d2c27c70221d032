/*
 * Carries a payment plan to the window's texts and boxes and back again. FieldsOfPlan writes a
 * plan out; ReadPlanFields takes the fields in order, returns at the first refusal, and checks the
 * plan as a whole last, when its parts are all filled in. Both directions treat a payment number
 * or count of 0 as a part left out, so blank text and 0 stand for each other.
 */
#include "entry/plan_fields.h"

#include <cmath>

#include "loan/field_text.h"
#include "loan/rounding.h"
#include "schedule/number_picture.h"
#include "schedule/number_reader.h"
#include "schedule/planned_payments.h"

namespace quarlo {
namespace {

constexpr int kMostPayments = 32767;
// The widest amount a schedule column shows, and a plan's text reads back.
constexpr double kMostAmount = 999999999.99;

std::string Count(int value) { return value == 0 ? std::string() : std::to_string(value); }

// The payment number decides, not the amount: with payment 0 the amount stays blank too, so the
// pair appears or vanishes together.
std::string AmountText(const ExtraPrincipal& extra) {
  return extra.payment == 0 ? std::string() : FormatNumber(extra.amount, kPlanAmountPicture);
}

// A payment number or a count: digits alone; blank is 0.
std::optional<std::int16_t> WholeNumber(const std::string& typed) {
  const std::string text = TrimBlanks(typed);
  // Five characters hold the sum below to 99999, far inside an int, before the limit is tested.
  // Leading zeros count: "00012" reads as 12, but "000012" is refused.
  if (text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMostPayments) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

PlanFieldRefusal NotAPaymentNumber(PlanField field) {
  return {field, "A payment number is a whole number from 1 to 32767!"};
}

// One kind of extra principal: its payment number, then its amount.
std::optional<PlanFieldRefusal> ReadExtra(const std::string& paymentText, const std::string& amountText,
                                          PlanField paymentField, PlanField amountField, ExtraPrincipal& extra) {
  const std::optional<std::int16_t> payment = WholeNumber(paymentText);
  if (!payment) return NotAPaymentNumber(paymentField);
  const double amount = ReadLeadingNumber(amountText);
  // Written as a negated test so that NaN, which fails every comparison, is refused too. The
  // absolute value also stops large negative amounts; small ones pass here and are left to
  // CheckPlanOnItsOwn.
  if (!(std::fabs(amount) <= kMostAmount))
    return PlanFieldRefusal{amountField, "Extra principal MUST be 999999999.99 or less!"};
  if (*payment == 0) {
    // Tested before rounding, so even an amount that would round to 0.00 needs a payment number.
    if (amount != 0) return PlanFieldRefusal{paymentField, "Extra principal needs a payment number of 1 or more!"};
    extra = {};
    return std::nullopt;
  }
  extra = {*payment, RoundToCents(amount)};
  return std::nullopt;
}

}  // namespace

PlanFields FieldsOfPlan(const PaymentPlan& plan) {
  PlanFields fields;
  for (int m = 1; m <= 12; ++m) fields.skipMonths[m - 1] = SkipsMonth(plan, m);
  fields.extraPayment = Count(plan.extra.payment);
  fields.extraAmount = AmountText(plan.extra);
  fields.extraFromPayment = Count(plan.extraFrom.payment);
  fields.extraFromAmount = AmountText(plan.extraFrom);
  fields.balloonPayment = Count(plan.balloonPayment);
  fields.interestOnlyPayments = Count(plan.interestOnlyPayments);
  return fields;
}

std::variant<PaymentPlan, PlanFieldRefusal> ReadPlanFields(const PlanFields& fields) {
  PaymentPlan plan;
  // Month m sets bit m - 1: January and March ticked give 1 | 4 = 5, and December is bit 11.
  for (int m = 1; m <= 12; ++m)
    if (fields.skipMonths[m - 1]) plan.skipMonths = static_cast<std::uint16_t>(plan.skipMonths | (1u << (m - 1)));
  if (auto refusal = ReadExtra(fields.extraPayment, fields.extraAmount, PlanField::ExtraPayment, PlanField::ExtraAmount,
                               plan.extra))
    return *refusal;
  if (auto refusal = ReadExtra(fields.extraFromPayment, fields.extraFromAmount, PlanField::ExtraFromPayment,
                               PlanField::ExtraFromAmount, plan.extraFrom))
    return *refusal;
  const std::optional<std::int16_t> balloon = WholeNumber(fields.balloonPayment);
  if (!balloon) return NotAPaymentNumber(PlanField::BalloonPayment);
  plan.balloonPayment = *balloon;
  const std::optional<std::int16_t> interestOnly = WholeNumber(fields.interestOnlyPayments);
  if (!interestOnly)
    return PlanFieldRefusal{PlanField::InterestOnlyPayments,
                            "The interest-only payments are a whole number from 0 to 32767!"};
  plan.interestOnlyPayments = *interestOnly;
  // This refusal names a part of the plan, so FieldOfPart turns it into the field to mend.
  if (auto refusal = CheckPlanOnItsOwn(plan))
    return PlanFieldRefusal{FieldOfPart(refusal->part, refusal->amount), refusal->text};
  return plan;
}

PlanField FieldOfPart(PlanPart part, bool amount) {
  switch (part) {
    case PlanPart::SkipMonths:
      return PlanField::SkipMonths;
    case PlanPart::Extra:
      return amount ? PlanField::ExtraAmount : PlanField::ExtraPayment;
    case PlanPart::ExtraFrom:
      return amount ? PlanField::ExtraFromAmount : PlanField::ExtraFromPayment;
    case PlanPart::BalloonAfter:
      return PlanField::BalloonPayment;
    case PlanPart::InterestOnly:
      return PlanField::InterestOnlyPayments;
  }
  // Reached only when the part matches no case above; it gives the function a result even then.
  return PlanField::SkipMonths;
}

}  // namespace quarlo
