/*
 * Checks how a payment plan (skipped months, interest-only payments, extra principal, a balloon)
 * changes a loan's counts, its payment and its schedule. The usual path is MakeLoan, then
 * WithPlannedPayment to fill in the payment, then Generate, which collects the rows in a
 * KeptSchedule for BrokenPlanRule to judge. Tables fix the counts, refusals, derived payments and
 * the irregular-payment answer one by one. The last test crosses loan shapes with plans and relies
 * on the rules instead of listed amounts. The plan must be complete before the payment is worked
 * out, since the payment depends on it.
 */
#include "schedule/planned_payments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "loan/derived_terms.h"
#include "schedule/generate_schedule.h"
#include "test_loans.h"
#include "tests/schedule/plan_rules.h"

namespace quarlo {
namespace {

using testing::BrokenPlanRule;
using testing::KeptSchedule;
using testing::MakeLoan;
using testing::TestLoan;
using F = PaymentFrequency;
using M = InterestMethod;

// Bit m - 1 stands for month m, so January is 1 and December is 1 << 11, which fits the 16 bits.
constexpr std::uint16_t Month(int m) { return static_cast<std::uint16_t>(1u << (m - 1)); }
constexpr std::uint16_t kJulyAndAugust = Month(7) | Month(8);

// Each call starts with a fresh walk and its own copy of `lastHalf`, so no schedule can depend on
// the one generated before it.
KeptSchedule Generate(const LoanTerms& terms) {
  DueDateWalk walk;
  std::int16_t lastHalf = terms.dueDays.lastHalf;
  KeptSchedule kept;
  GenerateSchedule(terms, testing::AmountText(terms), testing::FundedText(terms), walk, lastHalf, kept);
  return kept;
}

// The loan with the payment the Okay step would fill in for it.
LoanTerms WithPlannedPayment(LoanTerms terms) {
  // For fixed principal the planned amount is the principal part of a payment, so it goes into
  // both fields; BrokenPlanRule compares the rows with `fixedPrincipalAmount`. For a level loan
  // that field is cleared.
  terms.payment = PlannedPayment(terms);
  terms.fixedPrincipalAmount = terms.fixedPrincipal ? terms.payment : 0;
  return terms;
}

// A published seasonal loan: 75,000.00 at 8.75% for 48 months, monthly from
// 03/15, no payments in July and August: 40 payments of 2,232.10. With
// 30-day months the year it starts in plays no part.
TEST(PlannedPayments, ASeasonalLoanPaysFortyPaymentsOf2232_10InAnyYear) {
  // Holds one flat list of row amounts for each first due date. The dates differ but the months
  // they fall in do not, so the lists must be equal to the last bit.
  std::vector<std::vector<double>> amounts;
  for (const char* firstDue : {"03/15/1996", "03/15/1997", "03/15/2001"}) {
    SCOPED_TRACE(firstDue);
    const LoanTerms terms = WithPlannedPayment(MakeLoan({.principal = 75000,
                                                         .ratePercent = 8.75,
                                                         .termMonths = 48,
                                                         .payment = 0,
                                                         .firstDue = firstDue,
                                                         .plan = {.skipMonths = kJulyAndAugust}}));
    // Any 48 months in a row hold four Julys and four Augusts, so 48 - 8 = 40 payments are left.
    EXPECT_EQ(CountPlannedPayments(terms).payments, 40);
    EXPECT_EQ(terms.payment, 2232.10);

    const KeptSchedule kept = Generate(terms);
    EXPECT_EQ(kept.heading.paymentCount, 40);
    // Skipped months have rows too, so there are 48 rows for 40 payments. The check stops the test
    // here on a wrong count, because the code below takes the last row.
    ASSERT_EQ(kept.rows.size(), 48u);  // every month of the term, the last one paid
    int paid = 0;
    std::vector<double> these;
    for (const PaymentLine& row : kept.rows) {
      const int month = MonthOf(row.dueDate);
      EXPECT_EQ(row.skipped, month == 7 || month == 8) << FormatDate(row.dueDate);
      // `paid` goes up on paid rows alone, as a skipped row ends the condition before the
      // increment. Payment 40 is left out because it takes whatever cents the rounding of the
      // earlier ones has left.
      if (!row.skipped && ++paid < 40) {
        EXPECT_EQ(row.payment, 2232.10) << FormatDate(row.dueDate);
      }
      these.insert(these.end(), {row.payment, row.interest, row.principal, row.balance});
    }
    // The last payment, as full payout leaves it, is the level one within cents.
    EXPECT_LT(std::fabs(kept.rows.back().payment - 2232.10), 0.40);
    EXPECT_EQ(kept.totals.balance, 0);
    EXPECT_EQ(BrokenPlanRule(terms, kept), std::nullopt);
    amounts.push_back(these);
  }
  EXPECT_EQ(amounts[0], amounts[1]);
  EXPECT_EQ(amounts[0], amounts[2]);
}

// A skipped month skips every payment due in it, whatever the frequency.
TEST(PlannedPayments, ASkippedMonthSkipsEveryPaymentDueInIt) {
  struct Case {
    const char* title;
    TestLoan loan;
    int periods, payments, lastPeriod;
  };
  // `periods` counts all due dates in the term, `payments` those not skipped, and `lastPeriod` is
  // the position of the last one paid. Semi-monthly from 09/15/1996 has 24 periods, of which the
  // final four fall in July and August: 20 payments, ending at period 20. From 01/01/1996 the
  // skipped four lie in the middle, so the last payment is still at period 24.
  const Case cases[] = {
      {"monthly", {.termMonths = 12, .firstDue = "01/15/1996"}, 12, 10, 12},
      {"quarterly: the July payment", {.termMonths = 12, .frequency = F::Quarterly, .firstDue = "01/15/1996"}, 4, 3, 4},
      {"quarterly due in other months",
       {.termMonths = 12, .frequency = F::Quarterly, .firstDue = "03/15/1996"},
       4,
       4,
       4},
      {"semi-annual: the August payment is the last",
       {.termMonths = 12, .frequency = F::SemiAnnual, .firstDue = "02/15/1996"},
       2,
       1,
       1},
      // 01/05/1996 on: July 5 and 19, August 2, 16 and 30.
      {"bi-weekly: two in July, three in August",
       {.termMonths = 12,
        .frequency = F::BiWeekly,
        .method = M::ExactDays,
        .firstDue = "01/05/1996",
        .funded = "12/22/1995"},
       26,
       21,
       26},
      {"semi-monthly: both of each month",
       {.termMonths = 12,
        .frequency = F::SemiMonthly,
        .method = M::ExactDays,
        .firstDue = "01/01/1996",
        .funded = "12/15/1995"},
       24,
       20,
       24},
      {"semi-monthly on the 15th and 30th, ending in August",
       {.termMonths = 12,
        .frequency = F::SemiMonthly,
        .method = M::ExactDays,
        .firstDue = "09/15/1996",
        .funded = "09/01/1996",
        .pairIndex = 4},
       24,
       20,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TestLoan loan = c.loan;
    loan.plan.skipMonths = kJulyAndAugust;
    const PlannedPayments counts = CountPlannedPayments(MakeLoan(loan));
    EXPECT_EQ(counts.periods, c.periods);
    EXPECT_EQ(counts.payments, c.payments);
    EXPECT_EQ(counts.lastPeriod, c.lastPeriod);
    // Without a balloon the last payment is simply the count of payments; a balloon would bring it
    // forward.
    EXPECT_EQ(counts.lastPayment, c.payments);
  }
}

// Payment numbers in a plan count payments made, not months, so a skipped March leaves payments 1
// and 2 of three months and a balloon at 3 is too late. With a balloon, extra principal is
// measured against the balloon's payment: a balloon at 2 refuses extra principal from 3. The part
// named in the refusal is checked along with its text.
TEST(PlannedPayments, APlanTheLoanCannotMeetIsRefusedWithThePartToMend) {
  using P = PlanPart;
  struct Case {
    PaymentPlan plan;
    TestLoan loan;
    P part;
    const char* text;
  };
  // 1,000.00 over 3 monthly payments from 02/01/1996 unless the case says otherwise.
  const Case cases[] = {
      {{.skipMonths = kEveryMonth}, {}, P::SkipMonths, "A payment plan cannot skip every month!"},
      {{.skipMonths = Month(2) | Month(3) | Month(4)},
       {},
       P::SkipMonths,
       "The months skipped leave no payment\r\nin the term of the loan!"},
      {{.skipMonths = Month(7)},
       {.termMonths = 24, .frequency = F::Annual, .firstDue = "07/01/1996"},
       P::SkipMonths,
       "The months skipped leave no payment\r\nin the term of the loan!"},
      {{.balloonPayment = 2},
       {.termMonths = 0.5f},
       P::BalloonAfter,
       "The term of the loan holds no payment\r\nfor the payment plan!"},
      {{.balloonPayment = 4},
       {},
       P::BalloonAfter,
       "The balloon is planned with payment 4,\r\nafter the loan's last payment (payment 3)!"},
      // With March skipped the loan has two payments.
      {{.skipMonths = Month(3), .balloonPayment = 3},
       {},
       P::BalloonAfter,
       "The balloon is planned with payment 3,\r\nafter the loan's last payment (payment 2)!"},
      {{.interestOnlyPayments = 3},
       {},
       P::InterestOnly,
       "Interest only for 3 payments leaves\r\nnone of the loan's 3 payments to repay it!"},
      {{.balloonPayment = 2, .interestOnlyPayments = 2},
       {},
       P::InterestOnly,
       "Interest only for 2 payments runs up to\r\nthe balloon (payment 2)!"},
      {{.extra = {4, 100}},
       {},
       P::Extra,
       "Extra principal is planned with payment 4,\r\nafter the loan's last payment (payment 3)!"},
      {{.extraFrom = {3, 100}, .balloonPayment = 2},
       {},
       P::ExtraFrom,
       "Extra principal is planned with payment 3,\r\nafter the loan's last payment (payment 2)!"},
      {{.extra = {1, 1000.01}},
       {},
       P::Extra,
       "Extra principal of 1,000.01 is more than\r\nthe loan amount of 1,000.00!"},
      {{.extraFrom = {1, 0}}, {}, P::ExtraFrom, "Extra principal MUST be more than 0.00!"},
      {{.extra = {-1, 10}}, {}, P::Extra, "Extra principal needs a payment number of 1 or more!"},
      {{.balloonPayment = -1}, {}, P::BalloonAfter, "The balloon needs a payment number of 1 or more!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestLoan loan = c.loan;
    loan.plan = c.plan;
    const LoanTerms terms = MakeLoan(loan);
    const std::optional<PlanRefusal> refusal = CheckPaymentPlan(terms);
    // The checks below read through `refusal`, so a plan that was wrongly accepted has to stop the
    // test here.
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->part, c.part);
    EXPECT_EQ(refusal->text, c.text);
    // The schedule refuses it too, before anything is handed over.
    DueDateWalk walk;
    std::int16_t lastHalf = 0;
    KeptSchedule kept;
    // GenerateSchedule must report the same words as CheckPaymentPlan. Both sides are compared as
    // text; two plain character pointers would be compared by address.
    try {
      GenerateSchedule(terms, "", "", walk, lastHalf, kept);
      ADD_FAILURE() << "the plan was walked";
    } catch (const IncompleteLoanTerms& refused) {
      EXPECT_EQ(refused.what(), std::string(c.text));
    }
    // A heading still at zero and no rows show that the refusal came before the writer got
    // anything.
    EXPECT_EQ(kept.heading.paymentCount, 0);
    EXPECT_TRUE(kept.rows.empty());
  }
  // The edges that can be met.
  const PaymentPlan edges[] = {
      {.skipMonths = kEveryMonth & ~Month(3)},  // March alone is paid
      {.balloonPayment = 3},
      {.interestOnlyPayments = 2},
      {.extra = {3, 1000}},
      {.balloonPayment = 2, .interestOnlyPayments = 1},
  };
  // Each of these sits on the last value allowed: one month left to pay, a balloon on the final
  // payment, interest only up to the payment before the end or the balloon, and extra principal
  // equal to the 1,000.00 lent.
  for (const PaymentPlan& plan : edges) {
    // The trace shows the plan's index in the array. That works because `plan` is a reference; a
    // copy would have an address outside `edges`.
    SCOPED_TRACE(&plan - edges);
    TestLoan loan;
    loan.plan = plan;
    EXPECT_EQ(CheckPaymentPlan(MakeLoan(loan)), std::nullopt);
  }
}

// A level payment is the amount that brings the balance to zero over the payments really made. In
// the first case the debt grows for four months to 1000 x 1.01^4 = 1,040.60, while the June,
// August and September payments grow for three, one and no months, together 3.0403 payments; the
// quotient is 342.27. Fixed principal is divided the same way over the payments that repay:
// 1,200.00 over three of four quarters is 400.00.
TEST(PlannedPayments, TheDerivedPaymentFollowsThePlan) {
  struct Case {
    const char* title;
    TestLoan loan;
    double payment;
  };
  // A balloon or extra principal ends the loan sooner but leaves the payment as it is, so those
  // two cases expect this same amount.
  const double level = DerivedPayment(1000, 0.01, 3, 12, false);  // 340.02
  const Case cases[] = {
      {"a skipped July: 1000 x 1.01^4 / (1.01^3 + 1.01 + 1)",
       {.termMonths = 4, .firstDue = "06/01/1996", .plan = {.skipMonths = Month(7)}},
       342.27},
      {"a skipped July by exact days is worked at the periodic rate too",
       {.termMonths = 4,
        .method = M::ExactDays,
        .firstDue = "06/01/1996",
        .funded = "05/01/1996",
        .plan = {.skipMonths = Month(7)}},
       342.27},
      {"two of four payments interest only: 1000 x 0.01 / (1 - 1.01^-2)",
       {.termMonths = 4, .plan = {.interestOnlyPayments = 2}},
       507.51},
      {"a skipped month during the interest-only payments adds to what is repaid",
       // 1000 x 1.01 (February skipped) then two level payments.
       {.termMonths = 4, .firstDue = "01/01/1996", .plan = {.skipMonths = Month(2), .interestOnlyPayments = 1}},
       512.59},
      {"a balloon leaves the payment of the term", {.plan = {.balloonPayment = 2}}, level},
      {"extra principal leaves the payment of the term", {.plan = {.extra = {1, 100}}}, level},
      {"fixed principal over the payments that are made",
       {.principal = 1200,
        .ratePercent = 10,
        .termMonths = 12,
        .frequency = F::Quarterly,
        .firstDue = "04/15/1996",
        .fixedPrincipal = true,
        .plan = {.skipMonths = Month(7)}},
       400},
      {"fixed principal after the interest-only payments",
       {.principal = 1200,
        .ratePercent = 10,
        .termMonths = 12,
        .frequency = F::Quarterly,
        .fixedPrincipal = true,
        .plan = {.interestOnlyPayments = 1}},
       400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(PlannedPayment(MakeLoan(c.loan)), c.payment);
  }
}

// Payments count as irregular when something changes between the first and the last of them. A
// first or last payment that differs is not enough, nor is extra principal that is the same from
// payment 1 on. The months matter only if a payment falls due in them, as the quarterly loan at
// the end shows.
TEST(PlannedPayments, WhichPlansMakeThePaymentsIrregular) {
  struct Case {
    const char* title;
    PaymentPlan plan;
    bool irregular;
  };
  // Twelve monthly payments from 03/01/1996.
  const Case cases[] = {
      {"no plan", {}, false},
      {"a month skipped between payments", {.skipMonths = Month(7)}, true},
      {"months skipped before the first payment only lengthen the first period",
       {.skipMonths = Month(3) | Month(4)},
       false},
      {"a month skipped at the end only shortens the term", {.skipMonths = Month(2)}, false},
      {"the first payment interest only", {.interestOnlyPayments = 1}, false},
      {"two payments interest only", {.interestOnlyPayments = 2}, true},
      {"extra principal with the first payment", {.extra = {1, 100}}, false},
      {"extra principal with a middle payment", {.extra = {6, 100}}, true},
      {"extra principal with the last payment", {.extra = {12, 100}}, false},
      {"extra principal with every payment", {.extraFrom = {1, 100}}, false},
      {"extra principal from the sixth payment on", {.extraFrom = {6, 100}}, true},
      {"a balloon", {.balloonPayment = 6}, false},
      {"extra principal with the balloon", {.extra = {6, 100}, .balloonPayment = 6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TestLoan loan{.principal = 10000, .termMonths = 12, .payment = 888.49, .firstDue = "03/01/1996"};
    loan.plan = c.plan;
    EXPECT_EQ(PlanMakesPaymentsIrregular(MakeLoan(loan)), c.irregular);
  }
  // Quarterly from March: no payment falls due in July.
  EXPECT_FALSE(PlanMakesPaymentsIrregular(MakeLoan({.principal = 10000,
                                                    .termMonths = 24,
                                                    .payment = 1400,
                                                    .frequency = F::Quarterly,
                                                    .firstDue = "03/01/1996",
                                                    .plan = {.skipMonths = Month(7)}})));
}

// Loans of every frequency and both interest methods, level and fixed
// principal, with and without full payout, under plans of every kind: each
// schedule keeps the plan's rules (tests/schedule/plan_rules.h); extra
// principal lowers the interest; a level payment worked out for skipped
// months or interest only ends the loan on its term.
TEST(PlannedPayments, EveryKindOfLoanKeepsThePlansRules) {
  struct Shape {
    F frequency;
    M method;
    const char* firstDue;
    const char* funded;
  };
  // With 30-day months the funded date is exactly one period before the first due date. The
  // exact-days loans from monthly to annual have a first period of another length, so their first
  // interest differs from a regular period's.
  const Shape shapes[] = {
      {F::Monthly, M::ThirtyDayMonths, "03/15/1996", "02/15/1996"},
      {F::Monthly, M::ExactDays, "03/31/1996", "02/20/1996"},
      {F::Quarterly, M::ThirtyDayMonths, "03/15/1996", "12/15/1995"},
      {F::Quarterly, M::ExactDays, "03/15/1996", "12/01/1995"},
      {F::SemiAnnual, M::ThirtyDayMonths, "03/15/1996", "09/15/1995"},
      {F::SemiAnnual, M::ExactDays, "03/15/1996", "10/01/1995"},
      {F::Annual, M::ThirtyDayMonths, "03/15/1996", "03/15/1995"},
      {F::Annual, M::ExactDays, "03/15/1996", "04/01/1995"},
      {F::BiWeekly, M::ExactDays, "03/08/1996", "02/23/1996"},
      {F::SemiMonthly, M::ExactDays, "03/01/1996", "02/16/1996"},
  };
  // A plan comes in two steps because payment numbers depend on the skips: `skips` is set first,
  // the payments left are counted, and `rest` places its parts by that count.
  struct Plan {
    const char* title;
    std::uint16_t skips;
    // The rest of the plan for a loan of n payments (after the skips).
    std::function<void(PaymentPlan&, int n, double principal)> rest;
  };
  const Plan plans[] = {
      {"July and August skipped", kJulyAndAugust, nullptr},
      {"September and December skipped", Month(9) | Month(12), nullptr},
      {"interest only for a third", 0,
       [](PaymentPlan& p, int n, double) { p.interestOnlyPayments = static_cast<std::int16_t>(std::max(1, n / 3)); }},
      {"a balloon halfway", 0,
       [](PaymentPlan& p, int n, double) { p.balloonPayment = static_cast<std::int16_t>(n / 2 + 1); }},
      {"extra principal once", 0,
       [](PaymentPlan& p, int, double a) {
         // A tenth of the loan, rounded to whole cents: 24,000 x 10 / 100 = 2,400.00.
         p.extra = {2, std::round(a * 10) / 100};
       }},
      {"extra principal with every payment", 0,
       [](PaymentPlan& p, int n, double a) {
         // A quarter of the loan spread over its payments, in whole cents: for 36 payments 600,000
         // / 36 rounds to 16,667, or 166.67 each.
         p.extraFrom = {1, std::round(a * 25 / n) / 100};
       }},
      {"everything at once", Month(7),
       [](PaymentPlan& p, int n, double a) {
         // The parts have to fit before the balloon. With the smallest n let through, 4, payment 1
         // is interest only, extra principal comes with payment 2 and also from payment 2 on, and
         // the balloon is payment 3.
         p.interestOnlyPayments = 1;
         p.extra = {2, std::round(a * 5) / 100};
         p.extraFrom = {static_cast<std::int16_t>(n / 2), std::round(a * 10 / n) / 100};
         p.balloonPayment = static_cast<std::int16_t>(n - 1);
       }},
  };
  for (const Shape& shape : shapes) {
    for (float months : {36.0f, 60.0f}) {
      for (bool fixedPrincipal : {false, true}) {
        for (bool fullPayout : {true, false}) {
          for (const Plan& plan : plans) {
            const std::string title = std::string(LookupFrequency(shape.frequency).frequencyName) +
                                      (shape.method == M::ExactDays ? " exact days " : " 30-day months ") +
                                      std::to_string(static_cast<int>(months)) + " months" +
                                      (fixedPrincipal ? " fixed principal" : "") +
                                      (fullPayout ? "" : " no full payout") + ": " + plan.title;
            SCOPED_TRACE(title);
            TestLoan loan{.principal = 24000,
                          .ratePercent = 9.5,
                          .termMonths = months,
                          .payment = 0,
                          .frequency = shape.frequency,
                          .method = shape.method,
                          .firstDue = shape.firstDue,
                          .funded = shape.funded,
                          .fixedPrincipal = fixedPrincipal,
                          .fullPayout = fullPayout};
            loan.plan.skipMonths = plan.skips;
            const int n = CountPlannedPayments(MakeLoan(loan)).payments;
            if (n < 4) {  // a loan of a payment or two a year may have no room for the plan
              // Guards the `continue` below: a wrong count for a more frequent loan fails here
              // instead of quietly dropping its cases. Semi-annual from March over 36 months has
              // six periods, and skipping September leaves three payments, so it is passed over.
              ASSERT_LE(LookupFrequency(shape.frequency).periodsPerYear, 2);
              continue;
            }
            if (plan.rest) plan.rest(loan.plan, n, loan.principal);
            // The payment is worked out after `rest` has run, so that it covers the interest-only
            // payments as well as the skips.
            const LoanTerms terms = WithPlannedPayment(MakeLoan(loan));
            ASSERT_EQ(CheckPaymentPlan(terms), std::nullopt);
            const KeptSchedule kept = Generate(terms);
            EXPECT_EQ(BrokenPlanRule(terms, kept), std::nullopt);

            const PaymentPlan& p = terms.plan;
            if (p.extra.payment != 0 || p.extraFrom.payment != 0) {
              // The copy keeps the payment already worked out, so the extra principal is the one
              // difference between the two schedules. Repaying sooner leaves less to earn
              // interest, and the total must be strictly lower.
              LoanTerms without = terms;
              without.plan.extra = {};
              without.plan.extraFrom = {};
              EXPECT_LT(kept.totals.totalInterest, Generate(without).totals.totalInterest);
            }
            // True for plans made of skips or interest-only payments alone. Extra principal or a
            // balloon could end the loan before its term, and the checks below would not hold.
            const bool onlyShapesPayment =
                ShapesPayment(p) && p.extra.payment == 0 && p.extraFrom.payment == 0 && p.balloonPayment == 0;
            if (onlyShapesPayment && fullPayout) {
              const PlannedPayments counts = CountPlannedPayments(terms);
              EXPECT_EQ(static_cast<int>(kept.rows.size()), counts.lastPeriod) << "the loan ends on its term";
              // The last payment stays near the level one just here: with exact days interest
              // follows the length of each period while the payment is worked at the periodic
              // rate, and under fixed principal the payment falls along with the interest.
              if (!fixedPrincipal && shape.method == M::ThirtyDayMonths) {
                // Rounding to cents builds up over the periods, so the allowance grows with them:
                // 0.02 x 36 = 0.72 for 36 monthly periods.
                EXPECT_LT(std::fabs(kept.rows.back().payment - terms.payment), 0.02 * counts.periods);
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quarlo
