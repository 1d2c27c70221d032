// A payment plan's parts as text, the way the command line, a loans table
// and the loan data file give them; one reader and one writer for them all,
// so that what is written reads back as the same plan.
//
//   SkipMonths    "jul,aug"     months by their first three letters (or
//                               their whole names), any letter case, split
//                               by commas; written in calendar order
//   Extra         "12:500.00"   payment number and amount
//   ExtraFrom     "13:100.00"   the same, paid with every payment from 13 on
//   BalloonAfter  "60"          the number of the payment that pays all
//   InterestOnly  "12"          how many payments are interest alone
//
// A blank text (or, for the two counts, "0") clears the part; the writer
// writes a part not in the plan as "". Blanks around the text and around
// each piece are passed over. Amounts are more than 0.00 and at most
// 999999999.99, in dollars and cents (at most two decimals); payment numbers
// and counts are whole numbers up to 32767. Whether the loan can meet the
// plan (a payment number past its last payment, say) is the schedule's
// check, CheckPaymentPlan in schedule/planned_payments.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "loan/payment_plan.h"

namespace quarlo {

// Reads `text` into `part` of `plan`, leaving the other parts alone. On a
// refusal `plan` is unchanged and the text says what is wrong with what was
// given, in words fit for the user ("\"jly\" is not a month (jan, feb, ...)").
std::optional<std::string> ReadPlanPart(PlanPart part, std::string_view text, PaymentPlan& plan);

// `part` of `plan` in the form ReadPlanPart reads.
std::string WritePlanPart(PlanPart part, const PaymentPlan& plan);

// "Jan" .. "Dec" for month 1..12, as headings name them; "" for any other.
std::string_view MonthAbbreviation(int month);

}  // namespace quarlo
