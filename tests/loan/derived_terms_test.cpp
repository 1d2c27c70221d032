/*
 * Checks the two formulas that fill in a missing loan term: the payment from a term, and the term
 * in months from a fixed principal payment. Each result is compared both as a number and as the
 * text its field shows. Inputs that would make a formula divide by zero have to end in
 * ArithmeticFailure rather than in an infinite or undefined amount.
 */
#include "loan/derived_terms.h"

#include <gtest/gtest.h>

#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

TEST(DerivedTerms, PaymentsComeOutInCentsAsTheFieldShowsThem) {
  struct Case {
    double principal;
    double annualRate;
    float periodsPerYear;
    float termMonths;
    bool fixedPrincipal;
    const char* shown;  // "#####0.00"
  };
  const Case cases[] = {
      {10000, 0.12, 12, 12, false, "888.49"},    {1200, 0.10, 4, 12, true, "300.00"},
      {100000, 0.085, 12, 360, false, "768.91"}, {10000, 0.09, 26, 60, false, "95.66"},
      {10000, 0.12, 26, 5, false, "948.47"},  // 10.83 payments, used as they are
      {1000, 0.12, 12, 7, true, "142.86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Divides as long double and narrows once, so the formula receives a rate that is already a
    // stored double.
    const double periodicRate = static_cast<double>(static_cast<long double>(c.annualRate) / c.periodsPerYear);
    const double payment = DerivedPayment(c.principal, periodicRate, c.termMonths, c.periodsPerYear, c.fixedPrincipal);
    EXPECT_EQ(FormatNumber(payment, "#####0.00"), c.shown);
    EXPECT_EQ(payment, RoundToCents(payment));  // already in cents
  }
}

TEST(DerivedTerms, FixedPrincipalTermsRoundThePaymentCountToHundredths) {
  struct Case {
    double principal, payment;
    float periodsPerYear;
    float months;
    const char* shown;  // "##0"
  };
  // The payment count is rounded before it becomes months: 1000 / 30 is 33.33 payments, and
  // quarterly that gives 33.33 * 3 = 99.99 months, not 100.
  const Case cases[] = {
      {1000, 30, 12, 33.33f, "33"},
      {1000, 30, 4, 99.99f, "100"},
      {1000, 250, 12, 4, "4"},
      {100000, 250, 12, 400, "400"},  // beyond 360: the Okay step turns it away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const float months = DerivedTermMonths(c.principal, c.payment, c.periodsPerYear);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(FormatNumber(months, "##0"), c.shown);
  }
}

TEST(DerivedTerms, FormulasWithoutAValueAreFailures) {
  // At rate 0 the level-payment formula comes to 0 / 0.
  EXPECT_THROW(DerivedPayment(10000, 0, 12, 12, false), ArithmeticFailure);
  EXPECT_THROW(DerivedPayment(10000, 0.01, 0, 12, true), ArithmeticFailure);
  EXPECT_THROW(DerivedPayment(10000, -1, 12.5f, 12, false), ArithmeticFailure);
  EXPECT_THROW(DerivedTermMonths(1000, 0, 12), ArithmeticFailure);
}

}  // namespace
}  // namespace quarlo
