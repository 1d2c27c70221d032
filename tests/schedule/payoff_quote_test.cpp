/*
 * Checks what is owed when a loan is paid off on a given day: the balance after the last payment
 * due by then, plus simple interest by the day since. Each case builds its terms with MakeLoan,
 * passes them to QuotePayoff with a date and a day basis, and compares the amounts to the cent.
 * Before the first payment the days run from the date InterestStartDate gives, which has its own
 * table here, and an earlier day is refused.
 */
#include "schedule/payoff_quote.h"

#include <gtest/gtest.h>

#include <string>

#include "test_loans.h"

namespace quarlo {
namespace {

using testing::Date;
using testing::MakeLoan;
using testing::TestLoan;

// 15,000.00 at 8%, monthly from 02/01/1996; its first six payments are
// interest alone, so the balance after each of them is 15,000.00.
TestLoan FifteenThousand() {
  // The payment is the level one for the six payments left after the interest-only ones: 100.00 /
  // (1 - (1 + 0.08 / 12)^-6) = 2,558.66.
  return {.principal = 15000,
          .ratePercent = 8,
          .termMonths = 12,
          .payment = 2558.66,
          .firstDue = "02/01/1996",
          .plan = {.interestOnlyPayments = 6}};
}

TEST(PayoffQuote, TheBalanceAfterTheLastPaymentPlusItsInterestSince) {
  struct Case {
    const char* title;
    TestLoan loan;
    const char* asOf;
    DayBasis basis;
    double payoff, perDiem, interest, balance;
    const char* lastPayment;
    int days;
    bool beforeFirstPayment;
  };
  TestLoan skippedApril = FifteenThousand();
  // Bit 0 stands for January, so bit 3 is April.
  skippedApril.plan.skipMonths = 1 << 3;
  TestLoan exactDays = FifteenThousand();
  exactDays.method = InterestMethod::ExactDays;
  TestLoan oddDays = FifteenThousand();
  oddDays.oddDays = 5;
  // Interest is rounded once, from the unrounded daily amount: 25 days give 83.33, where 25 times
  // the rounded 3.33 would give 83.25. The two bases differ in the divisor alone; the days counted
  // are calendar days on both.
  const Case cases[] = {
      // 15,000 x 0.08 / 360 = 3.333... a day; 25 days 83.333...
      {"25 days after a payment, 360-day year", FifteenThousand(), "03/26/1996", DayBasis::Days360, 15083.33, 3.33,
       83.33, 15000, "03/01/1996", 25, false},
      {"the same on a 365-day year", FifteenThousand(), "03/26/1996", DayBasis::Days365, 15082.19, 3.29, 82.19, 15000,
       "03/01/1996", 25, false},
      {"on a due date that payment counts", FifteenThousand(), "03/01/1996", DayBasis::Days360, 15000, 3.33, 0, 15000,
       "03/01/1996", 0, false},
      {"before the first payment, from the funded date", exactDays, "01/26/1996", DayBasis::Days360, 15083.33, 3.33,
       83.33, 15000, "01/01/1996", 25, true},
      {"30-day months start a period and the odd days before the first due date", oddDays, "01/21/1996",
       DayBasis::Days360, 15083.33, 3.33, 83.33, 15000, "12/27/1995", 25, true},
      // April's 100.00 of interest was added to the balance on its due date.
      {"a skipped month counts from its due date", skippedApril, "04/26/1996", DayBasis::Days360, 15183.89, 3.36, 83.89,
       15100, "04/01/1996", 25, false},
      {"once the loan is paid out nothing is owed", FifteenThousand(), "06/01/1997", DayBasis::Days360, 0, 0, 0, 0,
       "01/01/1997", 151, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const PayoffQuote quote = QuotePayoff(MakeLoan(c.loan), Date(c.asOf), c.basis);
    EXPECT_EQ(quote.payoff, c.payoff);
    EXPECT_EQ(quote.perDiem, c.perDiem);
    EXPECT_EQ(quote.interest, c.interest);
    EXPECT_EQ(quote.balance, c.balance);
    EXPECT_EQ(FormatDate(quote.lastPayment), c.lastPayment);
    EXPECT_EQ(quote.days, c.days);
    EXPECT_EQ(quote.beforeFirstPayment, c.beforeFirstPayment);
  }
}

// At 1% a month, 1,000.00 less three payments of 300.00 leaves 710.00, then 417.10, then 121.27.
TEST(PayoffQuote, WithoutFullPayoutTheRemainderKeepsEarningInterest) {
  const LoanTerms terms = MakeLoan({.payment = 300, .fullPayout = false});  // 121.27 left after 04/01/1996
  const PayoffQuote quote = QuotePayoff(terms, Date("05/01/1996"), DayBasis::Days365);
  EXPECT_EQ(quote.balance, 121.27);
  EXPECT_EQ(quote.interest, 1.20);  // 30 x 121.27 x 0.12 / 365 = 1.196
  EXPECT_EQ(quote.payoff, 122.47);
}

// With exact days interest starts on the funded date, here 01/01/1996, so the day before it is the
// nearest one refused.
TEST(PayoffQuote, ADayBeforeInterestStartsIsRefused) {
  TestLoan loan = FifteenThousand();
  loan.method = InterestMethod::ExactDays;
  try {
    QuotePayoff(MakeLoan(loan), Date("12/31/1995"), DayBasis::Days360);
    ADD_FAILURE() << "quoted";
  } catch (const PayoffRefused& refused) {
    EXPECT_STREQ(refused.what(), "A payoff on 12/31/1995 is before the loan's interest starts on 01/01/1996!");
  }
}

// With exact days the funded date is the start, whatever the first due date. Otherwise the start
// is one period back and then the odd days: 02/01/1996 goes to 01/01/1996, and 10 days more give
// 12/22/1995.
TEST(PayoffQuote, InterestStartsOnePeriodAndTheOddDaysBeforeTheFirstDueDate) {
  struct Case {
    TestLoan loan;
    const char* start;
  };
  const Case cases[] = {
      {{.method = InterestMethod::ExactDays, .firstDue = "02/01/1996", .funded = "01/10/1996"}, "01/10/1996"},
      {{.firstDue = "03/31/1996"}, "02/29/1996"},  // the month's last day when it is shorter
      {{.frequency = PaymentFrequency::Quarterly, .firstDue = "05/31/1995"}, "02/28/1995"},
      {{.frequency = PaymentFrequency::Annual, .firstDue = "01/15/1996"}, "01/15/1995"},
      {{.firstDue = "02/01/1996", .oddDays = 10}, "12/22/1995"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(FormatDate(InterestStartDate(MakeLoan(c.loan))), c.start);
  }
}

// Blanks around the number are allowed, but the rest must be exactly 360 or 365; a prefix that
// reads as a number is not enough.
TEST(PayoffQuote, TheDayBasisIs360Or365) {
  EXPECT_EQ(ReadDayBasis("360"), DayBasis::Days360);
  EXPECT_EQ(ReadDayBasis(" 365 "), DayBasis::Days365);
  for (const char* other : {"", "364", "360.0", "365days"}) EXPECT_EQ(ReadDayBasis(other), std::nullopt) << other;
}

}  // namespace
}  // namespace quarlo
