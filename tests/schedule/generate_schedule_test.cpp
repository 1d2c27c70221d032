/*
 * Runs GenerateSchedule on small loans and compares, item by item, what it hands to a
 * ScheduleWriter. MakeLoan turns a TestLoan into the LoanTerms record; GenerateSchedule walks the
 * due dates and calls the writer for heading, payment lines, year lines and totals;
 * RecordingWriter keeps them as text in the order they came. The DueDateWalk and lastHalf belong
 * to the caller and can be moved by a run, so some tests look at them afterwards. Others cover a
 * writer that stops early, a run that ends in an exception and a record that is refused.
 */
#include "schedule/generate_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "test_loans.h"

namespace quarlo {
namespace {

using testing::Date;
using testing::MakeLoan;
using testing::TestLoan;
using Items = std::vector<std::string>;

// Amounts are compared as text with two decimals, so the expected lines can be written as they
// would be read, and differences smaller than a cent that do not change the printed digits do not
// count.
std::string Cents(double x) { return FormatNumber(x, "#0.00"); }

// Keeps every item as a line of text; can ask to stop after a given item.
class RecordingWriter : public ScheduleWriter {
 public:
  // The default of 0 means that the writer takes the whole schedule.
  explicit RecordingWriter(std::size_t stopAfter = 0) : stopAfter_(stopAfter) {}

  bool WriteHeading(const ScheduleHeading& h) override { return Keep("heading " + std::to_string(h.paymentCount)); }
  // The line reads date, payment, interest, principal, balance, with " skipped" at the end when
  // the flag is set. The tables below and the cutting out of the interest in a later test depend
  // on this order.
  bool WritePaymentLine(const PaymentLine& l) override {
    return Keep(FormatDate(l.dueDate) + " " + Cents(l.payment) + " " + Cents(l.interest) + " " + Cents(l.principal) +
                " " + Cents(l.balance) + (l.skipped ? " skipped" : ""));
  }
  bool WriteYearInterest(const YearInterestLine& y) override {
    return Keep("year " + FormatGeneral(y.yearLabel) + " " + Cents(y.interest));
  }
  // The balance is what is still owed when the walk ends, so it is not 0 for a loan without full
  // payout. The note " liquidated" is added only when the schedule sets its flag for an early end.
  bool WriteTotals(const ScheduleTotals& t) override {
    return Keep("totals " + Cents(t.totalPayments) + " " + Cents(t.totalInterest) + " " + Cents(t.totalPrincipal) +
                " " + Cents(t.balance) + (t.liquidatedEarly ? " liquidated" : ""));
  }

  Items items;

