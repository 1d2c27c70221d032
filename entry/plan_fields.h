// The Payment Plan window's fields as plain data: the months with no
// payment as twelve boxes, extra principal once and extra principal with
// every payment from one on (a payment number and an amount each), the
// balloon's payment number and the count of interest-only payments. The
// window shows a plan in them and reads one back; a blank (or 0) leaves a
// part out of the plan.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "loan/payment_plan.h"

namespace quarlo {

struct PlanFields {
  std::array<bool, 12> skipMonths{};  // [0] January
  std::string extraPayment{}, extraAmount{};
  std::string extraFromPayment{}, extraFromAmount{};
  std::string balloonPayment{};
  std::string interestOnlyPayments{};

  bool operator==(const PlanFields&) const = default;
};

enum class PlanField {
  SkipMonths,
  ExtraPayment,
  ExtraAmount,
  ExtraFromPayment,
  ExtraFromAmount,
  BalloonPayment,
  InterestOnlyPayments,
};

// What is wrong with the fields, in the words of the entry's checks (shown
// under "ERROR"), and the field to mend.
struct PlanFieldRefusal {
  PlanField field = PlanField::SkipMonths;
  std::string text;

  bool operator==(const PlanFieldRefusal&) const = default;
};

// The picture an amount field is rewritten in when it is left, as the
// entry window's payment is.
inline constexpr const char* kPlanAmountPicture = "#######0.00";

// The fields that show `plan`: each amount in its picture, each number as
// its digits, a part not in the plan blank.
PlanFields FieldsOfPlan(const PaymentPlan& plan);

// The plan the fields hold, or the first thing wrong with them in the
// order of the fields: a payment number or a count that is no whole number
// from 0 to 32767 (blanks around it passed over), an amount above
// 999999999.99 or one without a payment number; then what the plan alone
// cannot be (CheckPlanOnItsOwn: every month skipped, extra principal of
// 0.00 or less, interest only up to the balloon). Amounts are read as
// every number field is, to the cent. Whether the loan can meet the plan
// is the Okay step's check.
std::variant<PaymentPlan, PlanFieldRefusal> ReadPlanFields(const PlanFields& fields);

// The field that shows a part of the plan (of extra principal its amount
// when `amount`), for a refusal of the Okay step.
PlanField FieldOfPart(PlanPart part, bool amount);

}  // namespace quarlo
