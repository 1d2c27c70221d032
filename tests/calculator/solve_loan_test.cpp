#include "calculator/solve_loan.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlo {
namespace {

constexpr const char* kMustEnter = "You MUST enter values before calculating!";
constexpr const char* kExceeds = "Interest due EXCEEDS monthly payment!";

enum Frequency { None = 0, Monthly = 1, Quarterly = 2, SemiAnnual = 3, Annual = 4, BiWeekly = 5, SemiMonthly = 6 };

struct Case {
  const char* title;
  LoanCalculatorFields given;  // amount, rate, term, payment
  int frequency;
  LoanCalculatorFields expected;  // the results, or the texts kept on failure
  const char* failure;            // nullptr when solved
};

const Case kCases[] = {
    {"payment", {"10000", "12", "12", "0"}, Monthly, {"10000.00", "12.00", "12", "888.49"}, nullptr},
    {"term", {"10000", "12", "0", "888.49"}, Monthly, {"10000.00", "12.00", "12", "888.49"}, nullptr},
    // The five steps reach 12.00045 percent.
    {"rate", {"10000", "0", "12", "888.49"}, Monthly, {"10000.00", "12.00", "12", "888.49"}, nullptr},
    {"amount", {"0", "12", "12", "888.49"}, Monthly, {"10000.02", "12.00", "12", "888.49"}, nullptr},
    {"a 30-year term in 32 bits",
     {"100000", "8.5", "0", "768.91"},
     Monthly,
     {"100000.00", "8.50", "360.01", "768.91"},
     nullptr},
    {"all four given: the payment is worked out again",
     {"100000", "8.5", "360", "768.91"},
     Monthly,
     {"100000.00", "8.50", "360", "768.91"},
     nullptr},
    {"bi-weekly, 130 payments", {"10000", "9", "60", "0"}, BiWeekly, {"10000.00", "9.00", "60", "95.66"}, nullptr},
    {"a trailing percent sign", {"10000", "12%", "12", "0"}, Monthly, {"10000.00", "12.00", "12", "888.49"}, nullptr},
    {"a fractional number of payments",
     {"10000", "12", "5", "0"},
     BiWeekly,
     {"10000.00", "12.00", "5", "948.47"},
     nullptr},
    {"quarterly term", {"10000", "8", "0", "1000"}, Quarterly, {"10000.00", "8.00", "33.81", "1000.00"}, nullptr},
    // Far from the root five steps stop short: four give -838.22, six
    // -836.02, and the root is -836.02 too.
    {"exactly five Newton steps", {"10000", "0", "3", "200"}, Monthly, {"10000.00", "-836.05", "3", "200.00"}, nullptr},
    {"field texts read as their leading number",
     {" 10,000", "12 pct", "12 months", "0"},
     Monthly,
     {"10.00", "12.00", "12", "0.89"},
     nullptr},

    {"payment below one period's interest", {"10000", "12", "0", "50"}, Monthly, {"10000", "12", "0", "50"}, kExceeds},
    {"amount and payment both 0", {"0", "12", "12", "0"}, Monthly, {"0", "12", "12", "0"}, kMustEnter},
    // The formulas alone would give a loan for each of these: one payment
    // of the whole amount, or a rate of 6932.58 percent.
    {"term and payment both 0", {"10000", "12", "0", "0"}, Monthly, {"10000", "12", "0", "0"}, kMustEnter},
    {"amount and term both 0", {"0", "12", "0", "888.49"}, Monthly, {"0", "12", "0", "888.49"}, kMustEnter},
    {"amount and rate both 0", {"0", "0", "12", "888.49"}, Monthly, {"0", "0", "12", "888.49"}, kMustEnter},
    {"no frequency selected", {"10000", "12", "12", "0"}, None, {"10000", "12", "12", "0"}, kMustEnter},
    {"everything empty", {"", "", "", ""}, Monthly, {"", "", "", ""}, kMustEnter},
    // A payment of 0 makes the starting value -1: q = 0 raised to -12.
    {"rate and payment both 0", {"10000", "0", "12", "0"}, Monthly, {"10000", "0", "12", "0"}, kMustEnter},
    {"the percent sign goes even on failure", {"0", "12%", "12", "0"}, Monthly, {"0", "12", "12", "0"}, kMustEnter},
    {"a negative base to a fractional power",
     {"10000", "0", "12", "-888.49"},
     Monthly,
     {"10000", "0", "12", "-888.49"},
     kMustEnter},
    {"an amount too large for 64 bits", {"1e999", "12", "12", "0"}, Monthly, {"1e999", "12", "12", "0"}, kMustEnter},
    {"a term too large for 32 bits", {"10000", "12", "1e39", "0"}, Monthly, {"10000", "12", "1e39", "0"}, kMustEnter},
};

TEST(SolveLoan, SolvesForTheFieldEnteredAsZero) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    const SolveOutcome outcome = SolveLoan(c.given, c.frequency);
    EXPECT_EQ(outcome.solved, c.failure == nullptr);
    EXPECT_EQ(outcome.failureMessage, c.failure ? c.failure : "");
    EXPECT_EQ(outcome.fields.amount, c.expected.amount);
    EXPECT_EQ(outcome.fields.rate, c.expected.rate);
    EXPECT_EQ(outcome.fields.term, c.expected.term);
    EXPECT_EQ(outcome.fields.payment, c.expected.payment);
  }
}

TEST(SolveLoan, EveryFrequencyHasItsPeriods) {
  // The same loan solved for the payment and back for the term.
  const int frequencies[] = {Monthly, Quarterly, SemiAnnual, Annual, BiWeekly, SemiMonthly};
  const char* payments[] = {"1256.16", "3792.79", "7658.10", "15603.15", "578.75", "627.06"};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(frequencies[k]);
    const SolveOutcome payment = SolveLoan({"50000", "9.5", "48", "0"}, frequencies[k]);
    ASSERT_TRUE(payment.solved);
    EXPECT_EQ(payment.fields.payment, payments[k]);
    const SolveOutcome term = SolveLoan({"50000", "9.5", "0", payment.fields.payment}, frequencies[k]);
    ASSERT_TRUE(term.solved);
    EXPECT_EQ(term.fields.term, "48");
  }
}

// The annual rate result goes to hundredths from the extended value: here
// P * i * 100 is 16.02500000000000035527...; stored as a double it would
// become the double just below 16.025 and round down to 16.02.
TEST(SolveLoan, TheRateResultIsRoundedFromTheExtendedValue) {
  const SolveOutcome out = SolveLoan({"10000", "16.025", "12", "0"}, 3);
  ASSERT_TRUE(out.solved);
  EXPECT_EQ(out.fields.rate, "16.03");
}

}  // namespace
}  // namespace quarlo
