#include "loan/loan_terms.h"
#include "loan/due_dates.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlo {
namespace {

TEST(LoanTerms, FrequencyTableAgreesWithTheIntervalRule) {
  struct Row {
    PaymentFrequency frequency;
    const char* caption;
    const char* name;
    float periodsPerYear;
    const char* code;
    int count;
  };
  const Row rows[] = {
      {PaymentFrequency::Monthly, "Monthly", "MONTHLY", 12, "m", 1},
      {PaymentFrequency::Quarterly, "Quarterly", "QUARTERLY", 4, "m", 3},
      {PaymentFrequency::SemiAnnual, "Semi-Annual", "SEMI-ANNUAL", 2, "m", 6},
      {PaymentFrequency::Annual, "Annual", "ANNUAL", 1, "m", 12},
      {PaymentFrequency::BiWeekly, "Bi-Weekly", "BI-WEEKLY", 26, "ww", 14},
      {PaymentFrequency::SemiMonthly, "Semi-Monthly:", "SEMI-MONTHLY", 24, "d", 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FrequencyInfo& info = LookupFrequency(row.frequency);
    EXPECT_EQ(info.caption, row.caption);
    EXPECT_EQ(info.frequencyName, row.name);
    EXPECT_EQ(info.periodsPerYear, row.periodsPerYear);
    EXPECT_EQ(info.intervalCode, row.code);
    EXPECT_EQ(info.intervalCount, row.count);
    // The Okay step derives the interval from the payments a year alone.
    const PaymentInterval interval = IntervalForPeriods(info.periodsPerYear);
    EXPECT_EQ(interval.intervalCode, info.intervalCode);
    EXPECT_EQ(interval.intervalCount, info.intervalCount);
    EXPECT_EQ(FrequencyFromIndex(static_cast<int>(row.frequency)), row.frequency);
    EXPECT_EQ(IsMonthBased(row.frequency), info.intervalCount < 13);
  }
  EXPECT_THROW(LookupFrequency(static_cast<PaymentFrequency>(0)), std::out_of_range);
  EXPECT_FALSE(FrequencyFromIndex(0).has_value());
  EXPECT_FALSE(FrequencyFromIndex(7).has_value());
}

TEST(LoanTerms, DayPairsSetBothDaysAndNameThePair) {
  // A message shows the name as it is; the label's caption doubles the
  // ampersand, or the caption would take it for an access key mark.
  struct Case {
    int pairIndex;
    int applied;
    int firstDay, secondDay;
    const char* name;
    const char* caption;
  };
  const Case cases[] = {
      {1, 1, 1, 16, "1st & 16th", "1st && 16th"},    {2, 2, 5, 20, "5th & 20th", "5th && 20th"},
      {3, 3, 10, 25, "10th & 25th", "10th && 25th"}, {4, 4, 15, 30, "15th & 30th", "15th && 30th"},
      {0, 1, 1, 16, "1st & 16th", "1st && 16th"},    {7, 1, 1, 16, "1st & 16th", "1st && 16th"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairIndex);
    SemiMonthlyDueDays dueDays;
    dueDays.lastHalf = 2;
    EXPECT_EQ(ApplyDayPair(dueDays, c.pairIndex), c.caption);
    EXPECT_EQ(DayPairName(c.pairIndex), c.name);
    EXPECT_EQ(DayPairCaption(c.pairIndex), c.caption);
    EXPECT_EQ(dueDays.pairIndex, c.applied);
    EXPECT_EQ(dueDays.firstDay, c.firstDay);
    EXPECT_EQ(dueDays.secondDay, c.secondDay);
    EXPECT_EQ(dueDays.lastHalf, 2);  // the walk's business
  }
  const SemiMonthlyDueDays fresh;
  EXPECT_EQ(fresh.pairIndex, 1);
  EXPECT_EQ(fresh.firstDay, 0);  // not applied yet
}

// Two-digit years are placed when typed; a whole year is kept as it is.
TEST(LoanTerms, FirstDueYearIsTheDueDatesOwnYear) {
  EXPECT_EQ(FirstDueYearOf(1905), 1905);
  EXPECT_EQ(FirstDueYearOf(1979), 1979);
  EXPECT_EQ(FirstDueYearOf(1980), 1980);
  EXPECT_EQ(FirstDueYearOf(2024), 2024);
}

TEST(LoanTerms, AFilledRecordKeepsItsInvariants) {
  LoanTerms terms;
  terms.annualRate = 0.085;
  SetFrequency(terms, PaymentFrequency::SemiMonthly);
  EXPECT_EQ(terms.frequencyName, "SEMI-MONTHLY");
  EXPECT_EQ(terms.periodicRate, 0.085 / 24);
  terms.interestMethod = InterestMethod::ExactDays;
  terms.termMonths = 12;
  terms.firstDueDate = MakeDate(1996, 3, 30);
  terms.firstDueMonth = 3;
  terms.firstDueYear = 1996;
  terms.nominalDueDay = 30;
  ApplyDayPair(terms.dueDays, 4);
  terms.dueDays.lastHalf = 2;
  EXPECT_EQ(FindBrokenInvariant(terms), std::nullopt);

  LoanTerms broken = terms;
  broken.interestMethod = InterestMethod::ThirtyDayMonths;
  EXPECT_NE(FindBrokenInvariant(broken), std::nullopt);
  broken = terms;
  broken.dueDays.lastHalf = 1;
  EXPECT_NE(FindBrokenInvariant(broken), std::nullopt);
  broken = terms;
  broken.dueDays.firstDay = 1;  // the walk would go from the 30th to the 1st
  EXPECT_EQ(FindBrokenInvariant(broken), "firstDay and secondDay are not the days of pairIndex");
  broken = terms;
  broken.termMonths = 361;
  EXPECT_NE(FindBrokenInvariant(broken), std::nullopt);
  broken = terms;
  broken.intervalCount = 12;
  EXPECT_NE(FindBrokenInvariant(broken), std::nullopt);
  broken = terms;
  broken.fixedPrincipal = true;
  broken.payment = 100;
  EXPECT_NE(FindBrokenInvariant(broken), std::nullopt);
  broken = terms;
  broken.nominalDueDay = 0;
  EXPECT_NE(FindBrokenInvariant(broken), std::nullopt);

  // A first due date corrected to the pair keeps the day typed (the 20th);
  // a monthly loan's nominal day is always its first due date's.
  LoanTerms corrected = terms;
  corrected.nominalDueDay = 20;
  EXPECT_EQ(FindBrokenInvariant(corrected), std::nullopt);
  LoanTerms monthly = corrected;
  SetFrequency(monthly, PaymentFrequency::Monthly);
  EXPECT_EQ(FindBrokenInvariant(monthly), "nominalDueDay, firstDueMonth or firstDueYear do not describe firstDueDate");
}

// A semi-monthly first due date corrected onto the pair keeps the typed day
// as its nominal day, and the record is complete; a month-based walk aims at
// its nominal day, so there it must be the first due date's.
TEST(LoanTerms, OnlyAMonthBasedLoansNominalDayMustBeItsFirstDueDay) {
  LoanTerms t;
  t.annualRate = 0.12;
  t.termMonths = 12;
  SetFrequency(t, PaymentFrequency::SemiMonthly);
  t.interestMethod = InterestMethod::ExactDays;
  t.firstDueDate = MakeDate(1996, 3, 1);  // typed as 03/10/1996, corrected
  t.firstDueMonth = 3;
  t.firstDueYear = 1996;
  t.nominalDueDay = 10;
  ApplyDayPair(t.dueDays, 1);
  t.dueDays.lastHalf = 1;
  EXPECT_EQ(FindBrokenInvariant(t), std::nullopt);

  t.firstDueMonth = 4;
  EXPECT_EQ(FindBrokenInvariant(t), "nominalDueDay, firstDueMonth or firstDueYear do not describe firstDueDate");
  t.firstDueMonth = 3;
  SetFrequency(t, PaymentFrequency::Monthly);
  EXPECT_EQ(FindBrokenInvariant(t), "nominalDueDay, firstDueMonth or firstDueYear do not describe firstDueDate");
  t.nominalDueDay = 1;
  EXPECT_EQ(FindBrokenInvariant(t), std::nullopt);
}

TEST(LoanTerms, FebruarysLastDayCountsAsTheThirtiethOfPairFour) {
  // The window's own proposal for a loan funded 02/20/1997 on the 15th and 30th.
  SemiMonthlyDueDays days;
  ApplyDayPair(days, 4);
  days.lastHalf = 1;  // left by an earlier walk
  DueDateWalk walk;
  const DayNumber funded = *ParseDate("02/20/1997");
  const DayNumber normal = NormalFirstDueDate(walk, days, funded, 20, PaymentFrequency::SemiMonthly, 15);
  const DayNumber first = FirstSemiMonthlyDueDate(walk, days, funded, normal);
  ASSERT_EQ(FormatDate(first), "02/28/1997");
  LoanTerms t;
  t.annualRate = 0.12;
  t.termMonths = 12;
  SetFrequency(t, PaymentFrequency::SemiMonthly);
  t.interestMethod = InterestMethod::ExactDays;
  t.firstDueDate = first;
  t.firstDueMonth = 2;
  t.firstDueYear = 1997;
  t.nominalDueDay = 28;
  t.fundedDate = funded;
  t.dueDays = days;
  EXPECT_EQ(FindBrokenInvariant(t), std::nullopt);
}

}  // namespace
}  // namespace quarlo
