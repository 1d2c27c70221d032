// The APR and the APRC of payment streams: Regulation Z Appendix J's worked
// examples and the EU's, each exactly as published; the single payment's
// own rules; and the streams that have no rate.
#include "disclosure/annual_percentage_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculator/solve_loan.h"
#include "disclosure/apr_tolerance.h"
#include "disclosure/payment_series.h"

namespace quarlo {
namespace {

DayNumber D(const char* text) { return *ParseDate(text); }

struct StreamCase {
  const char* title;
  double amount;
  const char* funded;
  std::vector<PaymentSeries> lines;
  const char* apr;
  TransactionKind kind = TransactionKind::Regular;
};

// n level payments, exactly (not in cents), of `amount` at rate i a period.
std::vector<Payment> LevelStream(double amount, long double i, int n, DayNumber first, UnitPeriod unit) {
  const double payment = static_cast<double>(amount * i / (1 - std::pow(1 + i, static_cast<long double>(-n))));
  std::vector<Payment> payments;
  ExpandSeries(std::vector<PaymentSeries>{{n, payment, first, unit}}, payments);
  return payments;
}

AprResult AprOf(const StreamCase& c) {
  std::vector<Payment> payments;
  ExpandSeries(c.lines, payments);
  return SolveApr({c.amount, D(c.funded), payments}, TransactionUnitPeriod(D(c.funded), c.lines));
}

// Appendix J (c), as published.
const StreamCase kAppendixJ[] = {
    {"(c)(1)(i) monthly, regular first period",
     5000,
     "01/10/1978",
     {{24, 230, D("02/10/1978"), UnitPeriod::Monthly}},
     "9.69"},
    {"(c)(1)(ii) monthly, long first period",
     6000,
     "02/10/1978",
     {{36, 200, D("04/01/1978"), UnitPeriod::Monthly}},
     "11.82"},
    {"(c)(1)(iii) semi-monthly on the 1st and 16th, short first period",
     5000,
     "02/23/1978",
     {{24, 219.17, D("03/01/1978"), UnitPeriod::SemiMonthly}},
     "10.34"},
    {"(c)(1)(iv) quarterly, long first period",
     10000,
     "05/23/1978",
     {{40, 385, D("10/01/1978"), UnitPeriod::Quarterly}},
     "8.97"},
    {"(c)(2)(i) an odd first payment",
     5000,
     "01/10/1978",
     {{1, 250, D("02/10/1978"), UnitPeriod::Monthly}, {23, 230, D("03/10/1978"), UnitPeriod::Monthly}},
     "10.08"},
    {"(c)(5)(i) one payment in less than a year, in days",
     1000,
     "01/03/1978",
     {{1, 1080, D("09/15/1978"), UnitPeriod::Monthly}},
     "11.45"},
};

TEST(AnnualPercentageRate, GivesAppendixJsWorkedExamples) {
  for (const StreamCase& c : kAppendixJ) {
    const AprResult apr = AprOf(c);
    ASSERT_TRUE(apr.solved()) << c.title << ": " << AprFailureText(apr.failure);
    EXPECT_EQ(FormatRate(apr.rate), c.apr) << c.title;
    EXPECT_EQ(ClassifySeries(c.lines, TransactionUnitPeriod(D(c.funded), c.lines)), c.kind) << c.title;
  }
}

TEST(AnnualPercentageRate, OfAnOddFirstPeriodIsNotTheNoteRate) {
  // The calculator knows nothing of the long first period: 12.25; the APR
  // counts it: 11.82.
  const SolveOutcome note = SolveLoan({"6000.00", "0", "36", "200.00"}, 1);
  ASSERT_TRUE(note.solved);
  EXPECT_EQ(note.fields.rate, "12.25");
  EXPECT_EQ(FormatRate(AprOf(kAppendixJ[1]).rate), "11.82");
}

TEST(AnnualPercentageRate, OfOnePaymentFollowsItsOwnTerm) {
  const StreamCase cases[] = {
      // Six whole months: one period, two a year; 4% for the half year.
      {"whole months", 1000, "01/10/1978", {{1, 1040, D("07/10/1978"), UnitPeriod::Monthly}}, "8.00"},
      // The unit given does not change a single payment's measure.
      {"whole months, another unit", 1000, "01/10/1978", {{1, 1040, D("07/10/1978"), UnitPeriod::Weekly}}, "8.00"},
      // A year exactly: one annual period.
      {"a year", 1000, "03/01/1978", {{1, 1100, D("03/01/1979"), UnitPeriod::Monthly}}, "10.00"},
      // Two years exactly: (1 + i)^2 = 1.21.
      {"two years", 1000, "03/01/1978", {{1, 1210, D("03/01/1980"), UnitPeriod::Monthly}}, "10.00"},
      // A day: 365 periods a year.
      {"one day", 1000, "03/01/1978", {{1, 1001, D("03/02/1978"), UnitPeriod::Monthly}}, "36.50"},
  };
  for (const StreamCase& c : cases) {
    const AprResult apr = AprOf(c);
    ASSERT_TRUE(apr.solved()) << c.title;
    EXPECT_EQ(FormatRate(apr.rate), c.apr) << c.title;
  }
}

TEST(AnnualPercentageRate, OfALevelStreamOnWholePeriodsIsItsPeriodicRate) {
  // Payments one whole period apart from the advance: the equation is the
  // annuity's, so the rate that makes the payment makes the APR. 10,000.00
  // at 1% a month for 12 months pays 888.487887...; paid exactly (not in
  // cents) the APR is 12% to far better than two decimals.
  std::vector<Payment> payments = LevelStream(10000, 0.01L, 12, D("02/15/1996"), UnitPeriod::Monthly);
  const AprResult apr = SolveApr({10000, D("01/15/1996"), payments}, UnitPeriod::Monthly);
  ASSERT_TRUE(apr.solved());
  EXPECT_NEAR(static_cast<double>(apr.rate), 0.12, 1e-12);
  // And as quarterly, weekly and annual streams.
  const struct {
    UnitPeriod unit;
    int perYear;
  } units[] = {{UnitPeriod::Quarterly, 4}, {UnitPeriod::Weekly, 52}, {UnitPeriod::Annual, 1}};
  for (const auto& u : units) {
    payments = LevelStream(5000, 0.09L / u.perYear, 8, NthDueDate(D("03/31/1995"), u.unit, 1), u.unit);
    const AprResult rate = SolveApr({5000, D("03/31/1995"), payments}, u.unit);
    ASSERT_TRUE(rate.solved()) << LookupUnitPeriod(u.unit).name;
    EXPECT_NEAR(static_cast<double>(rate.rate), 0.09, 1e-12) << LookupUnitPeriod(u.unit).name;
  }
}

TEST(AnnualPercentageRate, IsZeroWithoutAFinanceCharge) {
  std::vector<Payment> payments;
  ExpandSeries(std::vector<PaymentSeries>{{4, 250, D("02/01/1996"), UnitPeriod::Monthly}}, payments);
  const AprResult apr = SolveApr({1000, D("01/01/1996"), payments}, UnitPeriod::Monthly);
  ASSERT_TRUE(apr.solved());
  EXPECT_EQ(apr.rate, 0);
  EXPECT_EQ(FormatRate(apr.rate), "0.00");
  EXPECT_EQ(SolveAprc({1000, D("01/01/1996"), payments}).rate, 0);
}

TEST(AnnualPercentageRate, RefusesAStreamWithoutARate) {
  const struct {
    const char* title;
    double amount;
    std::vector<Payment> payments;
    AprFailure failure;
  } cases[] = {
      {"no payment", 1000, {}, AprFailure::NoPayment},
      {"nothing financed", 0, {{D("02/01/1996"), 100}}, AprFailure::NoAmountFinanced},
      {"a payment of 0", 1000, {{D("02/01/1996"), 600}, {D("03/01/1996"), 0}}, AprFailure::PaymentNotAboveZero},
      {"a payment before the funding",
       1000,
       {{D("02/01/1996"), 600}, {D("12/31/1995"), 600}},
       AprFailure::PaymentBeforeAdvance},
      {"every payment on the funded date", 1000, {{D("01/01/1996"), 1100}}, AprFailure::NoTerm},
      {"less paid than financed", 1000, {{D("02/01/1996"), 500}, {D("03/01/1996"), 499.99}}, AprFailure::BelowZero},
      // 100% a month is 1200% a year.
      {"double in a month", 1000, {{D("02/01/1996"), 2000}}, AprFailure::AboveLimit},
      {"a long stream far above the limit", 100, std::vector<Payment>(24, {D("02/01/1996"), 100}),
       AprFailure::AboveLimit},
  };
  for (const auto& c : cases) {
    const PaymentStream stream{c.amount, D("01/01/1996"), c.payments};
    EXPECT_EQ(SolveApr(stream, UnitPeriod::Monthly).failure, c.failure) << c.title;
    EXPECT_EQ(SolveAprc(stream).failure, c.failure) << c.title;
    EXPECT_FALSE(AprFailureText(c.failure).empty()) << c.title;
  }
  // Just under the limit is a rate: 83% a month is 996% a year.
  const std::vector<Payment> steep{{D("02/01/1996"), 1830}};
  EXPECT_EQ(FormatRate(SolveApr({1000, D("01/01/1996"), steep}, UnitPeriod::Monthly).rate), "996.00");
}

TEST(AnnualPercentageRateOfCharge, GivesTheEuWorkedExampleAndItsYearsAsRuled) {
  // 1,000 lent on 01/01/1994, 1,200 repaid on 07/01/1995: 546 days, one
  // year and 181 days of 365.
  const std::vector<Payment> repaid{{D("07/01/1995"), 1200}};
  const PaymentStream stream{1000, D("01/01/1994"), repaid};
  EXPECT_EQ(FormatRate(SolveAprc(stream).rate), "12.96");
  // In equal months: 18 of them, a year and a half: 1.2^(1/1.5) - 1.
  EXPECT_EQ(FormatRate(SolveAprc(stream, AprcYear::EqualMonths).rate), "12.92");
  // A year to the day is a year, leap or not: 10% on 1,100.00.
  for (const char* funded : {"03/01/1995", "03/01/1996", "01/15/1996"}) {
    const DayNumber from = D(funded);
    const std::vector<Payment> once{{NthDueDate(from, UnitPeriod::Annual, 1), 1100}};
    EXPECT_EQ(FormatRate(SolveAprc({1000, from, once}).rate), "10.00") << funded;
  }
  // Half a year of days holding a 29 February counts over 366: 183 days
  // from 01/01/1996 to 07/02/1996 are exactly half of 1996.
  const std::vector<Payment> half{{D("07/02/1996"), 1050}};
  const AprResult leap = SolveAprc({1000, D("01/01/1996"), half});
  EXPECT_NEAR(static_cast<double>(leap.rate), 1.05 * 1.05 - 1, 1e-12);
  // Before 1900 day numbers are below 0, and 1900 has no 29 February:
  // 353 days from 02/11/1899 to 01/30/1900 are 353 of 365.
  const std::vector<Payment> old{{D("01/30/1900"), 1050}};
  const AprResult before1900 = SolveAprc({1000, D("02/11/1899"), old});
  EXPECT_NEAR(static_cast<double>(before1900.rate), std::pow(1.05L, 365.0L / 353) - 1, 1e-12);
}

TEST(AnnualPercentageRateOfCharge, OfAMonthlyStreamIsItsEffectiveYearlyRate) {
  // Paid on whole months of a year from the advance (12 equal months): the
  // APRC is the monthly rate compounded, (1.01)^12 - 1 = 12.68%.
  const std::vector<Payment> payments = LevelStream(10000, 0.01L, 24, D("02/15/1996"), UnitPeriod::Monthly);
  const AprResult aprc = SolveAprc({10000, D("01/15/1996"), payments}, AprcYear::EqualMonths);
  ASSERT_TRUE(aprc.solved());
  EXPECT_NEAR(static_cast<double>(aprc.rate), std::pow(1.01, 12) - 1, 1e-12);
}

TEST(AprTolerance, IsAnEighthOrAQuarterPointEitherSide) {
  const long double apr = 0.0969L;
  const struct {
    double disclosed;
    TransactionKind kind;
    bool within;
  } cases[] = {
      {9.69, TransactionKind::Regular, true},    {9.565, TransactionKind::Regular, true},
      {9.815, TransactionKind::Regular, true},   {9.56, TransactionKind::Regular, false},
      {9.82, TransactionKind::Regular, false},   {9.44, TransactionKind::Irregular, true},
      {9.94, TransactionKind::Irregular, true},  {9.43, TransactionKind::Irregular, false},
      {9.95, TransactionKind::Irregular, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithinTolerance(c.disclosed, apr, c.kind), c.within) << c.disclosed << " " << static_cast<int>(c.kind);
  EXPECT_EQ(ToleranceWords(9.5, apr, TransactionKind::Regular),
            "disclosed APR 9.50 is outside the tolerance of 1/8 point (APR 9.69)");
  EXPECT_EQ(ToleranceWords(9.565, apr, TransactionKind::Regular),
            "disclosed APR 9.565 is within the tolerance of 1/8 point (APR 9.69)");
  EXPECT_EQ(ToleranceWords(9.5, apr, TransactionKind::Irregular),
            "disclosed APR 9.50 is within the tolerance of 1/4 point (APR 9.69)");
}

}  // namespace
}  // namespace quarlo
