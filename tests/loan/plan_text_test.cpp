/*
 * Checks the conversion between the parts of a payment plan and the text typed for them.
 * ReadPlanPart fills one part of the PaymentPlan it is given and returns nothing on success or the
 * refusal text on failure, and WritePlanPart turns a part back into text. The tests join the two
 * in round trips, then check that the parts do not disturb each other and that a refused text
 * changes nothing.
 */
#include "loan/plan_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlo {
namespace {

using P = PlanPart;

// What is read is written in the one form the reader reads back.
TEST(PlanText, EachPartIsReadAndWrittenInItsForm) {
  struct Case {
    PlanPart part;
    const char* typed;
    const char* written;
  };
  // Spaces and letter case are ignored, a repeated month counts once and months come out in
  // calendar order: "december,jan,July,jul" is written as "jan,jul,dec". A count of 0 is the same
  // as having no such part, so it is written as blank.
  const Case cases[] = {
      {P::SkipMonths, "jul,aug", "jul,aug"},
      {P::SkipMonths, " Aug , JUL ", "jul,aug"},
      {P::SkipMonths, "december,jan,July,jul", "jan,jul,dec"},
      {P::Extra, "12:500", "12:500.00"},
      {P::Extra, " 3 : 0.5 ", "3:0.50"},
      {P::Extra, "1:.05", "1:0.05"},
      {P::ExtraFrom, "13:100.10", "13:100.10"},
      {P::ExtraFrom, "780:999999999.99", "780:999999999.99"},
      {P::BalloonAfter, "60", "60"},
      {P::BalloonAfter, "007", "7"},
      {P::BalloonAfter, "0", ""},
      {P::InterestOnly, "12", "12"},
      {P::InterestOnly, "32767", "32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PaymentPlan plan;
    ASSERT_EQ(ReadPlanPart(c.part, c.typed, plan), std::nullopt);
    const std::string written = WritePlanPart(c.part, plan);
    EXPECT_EQ(written, c.written);
    // The second plan starts empty and is filled from the written text alone, so equality shows
    // that the text carries the whole part. For "0" that text is blank, which must also be read
    // without a refusal.
    PaymentPlan again;
    ASSERT_EQ(ReadPlanPart(c.part, written, again), std::nullopt);
    EXPECT_EQ(again, plan);
  }
}

TEST(PlanText, APartIsReadIntoItsOwnPlaceAndBlankClearsIt) {
  PaymentPlan plan;
  ASSERT_EQ(ReadPlanPart(P::SkipMonths, "jul,aug", plan), std::nullopt);
  ASSERT_EQ(ReadPlanPart(P::Extra, "12:500", plan), std::nullopt);
  ASSERT_EQ(ReadPlanPart(P::ExtraFrom, "13:100", plan), std::nullopt);
  ASSERT_EQ(ReadPlanPart(P::BalloonAfter, "60", plan), std::nullopt);
  ASSERT_EQ(ReadPlanPart(P::InterestOnly, "6", plan), std::nullopt);
  // skipMonths holds one bit per month with January at bit 0, so July and August are bits 6 and 7,
  // 64 + 128 = 192.
  EXPECT_EQ(plan, (PaymentPlan{.skipMonths = (1 << 6) | (1 << 7),
                               .extra = {12, 500},
                               .extraFrom = {13, 100},
                               .balloonPayment = 60,
                               .interestOnlyPayments = 6}));
  for (const auto& [part, option] : kPlanParts) {
    SCOPED_TRACE(option);
    PaymentPlan cleared = plan;
    ASSERT_EQ(ReadPlanPart(part, "  ", cleared), std::nullopt);
    EXPECT_EQ(WritePlanPart(part, cleared), "");
    // Only that part went.
    ASSERT_EQ(ReadPlanPart(part, WritePlanPart(part, plan), cleared), std::nullopt);
    EXPECT_EQ(cleared, plan);
  }
  EXPECT_FALSE(HasPlan(PaymentPlan{}));
  EXPECT_TRUE(HasPlan(plan));
}

TEST(PlanText, WhatIsNoPartIsRefusedAndLeavesThePlanAlone) {
  struct Case {
    PlanPart part;
    const char* typed;
    const char* refusal;
  };
  // A refusal quotes the piece that failed, so "7,8" is refused for its "7", while a gap between
  // commas quotes the whole text. Payment numbers start at 1, but counts start at 0 because 0
  // clears them.
  const Case cases[] = {
      {P::SkipMonths, "jly", "\"jly\" is not a month (jan, feb, mar, apr, may, jun, jul, aug, sep, oct, nov, dec)"},
      {P::SkipMonths, "7,8", "\"7\" is not a month (jan, feb, mar, apr, may, jun, jul, aug, sep, oct, nov, dec)"},
      {P::SkipMonths, "jul,,aug", "\"jul,,aug\" leaves a month out between its commas"},
      {P::SkipMonths, "jul,", "\"jul,\" leaves a month out between its commas"},
      {P::Extra, "12-500", "\"12-500\" is not PAYMENT:AMOUNT (for example 12:500.00 for 500.00 with payment 12)"},
      {P::Extra, "0:500", "the payment number \"0\" is not a whole number from 1 to 32767"},
      {P::Extra, "1.5:500", "the payment number \"1.5\" is not a whole number from 1 to 32767"},
      {P::ExtraFrom, "32768:5", "the payment number \"32768\" is not a whole number from 1 to 32767"},
      {P::Extra, "12:", "the amount \"\" is not an amount from 0.01 to 999999999.99 in dollars and cents"},
      {P::Extra, "12:0.00", "the amount \"0.00\" is not an amount from 0.01 to 999999999.99 in dollars and cents"},
      {P::Extra, "12:-5", "the amount \"-5\" is not an amount from 0.01 to 999999999.99 in dollars and cents"},
      {P::Extra, "12:1.005", "the amount \"1.005\" is not an amount from 0.01 to 999999999.99 in dollars and cents"},
      {P::ExtraFrom, "12:1000000000",
       "the amount \"1000000000\" is not an amount from 0.01 to 999999999.99 in dollars and cents"},
      {P::Extra, "12:5e2", "the amount \"5e2\" is not an amount from 0.01 to 999999999.99 in dollars and cents"},
      {P::BalloonAfter, "1.5", "\"1.5\" is not a whole number of payments from 0 to 32767"},
      {P::InterestOnly, "-3", "\"-3\" is not a whole number of payments from 0 to 32767"},
      {P::InterestOnly, "40000", "\"40000\" is not a whole number of payments from 0 to 32767"},
  };
  // These values differ from an empty plan, so a reader that cleared or half filled a part before
  // refusing would show in the comparison below.
  const PaymentPlan before{.skipMonths = 1, .extra = {2, 3}, .extraFrom = {4, 5}, .balloonPayment = 6};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PaymentPlan plan = before;
    EXPECT_EQ(ReadPlanPart(c.part, c.typed, plan), c.refusal);
    EXPECT_EQ(plan, before);
  }
}

// Months are numbered from 1 here, unlike the bits of skipMonths, and a number outside 1 to 12
// gives an empty text instead of a failure.
TEST(PlanText, MonthsAreNamedByTheirFirstThreeLetters) {
  EXPECT_EQ(MonthAbbreviation(1), "Jan");
  EXPECT_EQ(MonthAbbreviation(7), "Jul");
  EXPECT_EQ(MonthAbbreviation(12), "Dec");
  EXPECT_EQ(MonthAbbreviation(13), "");
  EXPECT_EQ(MonthAbbreviation(0), "");
}

}  // namespace
}  // namespace quarlo
