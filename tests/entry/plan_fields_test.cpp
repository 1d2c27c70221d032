// The Payment Plan window's fields as plain data: a plan shown in them
// reads back as the same plan, and what they cannot hold names the field
// to mend.
#include "entry/plan_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quarlo {
namespace {

// Bit 0 is January, so bits 6 and 7 are July and August and the mask is 64 + 128 = 192.
constexpr std::uint16_t kJulyAndAugust = (1 << 6) | (1 << 7);

TEST(PlanFields, APlanShownInTheFieldsReadsBackAsTheSamePlan) {
  // The plans sit at the edges the fields must carry: no plan at all, the smallest amount of 0.01,
  // the largest of 999999999.99, and January with December, the first and last month bits.
  const PaymentPlan plans[] = {
      {},
      {.skipMonths = kJulyAndAugust},
      {.extra = {12, 500}, .extraFrom = {13, 100.25}},
      {.balloonPayment = 60, .interestOnlyPayments = 12},
      {.skipMonths = 1 | (1 << 11), .extra = {1, 0.01}, .extraFrom = {2, 999999999.99}, .balloonPayment = 300},
  };
  for (const PaymentPlan& plan : plans) {
    const PlanFields fields = FieldsOfPlan(plan);
    const auto read = ReadPlanFields(fields);
    // The refusal's text is fetched only when the check fails, since gtest evaluates the streamed
    // message only then; std::get would throw on a plan that was read.
    ASSERT_TRUE(std::holds_alternative<PaymentPlan>(read)) << std::get<PlanFieldRefusal>(read).text;
    EXPECT_EQ(std::get<PaymentPlan>(read), plan);
  }
  // The round trip alone would not show how the fields look. A part the plan lacks is shown blank,
  // not as "0", and an amount has two decimals, so 500 becomes "500.00".
  const PlanFields shown = FieldsOfPlan({.extra = {12, 500}, .balloonPayment = 60});
  EXPECT_EQ(shown.extraPayment, "12");
  EXPECT_EQ(shown.extraAmount, "500.00");
  EXPECT_EQ(shown.extraFromPayment, "");
  EXPECT_EQ(shown.extraFromAmount, "");
  EXPECT_EQ(shown.balloonPayment, "60");
  EXPECT_EQ(shown.interestOnlyPayments, "");
}

TEST(PlanFields, TypedFieldsAreReadAsNumberFieldsAre) {
  PlanFields fields;
  fields.extraPayment = " 7 ";
  fields.extraAmount = "1,250";  // the leading number, as every amount field reads it
  fields.extraFromPayment = "0";
  fields.extraFromAmount = "";
  fields.balloonPayment = "";
  // Zero, however many digits it is typed with, means the plan has no such part.
  fields.interestOnlyPayments = "00";
  const auto read = ReadPlanFields(fields);
  ASSERT_TRUE(std::holds_alternative<PaymentPlan>(read));
  // Blanks around the 7 are dropped and "1,250" stops at its comma, giving 1. The parts not named
  // here must equal their defaults, so the "0" with a blank amount added no second extra.
  EXPECT_EQ(std::get<PaymentPlan>(read), (PaymentPlan{.extra = {7, 1}}));
  fields.extraAmount = "10.005";  // to the cent
  EXPECT_EQ(std::get<PaymentPlan>(ReadPlanFields(fields)).extra.amount, 10.01);
}

TEST(PlanFields, WhatTheFieldsCannotHoldNamesTheFieldToMend) {
  struct Case {
    const char* what;
    PlanFields fields;
    PlanField field;
    const char* text;
  };
  // Filled beforehand, as an initializer in the table cannot call fill.
  PlanFields everyMonth;
  everyMonth.skipMonths.fill(true);
  // Half a pair is refused at the half that is missing: an amount alone names the payment number,
  // a number alone the amount. Interest only for 6 payments is refused against a balloon at
  // payment 6, so equal numbers already clash.
  const Case cases[] = {
      {"a payment number with a letter",
       {.extraPayment = "1x", .extraAmount = "5"},
       PlanField::ExtraPayment,
       "A payment number is a whole number from 1 to 32767!"},
      {"a payment number past 32767",
       {.extraFromPayment = "32768", .extraFromAmount = "5"},
       PlanField::ExtraFromPayment,
       "A payment number is a whole number from 1 to 32767!"},
      {"a negative balloon",
       {.balloonPayment = "-2"},
       PlanField::BalloonPayment,
       "A payment number is a whole number from 1 to 32767!"},
      {"interest only of a fraction",
       {.interestOnlyPayments = "1.5"},
       PlanField::InterestOnlyPayments,
       "The interest-only payments are a whole number from 0 to 32767!"},
      {"an amount with no payment number",
       {.extraAmount = "100.00"},
       PlanField::ExtraPayment,
       "Extra principal needs a payment number of 1 or more!"},
      {"a payment number with no amount",
       {.extraFromPayment = "3"},
       PlanField::ExtraFromAmount,
       "Extra principal MUST be more than 0.00!"},
      {"a negative amount",
       {.extraPayment = "3", .extraAmount = "-5"},
       PlanField::ExtraAmount,
       "Extra principal MUST be more than 0.00!"},
      {"an amount no plan text holds",
       {.extraPayment = "3", .extraAmount = "1e10"},
       PlanField::ExtraAmount,
       "Extra principal MUST be 999999999.99 or less!"},
      {"every month skipped", everyMonth, PlanField::SkipMonths, "A payment plan cannot skip every month!"},
      {"interest only up to the balloon",
       {.balloonPayment = "6", .interestOnlyPayments = "6"},
       PlanField::InterestOnlyPayments,
       "Interest only for 6 payments runs up to\r\nthe balloon (payment 6)!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadPlanFields(c.fields);
    ASSERT_TRUE(std::holds_alternative<PlanFieldRefusal>(read));
    // Field and text are compared together, since several cases share a text and differ only in
    // the field.
    EXPECT_EQ(std::get<PlanFieldRefusal>(read), (PlanFieldRefusal{c.field, c.text}));
  }
}

}  // namespace
}  // namespace quarlo
