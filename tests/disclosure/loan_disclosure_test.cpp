// A loan's disclosure from its own schedule, for every frequency and both
// interest methods: the boxes' figures and how they add up, the day of
// consummation, the APR against the note rate, the payment schedule's
// lines, the prepaid finance charge and the tolerance of a disclosed APR.
#include "disclosure/loan_disclosure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "loan/derived_terms.h"
#include "schedule/generate_schedule.h"
#include "tests/schedule/test_loans.h"

namespace quarlo {
namespace {

using testing::Date;
using testing::MakeLoan;
using testing::TestLoan;

// The loan with its payment worked out as the Okay step works it out.
LoanTerms WithPayment(TestLoan loan) {
  LoanTerms terms = MakeLoan(loan);
  if (loan.payment == 0)
    terms.payment = DerivedPayment(terms.principal, terms.periodicRate, terms.termMonths, terms.periodsPerYear,
                                   terms.fixedPrincipal);
  terms.fixedPrincipalAmount = terms.fixedPrincipal ? terms.payment : 0;
  return terms;
}

long double Cents(double amount) { return std::round(static_cast<long double>(amount) * 100); }

struct LoanCase {
  const char* title;
  TestLoan loan;
  const char* consummation;
  TransactionKind kind = TransactionKind::Regular;
  // The APR equals the note rate to two decimals (no odd period, 30-day
  // months); otherwise it is within the tolerance of it.
  bool noteRate = false;
};

const LoanCase kLoans[] = {
    {"monthly, 30-day months",
     {.principal = 10000, .termMonths = 12, .payment = 0},
     "01/01/1996",
     TransactionKind::Regular,
     true},
    {"monthly, 30-day months, odd days",
     {.principal = 10000, .termMonths = 12, .payment = 0, .oddDays = 15},
     "12/17/1995"},
    {"monthly at month end",
     {.principal = 25000, .ratePercent = 7.5, .termMonths = 60, .payment = 0, .firstDue = "01/31/1996"},
     "12/31/1995",
     TransactionKind::Regular,
     true},
    {"quarterly, fixed principal",
     {.principal = 1200,
      .ratePercent = 10,
      .termMonths = 12,
      .payment = 300,
      .frequency = PaymentFrequency::Quarterly,
      .firstDue = "04/01/1996",
      .fixedPrincipal = true},
     "01/01/1996",
     TransactionKind::Irregular,
     true},
    {"semi-annual",
     {.principal = 10000,
      .ratePercent = 8,
      .termMonths = 60,
      .payment = 0,
      .frequency = PaymentFrequency::SemiAnnual,
      .firstDue = "07/15/1996"},
     "01/15/1996",
     TransactionKind::Regular,
     true},
    {"annual",
     {.principal = 10000,
      .ratePercent = 9,
      .termMonths = 120,
      .payment = 0,
      .frequency = PaymentFrequency::Annual,
      .firstDue = "03/01/1997"},
     "03/01/1996",
     TransactionKind::Regular,
     true},
    {"monthly, exact days, a long first period",
     {.principal = 6000,
      .ratePercent = 11.82,
      .termMonths = 36,
      .payment = 200,
      .method = InterestMethod::ExactDays,
      .firstDue = "04/01/1978",
      .funded = "02/10/1978"},
     "02/10/1978"},
    {"bi-weekly, exact days",
     {.principal = 5000,
      .ratePercent = 10,
      .termMonths = 12,
      .payment = 0,
      .frequency = PaymentFrequency::BiWeekly,
      .method = InterestMethod::ExactDays,
      .firstDue = "01/15/1996",
      .funded = "01/01/1996"},
     "01/01/1996"},
    {"semi-monthly, exact days, 15th and 30th",
     {.principal = 5000,
      .ratePercent = 10,
      .termMonths = 24,
      .payment = 0,
      .frequency = PaymentFrequency::SemiMonthly,
      .method = InterestMethod::ExactDays,
      .firstDue = "01/30/1996",
      .funded = "01/10/1996",
      .pairIndex = 4},
     "01/10/1996"},
};

TEST(LoanDisclosure, AddsUpForEveryFrequencyAndMethod) {
  for (const LoanCase& c : kLoans) {
    const LoanTerms terms = WithPayment(c.loan);
    const LoanDisclosure d = DiscloseLoan(terms);
    EXPECT_EQ(FormatDate(d.consummation), c.consummation) << c.title;
    EXPECT_EQ(d.amountFinanced, terms.principal) << c.title;
    EXPECT_EQ(Cents(d.totalOfPayments), Cents(d.amountFinanced) + Cents(d.financeCharge)) << c.title;
    long double total = 0;
    for (const Payment& p : d.payments) total += p.amount;
    EXPECT_EQ(Cents(d.totalOfPayments), std::round(total * 100)) << c.title;
    std::int32_t count = 0;
    for (const PaymentSeries& line : d.paymentSchedule) count += line.count;
    EXPECT_EQ(static_cast<std::size_t>(count), d.payments.size()) << c.title;
    EXPECT_EQ(d.kind, c.kind) << c.title;
    EXPECT_EQ(d.unit, UnitPeriodOf(terms.frequency)) << c.title;
    ASSERT_TRUE(d.apr.solved() && d.aprc.solved()) << c.title;
    const double note = terms.annualRate * 100;
    if (c.noteRate) {
      EXPECT_EQ(RoundedPercent(d.apr.rate), note) << c.title;
    } else {
      EXPECT_LE(std::fabs(static_cast<double>(d.apr.rate) * 100 - note), 0.125) << c.title;
    }
    // Compounded, the yearly rate is never below the nominal one.
    EXPECT_GE(d.aprc.rate, d.apr.rate - 0.0005L) << c.title;
  }
}

TEST(LoanDisclosure, FromTheScheduleAlreadyRunIsTheSame) {
  for (const LoanCase& c : kLoans) {
    const LoanTerms terms = WithPayment(c.loan);
    ScheduleCollector keeper;
    DueDateWalk walk;
    std::int16_t lastHalf = terms.dueDays.lastHalf;
    GenerateSchedule(terms, "", "", walk, lastHalf, keeper);
    const LoanDisclosure ran = DiscloseSchedule(terms, keeper.lines, keeper.totals);
    const LoanDisclosure d = DiscloseLoan(terms);
    EXPECT_EQ(ran.apr.rate, d.apr.rate) << c.title;
    EXPECT_EQ(ran.financeCharge, d.financeCharge) << c.title;
    ASSERT_EQ(ran.payments.size(), keeper.lines.size()) << c.title;
    for (std::size_t k = 0; k < keeper.lines.size(); ++k) {
      EXPECT_EQ(ran.payments[k].due, keeper.lines[k].dueDate) << c.title << " payment " << k + 1;
      EXPECT_EQ(Cents(ran.payments[k].amount), Cents(keeper.lines[k].payment)) << c.title << " payment " << k + 1;
    }
  }
}

TEST(LoanDisclosure, APrepaidChargeRaisesTheAprAndNeverThePayment) {
  const LoanTerms terms = WithPayment({.principal = 10000, .termMonths = 12, .payment = 0});
  const LoanDisclosure plain = DiscloseLoan(terms);
  const LoanDisclosure points = DiscloseLoan(terms, {.prepaidFinanceCharge = 200});
  EXPECT_EQ(points.amountFinanced, 9800);
  EXPECT_EQ(Cents(points.financeCharge), Cents(plain.financeCharge) + 20000);
  EXPECT_EQ(points.totalOfPayments, plain.totalOfPayments);
  ASSERT_EQ(points.payments.size(), plain.payments.size());
  for (std::size_t k = 0; k < plain.payments.size(); ++k)
    EXPECT_EQ(points.payments[k].amount, plain.payments[k].amount) << "payment " << k + 1;
  EXPECT_EQ(FormatRate(plain.apr.rate), "12.00");
  // 2% of the loan taken at the start of a one-year loan: about 3.7 points more.
  EXPECT_GT(points.apr.rate, plain.apr.rate + 0.03L);
  EXPECT_GT(points.aprc.rate, plain.aprc.rate);
  // A charge that takes the whole loan leaves nothing financed: no APR.
  EXPECT_EQ(DiscloseLoan(terms, {.prepaidFinanceCharge = 10000}).apr.failure, AprFailure::NoAmountFinanced);
}

TEST(LoanDisclosure, ShowsOddFirstAndLastPaymentsOnLinesOfTheirOwn) {
  // 1,000.00 at 12% for three months with 15 odd days: 344.95, 340.02, 340.03.
  const LoanDisclosure d = DiscloseLoan(MakeLoan({.oddDays = 15}));
  ASSERT_EQ(d.paymentSchedule.size(), 3u);
  EXPECT_EQ(d.paymentSchedule[0].amount, 344.95);
  EXPECT_EQ(d.paymentSchedule[1].amount, 340.02);
  EXPECT_EQ(d.paymentSchedule[2].amount, 340.03);
  EXPECT_EQ(FormatDate(d.paymentSchedule[2].firstDue), "04/01/1996");
  const LoanDisclosure level = DiscloseLoan(WithPayment({.principal = 10000, .termMonths = 12, .payment = 0}));
  ASSERT_EQ(level.paymentSchedule.size(), 2u);
  EXPECT_EQ(level.paymentSchedule[0].count, 11);
  EXPECT_EQ(level.paymentSchedule[0].amount, 888.49);
  EXPECT_EQ(level.paymentSchedule[1].count, 1);
  EXPECT_EQ(FormatDate(level.paymentSchedule[1].firstDue), "01/01/1997");
}

TEST(LoanDisclosure, CountsABalanceLeftUnpaidInTheLastPayment) {
  // Without full payout 300.00 a month leaves 121.27: owed all the same.
  const LoanDisclosure d = DiscloseLoan(MakeLoan({.payment = 300, .fullPayout = false}));
  EXPECT_EQ(d.unpaidBalance, 121.27);
  EXPECT_EQ(d.payments.back().amount, 421.27);
  EXPECT_EQ(d.totalOfPayments, 1021.27);
  EXPECT_EQ(d.financeCharge, 21.27);
  EXPECT_TRUE(d.apr.solved());
}

TEST(LoanDisclosure, ChecksADisclosedAprAgainstTheTolerance) {
  const LoanTerms terms = WithPayment({.principal = 10000, .termMonths = 12, .payment = 0});
  const struct {
    DisclosureOptions options;
    bool within;
    TransactionKind kind;
  } cases[] = {
      {{.disclosedApr = 12.0}, true, TransactionKind::Regular},
      {{.disclosedApr = 12.125}, true, TransactionKind::Regular},
      {{.disclosedApr = 11.8}, false, TransactionKind::Regular},
      {{.disclosedApr = 11.8, .irregularPeriods = true}, true, TransactionKind::Irregular},
      {{.disclosedApr = 12.3, .irregularPeriods = true}, false, TransactionKind::Irregular},
      {{}, true, TransactionKind::Regular},
  };
  for (const auto& c : cases) {
    const LoanDisclosure d = DiscloseLoan(terms, c.options);
    EXPECT_EQ(d.withinTolerance, c.within) << (c.options.disclosedApr ? *c.options.disclosedApr : 0);
    EXPECT_EQ(d.kind, c.kind);
  }
}

TEST(LoanDisclosure, CountsSemiMonthlyPaymentsOnTheirPairsDays) {
  // The 15th and the 30th: February's last day stands for the 30th, and
  // whole months are counted back to the 30th from it.
  const LoanDisclosure d = DiscloseLoan(WithPayment(kLoans[8].loan));
  EXPECT_EQ(d.payments[2].nominalDay, 30);
  EXPECT_EQ(FormatDate(d.payments[1].due), "02/15/1996");
  EXPECT_EQ(FormatDate(d.payments[2].due), "02/29/1996");
}

// A schedule's payments a period apart are timed by arithmetic from the
// one before them. The same payments in the reverse order are each counted
// from their dates: the rates agree to well within the solvers' own
// tolerance, and the APR of the stream alone is the disclosure's to the
// bit.
TEST(LoanDisclosure, PaymentsTimedByArithmeticAreAsCountedFromTheirDates) {
  std::vector<TestLoan> loans;
  for (const LoanCase& c : kLoans) loans.push_back(c.loan);
  // Month ends, a leap year's February, thirty years, a balance left
  // unpaid, the 31st aimed at through the short months.
  loans.push_back({.principal = 100000,
                   .ratePercent = 8.5,
                   .termMonths = 360,
                   .payment = 0,
                   .firstDue = "03/01/1996",
                   .oddDays = 12});
  loans.push_back({.principal = 9000, .ratePercent = 7, .termMonths = 36, .payment = 0, .firstDue = "01/31/1996"});
  loans.push_back({.principal = 9000,
                   .ratePercent = 7,
                   .termMonths = 36,
                   .payment = 250,
                   .method = InterestMethod::ExactDays,
                   .firstDue = "02/29/1996",
                   .funded = "01/10/1996",
                   .fullPayout = false});
  loans.push_back({.principal = 20000,
                   .ratePercent = 9,
                   .termMonths = 120,
                   .payment = 0,
                   .frequency = PaymentFrequency::Quarterly,
                   .firstDue = "05/31/1996",
                   .oddDays = 20});
  // July and August skipped: payments two months apart there.
  loans.push_back({.principal = 75000,
                   .ratePercent = 8.75,
                   .termMonths = 48,
                   .payment = 2232.10,
                   .firstDue = "03/15/1996",
                   .plan = {.skipMonths = (1 << 6) | (1 << 7)}});
  for (const TestLoan& loan : loans) {
    SCOPED_TRACE(std::to_string(loan.principal) + " " + loan.firstDue);
    const LoanTerms terms = WithPayment(loan);
    const LoanDisclosure d = DiscloseLoan(terms);
    ASSERT_TRUE(d.apr.solved() && d.aprc.solved());
    const PaymentStream stream{d.amountFinanced, d.consummation, d.payments};
    const long double perYear = LookupUnitPeriod(d.unit).perYear;
    const long double start = std::pow(1 + d.apr.rate / perYear, perYear) - 1;
    EXPECT_EQ(SolveApr(stream, d.unit, terms.annualRate).rate, d.apr.rate);
    EXPECT_NEAR(static_cast<double>(SolveAprc(stream, AprcYear::Days, start).rate), static_cast<double>(d.aprc.rate),
                1e-10);

    std::vector<Payment> reversed(d.payments.rbegin(), d.payments.rend());
    const PaymentStream counted{d.amountFinanced, d.consummation, reversed};
    EXPECT_NEAR(static_cast<double>(SolveApr(counted, d.unit, terms.annualRate).rate), static_cast<double>(d.apr.rate),
                1e-10);
    EXPECT_NEAR(static_cast<double>(SolveAprc(counted, AprcYear::Days, start).rate), static_cast<double>(d.aprc.rate),
                1e-10);
    EXPECT_NEAR(static_cast<double>(SolveAprc(counted, AprcYear::EqualMonths).rate),
                static_cast<double>(SolveAprc(stream, AprcYear::EqualMonths).rate), 1e-10);
  }
}

// A loan with a payment plan is disclosed from the payments it really
// makes: a month the plan skips pays nothing and is no payment of the
// stream, and a plan that makes the payments irregular is judged by the
// 1/4-point tolerance. The published seasonal loan (75,000.00 at 8.75%,
// 48 months from 03/15, July and August skipped: 40 payments of 2,232.10)
// pays its note rate.
TEST(LoanDisclosure, APlannedLoanIsDisclosedFromThePaymentsItMakes) {
  const LoanTerms seasonal = MakeLoan({.principal = 75000,
                                       .ratePercent = 8.75,
                                       .termMonths = 48,
                                       .payment = 2232.10,
                                       .firstDue = "03/15/1996",
                                       .plan = {.skipMonths = (1 << 6) | (1 << 7)}});
  ScheduleCollector keeper;
  DueDateWalk walk;
  std::int16_t lastHalf = 0;
  GenerateSchedule(seasonal, "", "", walk, lastHalf, keeper);
  ASSERT_EQ(keeper.lines.size(), 48u);
  const LoanDisclosure d = DiscloseSchedule(seasonal, keeper.lines, keeper.totals, {.disclosedApr = 8.95});
  ASSERT_EQ(d.payments.size(), 40u);
  long double paid = 0;
  for (const Payment& p : d.payments) {
    EXPECT_NE(MonthOf(p.due), 7);
    EXPECT_NE(MonthOf(p.due), 8);
    paid += p.amount;
  }
  EXPECT_EQ(d.paymentSchedule.front().count, 39);
  EXPECT_EQ(d.paymentSchedule.front().amount, 2232.10);
  EXPECT_EQ(Cents(d.totalOfPayments), std::round(paid * 100));
  EXPECT_EQ(Cents(d.financeCharge), Cents(keeper.totals.totalInterest));
  EXPECT_EQ(FormatDate(d.consummation), "02/15/1996");
  EXPECT_EQ(d.kind, TransactionKind::Irregular);
  EXPECT_EQ(FormatRate(d.apr.rate), "8.75");
  EXPECT_TRUE(d.withinTolerance);  // 0.20 off: within 1/4 point, not 1/8
  EXPECT_FALSE(DiscloseLoan(seasonal, {.disclosedApr = 9.05}).withinTolerance);

  // Extra principal along the way makes them irregular too; a balloon alone
  // only changes the last payment, which a regular stream may.
  const TestLoan level{.principal = 10000, .termMonths = 24, .payment = 0};
  TestLoan extra = level, balloon = level;
  extra.plan.extra = {6, 1000};
  balloon.plan.balloonPayment = 12;
  EXPECT_EQ(DiscloseLoan(WithPayment(extra)).kind, TransactionKind::Irregular);
  const LoanDisclosure ballooned = DiscloseLoan(WithPayment(balloon));
  EXPECT_EQ(ballooned.kind, TransactionKind::Regular);
  EXPECT_EQ(ballooned.payments.size(), 12u);
}

TEST(LoanDisclosure, PassesOnAScheduleThatCannotBeMade) {
  LoanTerms broken = MakeLoan({});
  broken.termMonths = 0;
  EXPECT_THROW(DiscloseLoan(broken), IncompleteLoanTerms);
}

}  // namespace
}  // namespace quarlo