 private:
  // Stores the item first and then tells the schedule whether to go on, so the item that reaches
  // the limit is still kept. With stopAfter_ at 1 the heading is stored, 1 < 1 is false, and the
  // run ends with one item.
  bool Keep(std::string item) {
    items.push_back(std::move(item));
    return stopAfter_ == 0 || items.size() < stopAfter_;
  }
  std::size_t stopAfter_;
};

// Does one run with a fresh walk and returns the recorded items. An exception passes through to
// the caller and the items recorded until then are lost, so tests that need them after a failure
// set up their own writer.
Items Generate(const LoanTerms& terms, std::size_t stopAfter = 0) {
  DueDateWalk walk;
  // The schedule moves this value through a reference, so it gets a copy that starts at the half
  // the record names.
  std::int16_t lastHalf = terms.dueDays.lastHalf;
  RecordingWriter writer(stopAfter);
  GenerateSchedule(terms, testing::AmountText(terms), testing::FundedText(terms), walk, lastHalf, writer);
  return writer.items;
}

// One loan with the full list of items it must give. Fields not named in the TestLoan keep their
// defaults, so each row shows only what sets its loan apart, and the order of the items is checked
// along with their text.
struct ScheduleCase {
  const char* title;
  TestLoan loan;
  Items expected;
};

const ScheduleCase kSchedules[] = {
    {"full payout absorbs the rounded-down remainder",
     {},
     {"heading 3", "02/01/1996 340.02 10.00 330.02 669.98", "03/01/1996 340.02 6.70 333.32 336.66",
      "04/01/1996 340.03 3.37 336.66 0.00", "year 1996 20.07", "totals 1020.07 20.07 1000.00 0.00"}},
    {"odd days ride on the first payment only",
     {.oddDays = 15},
     {"heading 3", "02/01/1996 344.95 14.93 330.02 669.98", "03/01/1996 340.02 6.70 333.32 336.66",
      "04/01/1996 340.03 3.37 336.66 0.00", "year 1996 25.00", "totals 1025.00 25.00 1000.00 0.00"}},
    {"without full payout the remainder is reported",
     {.payment = 300, .fullPayout = false},
     {"heading 3", "02/01/1996 300.00 10.00 290.00 710.00", "03/01/1996 300.00 7.10 292.90 417.10",
      "04/01/1996 300.00 4.17 295.83 121.27", "year 1996 21.27", "totals 900.00 21.27 878.73 121.27"}},
    {"a payment larger than the balance liquidates early",
     {.payment = 600},
     {"heading 3", "02/01/1996 600.00 10.00 590.00 410.00", "03/01/1996 414.10 4.10 410.00 0.00", "year 1996 14.10",
      "totals 1014.10 14.10 1000.00 0.00 liquidated"}},
    {"a balance of exactly 0 ends the schedule without the note",
     {.payment = 500, .fixedPrincipal = true},
     {"heading 3", "02/01/1996 510.00 10.00 500.00 500.00", "03/01/1996 505.00 5.00 500.00 0.00", "year 1996 15.00",
      "totals 1015.00 15.00 1000.00 0.00"}},
    {"quarterly fixed principal, month ends kept",
     {.principal = 1200,
      .ratePercent = 10,
      .termMonths = 12,
      .payment = 300,
      .frequency = PaymentFrequency::Quarterly,
      .firstDue = "03/31/1996",
      .fixedPrincipal = true},
     {"heading 4", "03/31/1996 330.00 30.00 300.00 900.00", "06/30/1996 322.50 22.50 300.00 600.00",
      "09/30/1996 315.00 15.00 300.00 300.00", "12/31/1996 307.50 7.50 300.00 0.00", "year 1996 75.00",
      "totals 1275.00 75.00 1200.00 0.00"}},
    {"a term below one payment has no lines", {.termMonths = 0.5f}, {"heading 0", "totals 0.00 0.00 0.00 1000.00"}},
    {"a November start closes the year after the December payment",
     {.firstDue = "11/15/1995"},
     {"heading 3", "11/15/1995 340.02 10.00 330.02 669.98", "12/15/1995 340.02 6.70 333.32 336.66", "year 1995 16.70",
      "01/15/1996 340.03 3.37 336.66 0.00", "year 1996 3.37", "totals 1020.07 20.07 1000.00 0.00"}},
    {"bi-weekly across a year end",
     {.termMonths = 1,
      .payment = 500,
      .frequency = PaymentFrequency::BiWeekly,
      .method = InterestMethod::ExactDays,
      .firstDue = "12/24/1999",
      .funded = "12/10/1999"},
     {"heading 2", "12/24/1999 500.00 4.60 495.40 504.60", "year 1999 4.60", "01/07/2000 506.92 2.32 504.60 0.00",
      "year 2000 2.32", "totals 1006.92 6.92 1000.00 0.00"}},
    {"semi-monthly 15th and 30th through a leap February",
     {.termMonths = 2,
      .payment = 250,
      .frequency = PaymentFrequency::SemiMonthly,
      .method = InterestMethod::ExactDays,
      .firstDue = "02/15/1996",
      .funded = "02/01/1996",
      .pairIndex = 4},
     {"heading 4", "02/15/1996 250.00 4.60 245.40 754.60", "02/29/1996 250.00 3.47 246.53 508.07",
      "03/15/1996 250.00 2.51 247.49 260.58", "03/30/1996 261.87 1.29 260.58 0.00", "year 1996 11.87",
      "totals 1011.87 11.87 1000.00 0.00"}},
    {"a first due year typed in two digits falls in the 2000s, rows and year lines alike",
     {.firstDue = "12/01/05", .funded = "11/01/05"},
     {"heading 3", "12/01/2005 340.02 10.00 330.02 669.98", "year 2005 10.00", "01/01/2006 340.02 6.70 333.32 336.66",
      "02/01/2006 340.03 3.37 336.66 0.00", "year 2006 10.07", "totals 1020.07 20.07 1000.00 0.00"}},
    {"a loan due before 1980 keeps its years in the year lines",
     {.firstDue = "12/01/1975", .funded = "11/01/1975"},
     {"heading 3", "12/01/1975 340.02 10.00 330.02 669.98", "year 1975 10.00", "01/01/1976 340.02 6.70 333.32 336.66",
      "02/01/1976 340.03 3.37 336.66 0.00", "year 1976 10.07", "totals 1020.07 20.07 1000.00 0.00"}},
    {"the last payment in December 2078 still gets its year line",
     {.firstDue = "10/15/2078"},
     {"heading 3", "10/15/2078 340.02 10.00 330.02 669.98", "11/15/2078 340.02 6.70 333.32 336.66",
      "12/15/2078 340.03 3.37 336.66 0.00", "year 2078 20.07", "totals 1020.07 20.07 1000.00 0.00"}},
    // Payment plans. 342.27 pays 1,000.00 at 1% a month over June, August
    // and September with July's interest added to the balance:
    // 1000 x 1.01^4 / (1.01^3 + 1.01 + 1).
    {"a skipped July adds its interest to the balance",
     {.termMonths = 4, .payment = 342.27, .firstDue = "06/01/1996", .plan = {.skipMonths = 1 << 6}},
     {"heading 3", "06/01/1996 342.27 10.00 332.27 667.73", "07/01/1996 0.00 6.68 -6.68 674.41 skipped",
      "08/01/1996 342.27 6.74 335.53 338.88", "09/01/1996 342.27 3.39 338.88 0.00", "year 1996 26.81",
      "totals 1026.81 26.81 1000.00 0.00"}},
    {"a skipped July by exact days",
     {.termMonths = 4,
      .payment = 342.27,
      .method = InterestMethod::ExactDays,
      .firstDue = "06/01/1996",
      .funded = "05/01/1996",
      .plan = {.skipMonths = 1 << 6}},
     {"heading 3", "06/01/1996 342.27 10.19 332.08 667.92", "07/01/1996 0.00 6.59 -6.59 674.51 skipped",
      "08/01/1996 342.27 6.87 335.40 339.11", "09/01/1996 342.57 3.46 339.11 0.00", "year 1996 27.11",
      "totals 1027.11 27.11 1000.00 0.00"}},
    {"a skipped first period carries its odd days into the balance",
     {.firstDue = "07/01/1996", .oddDays = 15, .plan = {.skipMonths = 1 << 6}},
     {"heading 2", "07/01/1996 0.00 14.93 -14.93 1014.93 skipped", "08/01/1996 340.02 10.15 329.87 685.06",
      "09/01/1996 691.91 6.85 685.06 0.00", "year 1996 31.93", "totals 1031.93 31.93 1000.00 0.00"}},
    {"trailing skipped months are not walked",
     {.termMonths = 4, .payment = 507.51, .firstDue = "05/01/1996", .plan = {.skipMonths = 3 << 6}},
     {"heading 2", "05/01/1996 507.51 10.00 497.51 502.49", "06/01/1996 507.51 5.02 502.49 0.00", "year 1996 15.02",
      "totals 1015.02 15.02 1000.00 0.00"}},
    // 507.51 pays 1,000.00 at 1% over the two payments after the interest.
    {"interest only for the first two payments",
     {.termMonths = 4, .payment = 507.51, .plan = {.interestOnlyPayments = 2}},
     {"heading 4", "02/01/1996 10.00 10.00 0.00 1000.00", "03/01/1996 10.00 10.00 0.00 1000.00",
      "04/01/1996 507.51 10.00 497.51 502.49", "05/01/1996 507.51 5.02 502.49 0.00", "year 1996 35.02",
      "totals 1035.02 35.02 1000.00 0.00"}},
    {"a balloon with payment 2 pays the balance after payment 1 and its interest",
     {.fullPayout = false, .plan = {.balloonPayment = 2}},
     {"heading 2", "02/01/1996 340.02 10.00 330.02 669.98", "03/01/1996 676.68 6.70 669.98 0.00", "year 1996 16.70",
      "totals 1016.70 16.70 1000.00 0.00"}},
    {"extra principal once with the first payment",
     {.plan = {.extra = {1, 100}}},
     {"heading 3", "02/01/1996 440.02 10.00 430.02 569.98", "03/01/1996 340.02 5.70 334.32 235.66",
      "04/01/1996 238.02 2.36 235.66 0.00", "year 1996 18.06", "totals 1018.06 18.06 1000.00 0.00"}},
    {"extra principal with every payment liquidates early",
     {.termMonths = 4, .payment = 256.28, .plan = {.extraFrom = {1, 300}}},
     {"heading 4", "02/01/1996 556.28 10.00 546.28 453.72", "03/01/1996 458.26 4.54 453.72 0.00", "year 1996 14.54",
      "totals 1014.54 14.54 1000.00 0.00 liquidated"}},
};

TEST(GenerateSchedule, WalksTheLoanPeriodByPeriod) {
  for (const ScheduleCase& c : kSchedules) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(Generate(MakeLoan(c.loan)), c.expected);
  }
}

// Looks at the interest of the first payment line only, where the balance is still the full
// principal and the expected figure can be worked by hand.
TEST(GenerateSchedule, InterestOfThePeriodIsWorkedInExtendedPrecision) {
  struct Case {
    const char* title;
    TestLoan loan;
    const char* interest;
    const char* plainDouble;  // what 64-bit arithmetic throughout would give
  };
  using M = InterestMethod;
  // With exact days the interest is days x principal x rate / 365. From 01/01 to 02/15 there are
  // 45 days, so 45 x 10000 x 0.09 / 365 = 110.958..., which rounds to 110.96. A null plainDouble
  // means that the comparison with 64-bit arithmetic is left out for that row.
  const Case cases[] = {
      {"45 exact days",
       {.principal = 10000, .ratePercent = 9, .method = M::ExactDays, .firstDue = "02/15/1996", .funded = "01/01/1996"},
       "110.96",
       nullptr},
      {"31 exact days",
       {.principal = 10000, .ratePercent = 9, .method = M::ExactDays, .firstDue = "02/01/1996", .funded = "01/01/1996"},
       "76.44",
       nullptr},
      // 31 * 1790 * 0.1825 / 365 is exactly 27.745: extended precision keeps
      // the half cent, 64-bit arithmetic lands just below it.
      {"a half cent kept",
       {.principal = 1790,
        .ratePercent = 18.25,
        .method = M::ExactDays,
        .firstDue = "02/01/1996",
        .funded = "01/01/1996"},
       "27.75",
       "27.74"},
      // 1646 * 0.0075 is 12.345, stored just below the half cent.
      {"a half cent stored below", {.principal = 1646, .ratePercent = 9}, "12.34", "12.35"},
      {"30-day month", {}, "10.00", nullptr},
      {"odd days truncated", {.oddDays = 15}, "14.93", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const LoanTerms terms = MakeLoan(c.loan);
    const Items items = Generate(terms);
    // The first payment line is the second item, after the heading. The check comes first because
    // reading items[1] from a shorter list would be undefined.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[1].substr(0, 10), c.loan.firstDue);
    // "date payment interest ..."
    const std::size_t from = items[1].find(' ', 11) + 1;
    // The date takes positions 0 to 9 and the payment starts at 11, so the first space found from
    // there ends the payment. In "02/01/1996 340.02 10.00 ..." that space is at 17, the interest
    // starts at 18 and runs to the space at 23.
    EXPECT_EQ(items[1].substr(from, items[1].find(' ', from) - from), c.interest);
    if (c.plainDouble) {
      // volatile makes the compiler store the value as a 64-bit double. Without it the result
      // could stay in a wider register on some platforms, and the comparison would no longer show
      // plain double arithmetic.
      volatile double interest = terms.interestMethod == M::ExactDays ? (terms.firstDueDate - terms.fundedDate) *
                                                                            terms.principal * terms.annualRate / 365
                                                                      : terms.principal * terms.periodicRate;
      volatile double scaled = interest * 100;
      EXPECT_EQ(Cents(std::floor(scaled + 0.5) / 100), c.plainDouble);
    }
  }
}

// The loan crosses a year end, so its seven items include each kind: heading, payment lines, two
// year lines and totals. Stopping after each of them in turn must give exactly the items up to
// that point, with nothing written after the writer said no.
TEST(GenerateSchedule, AWriterCanStopAfterAnyItem) {
  const LoanTerms terms = MakeLoan({.firstDue = "11/15/1995"});
  const Items all = Generate(terms);
  for (std::size_t stop = 1; stop <= all.size(); ++stop) {
    SCOPED_TRACE(stop);
    EXPECT_EQ(Generate(terms, stop), Items(all.begin(), all.begin() + stop));
  }
}

// The third due date would be 01/15/2079, which the calendar does not reach. The two lines before
// it have already been handed over and stay with the writer, but neither the 2078 year line nor
// the totals follow.
TEST(GenerateSchedule, ADueDatePastTheCalendarStopsBeforeTheTotals) {
  const LoanTerms terms = MakeLoan({.firstDue = "11/15/2078"});
  DueDateWalk walk;
  std::int16_t lastHalf = terms.dueDays.lastHalf;
  RecordingWriter writer;
  EXPECT_THROW(GenerateSchedule(terms, "1000.00", "", walk, lastHalf, writer), CalendarError);
  EXPECT_EQ(writer.items,
            (Items{"heading 3", "11/15/2078 340.02 10.00 330.02 669.98", "12/15/2078 340.02 6.70 333.32 336.66"}));
}

// At 1200% a year the interest for one month equals the principal. 1e308 of each comes to 2e308,
// more than the largest double of about 1.8e308, and this must end in an exception instead of an
// infinite amount in the schedule.
TEST(GenerateSchedule, AnAmountThatOverflowsIsAFailure) {
  const LoanTerms terms = MakeLoan({.principal = 1e308, .ratePercent = 1200, .payment = 0});
  EXPECT_THROW(Generate(terms), ArithmeticFailure);
}

TEST(GenerateSchedule, MovesTheWalkButGivesBackItsNominalDay) {
  const LoanTerms terms = MakeLoan({.termMonths = 2,
                                    .payment = 250,
                                    .frequency = PaymentFrequency::SemiMonthly,
                                    .method = InterestMethod::ExactDays,
                                    .firstDue = "02/15/1996",
                                    .funded = "02/01/1996",
                                    .pairIndex = 4});
  DueDateWalk walk;
  // A value that has nothing to do with the 15th or 30th, so that finding it again after the run
  // shows it was given back and not merely left at a day of the loan.
  walk.nominalDay = 7;
  std::int16_t lastHalf = terms.dueDays.lastHalf;
  RecordingWriter writer;
  GenerateSchedule(terms, "1000.00", "02/01/1996", walk, lastHalf, writer);
  EXPECT_EQ(walk.nominalDay, 7);
  EXPECT_EQ(FormatDate(walk.serial), "04/15/1996");  // the step after the last payment
  // 1 is the half of the 15th, the first day of the pair, and matches the 04/15 on which the walk
  // stopped.
  EXPECT_EQ(lastHalf, 1);
  EXPECT_EQ(terms.dueDays.lastHalf, 1);  // the record itself is never written
}

// A record the Okay step did not complete is refused before the heading:
// nothing is handed over and neither the walk nor the shared half moves.
TEST(GenerateSchedule, RefusesARecordThatBreaksAnInvariant) {
  struct Case {
    const char* broken;  // the rule as FindBrokenInvariant words it
    // Changes a good record in one place. The lambdas below capture nothing, so they convert to
    // this plain function pointer.
    void (*breakIt)(LoanTerms&);
  };
  // Each change breaks the rule named beside it while the rest of the record stays as it was.
  // Moving firstDueDate to 12/30/1995 keeps the day 30 but not the month and year stored with it,
  // and lastHalf = 1 names the 15th although the loan is first due on the 30th.
  const Case cases[] = {
      {"termMonths is 0 or above 360", [](LoanTerms& t) { t.termMonths = 0; }},
      {"termMonths is 0 or above 360", [](LoanTerms& t) { t.termMonths = 361; }},
      {"periodicRate is not annualRate / periodsPerYear", [](LoanTerms& t) { t.annualRate = 0.24; }},
      {"frequency table values do not match the frequency", [](LoanTerms& t) { t.intervalCount = 3; }},
      {"fixedPrincipalAmount does not follow payment and fixedPrincipal",
       [](LoanTerms& t) { t.fixedPrincipal = true; }},
      {"bi-weekly and semi-monthly need exact days",
       [](LoanTerms& t) { t.interestMethod = InterestMethod::ThirtyDayMonths; }},
      {"firstDueDate is outside the calendar", [](LoanTerms& t) { t.firstDueDate = -60000; }},
      {"nominalDueDay, firstDueMonth or firstDueYear do not describe firstDueDate",
       [](LoanTerms& t) { t.firstDueDate = Date("12/30/1995"); }},  // before the funding
      {"firstDueDate is not on the day lastHalf names", [](LoanTerms& t) { t.dueDays.lastHalf = 1; }},
      {"firstDay and secondDay are not the days of pairIndex",
       [](LoanTerms& t) {
         ApplyDayPair(t.dueDays, 1);  // the days of pair 1 under the number of pair 4
         t.dueDays.pairIndex = 4;
       }},
  };
  // Semi-monthly on the 15th and 30th, first due on the 30th.
  const LoanTerms good = MakeLoan({.termMonths = 2,
                                   .payment = 250,
                                   .frequency = PaymentFrequency::SemiMonthly,
                                   .method = InterestMethod::ExactDays,
                                   .firstDue = "01/30/1996",
                                   .funded = "01/10/1996",
                                   .pairIndex = 4});
  // The unchanged record must pass, otherwise a refusal below could come from something other than
  // the change under test.
  ASSERT_EQ(FindBrokenInvariant(good), std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broken);
    LoanTerms terms = good;
    c.breakIt(terms);
    DueDateWalk walk;
    // A marker that a started walk would overwrite with a real due date.
    walk.serial = 5;
    std::int16_t lastHalf = 2;
    RecordingWriter writer;
    try {
      GenerateSchedule(terms, "1000.00", "01/10/1996", walk, lastHalf, writer);
      // Reached only when nothing was thrown. The try block is used in place of EXPECT_THROW
      // because the text of the exception is checked too.
      ADD_FAILURE() << "the record was walked";
    } catch (const IncompleteLoanTerms& refused) {
      // The message is a fixed first line, then a Windows line break, then the wording of the
      // broken rule, so the text in the table must match FindBrokenInvariant letter for letter.
      EXPECT_EQ(refused.what(), "The loan terms are not complete:\r\n" + std::string(c.broken));
    }
    EXPECT_TRUE(writer.items.empty());
    EXPECT_EQ(walk.serial, 5);
    EXPECT_EQ(lastHalf, 2);
  }
}

// The semi-monthly walk follows the record's own day pair from the half
// the record names, whatever the program-wide half held before, and leaves
// that half where the walk ended; other frequencies leave it alone.
TEST(GenerateSchedule, SemiMonthlyDatesComeFromTheRecordsPairAndMoveTheSharedHalf) {
  const LoanTerms semiMonthly = MakeLoan({.termMonths = 2,
                                          .payment = 250,
                                          .frequency = PaymentFrequency::SemiMonthly,
                                          .method = InterestMethod::ExactDays,
                                          .firstDue = "02/15/1996",
                                          .funded = "02/01/1996",
                                          .pairIndex = 4});
  // This reference run starts with lastHalf at the record's own value. The runs below start it at
  // other values as well and must give the same items.
  const Items expected = Generate(semiMonthly);
  for (std::int16_t before : {0, 1, 2}) {
    SCOPED_TRACE(before);
    DueDateWalk walk;
    std::int16_t lastHalf = before;
    RecordingWriter writer;
    GenerateSchedule(semiMonthly, "1000.00", "02/01/1996", walk, lastHalf, writer);
    EXPECT_EQ(writer.items, expected);
    EXPECT_EQ(lastHalf, 1);  // the step after 03/30 lands on 04/15
  }

  // A monthly loan has no halves, so the 2 put in before the run must still be there after it.
  const LoanTerms monthly = MakeLoan({});
  DueDateWalk walk;
  std::int16_t lastHalf = 2;
  RecordingWriter writer;
  GenerateSchedule(monthly, "1000.00", "", walk, lastHalf, writer);
  EXPECT_EQ(lastHalf, 2);
}

TEST(GenerateSchedule, PaymentCountRoundsFractionalPaymentsDown) {
  struct Case {
    float termMonths;
    PaymentFrequency frequency;
    int count;
  };
  // The count is termMonths x payments per year / 12 without its fraction: 60 x 26 / 12 = 130
  // exactly, 5 x 26 / 12 = 10.83 gives 10, and 7 x 4 / 12 = 2.33 gives 2.
  const Case cases[] = {{360, PaymentFrequency::Monthly, 360},
                        {60, PaymentFrequency::BiWeekly, 130},
                        {5, PaymentFrequency::BiWeekly, 10},
                        {12, PaymentFrequency::SemiMonthly, 24},
                        {7, PaymentFrequency::Quarterly, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.termMonths);
    const LoanTerms terms = MakeLoan({.termMonths = c.termMonths,
                                      .payment = 1,
                                      .frequency = c.frequency,
                                      .method = InterestMethod::ExactDays,
                                      .fullPayout = false});
    // A limit of 1 ends the run right after the heading, which already carries the count, so the
    // payment of 1 never matters and 360 lines need not be made.
    EXPECT_EQ(Generate(terms, 1).front(), "heading " + std::to_string(c.count));
  }
}

// Odd-days interest is truncated from the extended product, with no stored
// value before T: a product that is a whole cent in decimals lies just below
// it in binary and loses that cent, as the stored-double reading would not.
TEST(GenerateSchedule, OddDaysInterestTruncatesTheExtendedProduct) {
  // The rate is a fraction here, not a percentage. In the first row a month gives 1000 x 0.1825 /
  // 12 = 15.208, rounded to 15.21, and one odd day gives 1000 x 0.1825 / 365, which is 0.50 in
  // decimals but is cut to 0.49.
  struct Case {
    double principal, rate, oddDays;
    double interest;
  } cases[] = {
      {1000, 0.1825, 1, 15.70},   // 15.21 + T(0.4999...) = 0.49
      {1000, 0.1825, 10, 20.20},  // 15.21 + 4.99
      {36500, 0.12, 1, 376.99},   // 365.00 + 11.99
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.principal);
    LoanTerms t;
    t.name = "X";
    t.principal = c.principal;
    t.annualRate = c.rate;
    t.termMonths = 3;
    // Nothing here sets periodicRate, yet a record is refused unless it equals annualRate /
    // periodsPerYear, so annualRate has to be in place before this call.
    SetFrequency(t, PaymentFrequency::Monthly);
    t.payment = c.principal / 2;
    // The date, month, year and nominal day are separate fields that must describe the same day.
    // If only one of them is changed, GenerateSchedule throws IncompleteLoanTerms before it writes
    // anything.
    t.firstDueDate = *ParseDate("02/01/1996");
    t.firstDueMonth = 2;
    t.firstDueYear = 1996;
    t.nominalDueDay = 1;
    t.fundedDate = *ParseDate("01/01/1996");
    t.oddDays = c.oddDays;
    DueDateWalk walk;
    std::int16_t lastHalf = 0;
    // Keeps the payment lines as numbers, where RecordingWriter would turn them into text. The
    // other items are dropped, but their methods still return true, since false would end the
    // schedule.
    struct Lines : ScheduleWriter {
      std::vector<PaymentLine> lines;
      bool WriteHeading(const ScheduleHeading&) override { return true; }
      bool WritePaymentLine(const PaymentLine& l) override {
        lines.push_back(l);
        return true;
      }
      bool WriteYearInterest(const YearInterestLine&) override { return true; }
      bool WriteTotals(const ScheduleTotals&) override { return true; }
    } rec;
    GenerateSchedule(t, "", "", walk, lastHalf, rec);
    ASSERT_FALSE(rec.lines.empty());
    // Allows only the last few bits of a double as difference, so an interest that is off by one
    // cent, such as 15.71 for 15.70, fails.
    EXPECT_DOUBLE_EQ(rec.lines[0].interest, c.interest);
  }
}

}  // namespace
}  // namespace quarlo
