/*
 * Checks how a due date moves forward by one payment period and how a loan's first due date is
 * chosen. A DueDateWalk carries the base month, day and year into a step and the resulting date
 * out of it, while SemiMonthlyDueDays carries the two days of the pair and lastHalf, which says
 * which of them was used last. A step overwrites the walk's year and, for semi-monthly loans,
 * lastHalf, so the tests set the base again before each step and then check both objects.
 */
#include "loan/due_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarlo {
namespace {

// Throws on text that is not a date, so a typing slip in a case table fails the test instead of
// dereferencing an empty optional.
DayNumber D(const char* text) {
  const auto date = ParseDate(text);
  if (!date) throw std::invalid_argument(text);
  return *date;
}

// Steps from `start` the way the schedule does: each due date is the base of
// the next step.
std::vector<std::string> Walk(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, DayNumber start,
                              PaymentFrequency frequency, int steps) {
  const FrequencyInfo& info = LookupFrequency(frequency);
  std::vector<std::string> dates;
  DayNumber due = start;
  for (int k = 0; k < steps; ++k) {
    // The base is renewed from the last due date, but nominalDay is left alone. That is why
    // 01/31/1999 goes to 02/28 and then back to 03/31 rather than staying on the 28th.
    walk.baseMonth = MonthOf(due);
    walk.baseDay = DayOf(due);
    walk.year = YearOf(due);
    StepDueDate(walk, dueDays, frequency, info.intervalCount);
    // The separate year, month and day must describe the same date as serial, since callers read
    // either form.
    EXPECT_EQ(walk.serial, MakeDate(walk.year, walk.month, walk.day));
    due = walk.serial;
    dates.push_back(FormatDate(due));
  }
  return dates;
}

using Dates = std::vector<std::string>;

TEST(DueDates, WalksKeepTheNominalDayThroughShortMonths) {
  struct Case {
    const char* start;
    PaymentFrequency frequency;
    int pairIndex;
    int lastHalf;
    Dates expected;
  };
  using F = PaymentFrequency;
  // A pairIndex of 0 here means that no pair is applied, which suits the frequencies that do not
  // use one. For semi-monthly rows lastHalf has to match the start date: 12/20/1996 is the second
  // day of pair 2, so lastHalf is 2 and the next date is 01/05/1997.
  const Case cases[] = {
      {"01/31/1999", F::Monthly, 0, 0, {"02/28/1999", "03/31/1999", "04/30/1999", "05/31/1999"}},
      {"01/31/2000", F::Monthly, 0, 0, {"02/29/2000", "03/31/2000"}},
      {"01/31/2004", F::Monthly, 0, 0, {"02/29/2004"}},
      {"01/31/1900", F::Monthly, 0, 0, {"02/28/1900"}},
      {"01/30/1997", F::Monthly, 0, 0, {"02/28/1997", "03/30/1997"}},
      {"11/15/1995", F::Quarterly, 0, 0, {"02/15/1996", "05/15/1996"}},
      {"06/15/1995", F::Annual, 0, 0, {"06/15/1996", "06/15/1997"}},
      {"08/31/1995", F::SemiAnnual, 0, 0, {"02/29/1996", "08/31/1996", "02/28/1997"}},
      {"12/24/1999", F::BiWeekly, 0, 0, {"01/07/2000", "01/21/2000"}},
      {"02/22/1996", F::BiWeekly, 0, 0, {"03/07/1996"}},
      // The 15th and 30th through February, in a leap year and in another.
      {"02/15/1996", F::SemiMonthly, 4, 1, {"02/29/1996", "03/15/1996", "03/30/1996", "04/15/1996"}},
      {"02/15/1997", F::SemiMonthly, 4, 1, {"02/28/1997", "03/15/1997"}},
      {"12/01/1996", F::SemiMonthly, 1, 1, {"12/16/1996", "01/01/1997", "01/16/1997"}},
      {"12/20/1996", F::SemiMonthly, 2, 2, {"01/05/1997", "01/20/1997"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + std::string(LookupFrequency(c.frequency).caption));
    const DayNumber start = D(c.start);
    DueDateWalk walk;
    walk.nominalDay = DayOf(start);
    SemiMonthlyDueDays dueDays;
    if (c.pairIndex != 0) ApplyDayPair(dueDays, c.pairIndex);
    dueDays.lastHalf = static_cast<std::int16_t>(c.lastHalf);
    EXPECT_EQ(Walk(walk, dueDays, start, c.frequency, static_cast<int>(c.expected.size())), c.expected);
  }
}

TEST(DueDates, SemiMonthlyStepMovesLastHalf) {
  SemiMonthlyDueDays dueDays;
  ApplyDayPair(dueDays, 3);
  DueDateWalk walk;
  walk.baseMonth = 12;
  walk.year = 1996;
  dueDays.lastHalf = 1;
  // With lastHalf 1 the step stays in the base month and takes the second day of the pair, the
  // 25th, then records half 2.
  AdvanceDueDate(walk, dueDays, 15, PaymentFrequency::SemiMonthly);
  EXPECT_EQ(FormatDate(walk.serial), "12/25/1996");
  EXPECT_EQ(dueDays.lastHalf, 2);

  walk.baseMonth = 12;
  walk.year = 1996;
  // From half 2 the step takes the first day of the next month and carries the year over. Fifteen
  // days after 12/25 would be 01/09, so the 10th shows that the date comes from the pair and not
  // from the interval count.
  AdvanceDueDate(walk, dueDays, 15, PaymentFrequency::SemiMonthly);
  EXPECT_EQ(FormatDate(walk.serial), "01/10/1997");
  EXPECT_EQ(walk.year, 1997);
  EXPECT_EQ(dueDays.lastHalf, 1);

  // Before any step lastHalf is 0, which leads to the first day of the next month.
  dueDays.lastHalf = 0;
  walk.baseMonth = 5;
  walk.year = 1996;
  AdvanceDueDate(walk, dueDays, 15, PaymentFrequency::SemiMonthly);
  EXPECT_EQ(FormatDate(walk.serial), "06/10/1996");
}

TEST(DueDates, MonthEndRuleFollowsTheSelectedFrequency) {
  DueDateWalk walk;
  walk.nominalDay = 31;
  walk.year = 1996;
  walk.month = 4;
  walk.day = 12;
  // A monthly loan ignores walk.day, here 12, and uses nominalDay cut to the length of the month.
  SetMonthlyDueDate(walk, PaymentFrequency::Monthly);
  EXPECT_EQ(FormatDate(walk.serial), "04/30/1996");  // aims at the 31st, April has 30

  walk.month = 2;
  walk.day = 30;
  SetMonthlyDueDate(walk, PaymentFrequency::SemiMonthly);  // keeps the day, then February
  EXPECT_EQ(FormatDate(walk.serial), "02/29/1996");

  walk.month = 3;
  walk.day = 16;
  // nominalDay is still 31, yet the date stays on the 16th: a semi-monthly date takes walk.day,
  // because its days belong to the pair.
  SetMonthlyDueDate(walk, PaymentFrequency::SemiMonthly);
  EXPECT_EQ(FormatDate(walk.serial), "03/16/1996");
}

TEST(DueDates, NormalFirstDueDateIsOnePeriodAfterTheBase) {
  struct Case {
    const char* base;
    int nominalDay;
    PaymentFrequency frequency;
    const char* expected;
  };
  // Month-based rows take the month from the base and the day from nominalDay, so 11/30/1995 plus
  // three months is cut to 02/29/1996. The bi-weekly row simply adds 14 days. The semi-monthly row
  // starts with lastHalf 0 and therefore lands on the first day of the next month.
  const Case cases[] = {
      {"01/31/1996", 31, PaymentFrequency::Monthly, "02/29/1996"},
      {"01/10/1996", 25, PaymentFrequency::Monthly, "02/25/1996"},  // aims at the given day
      {"11/30/1995", 30, PaymentFrequency::Quarterly, "02/29/1996"},
      {"03/01/1996", 1, PaymentFrequency::BiWeekly, "03/15/1996"},
      {"01/26/1996", 26, PaymentFrequency::SemiMonthly, "02/01/1996"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    DueDateWalk walk;
    SemiMonthlyDueDays dueDays;
    // A fresh SemiMonthlyDueDays has firstDay 0 until a pair is applied, so a semi-monthly walk
    // needs this first.
    ApplyDayPair(dueDays, 1);
    const DayNumber due = NormalFirstDueDate(walk, dueDays, D(c.base), c.nominalDay, c.frequency,
                                             LookupFrequency(c.frequency).intervalCount);
    EXPECT_EQ(FormatDate(due), c.expected);
    EXPECT_EQ(walk.serial, due);
    EXPECT_EQ(walk.nominalDay, c.nominalDay);
  }
}

TEST(DueDates, FirstSemiMonthlyDueDateIsMoreThanSixDaysAfterFunding) {
  struct Case {
    const char* funded;
    int pairIndex;
    int lastHalfBefore;
    const char* expected;
    int lastHalfAfter;
  };
  // A proposed date six days or less after funding is passed over for the next day of the pair.
  // Funded 01/20 with lastHalf 0, the proposal 02/01 is 12 days on and stands; funded 02/23/1997
  // with lastHalf 1, the proposal 02/28 is 5 days on and gives way to 03/15.
  const Case cases[] = {
      {"01/26/1996", 1, 0, "02/16/1996", 2},  // 1 February is only 6 days on
      {"01/20/1996", 1, 0, "02/01/1996", 1},
      {"01/25/1996", 4, 1, "02/15/1996", 1},  // the 30th is only 5 days on
      {"01/10/1996", 4, 1, "01/30/1996", 2},
      // The 30th of February is its last day, not the 2nd of March.
      {"02/20/1997", 4, 1, "02/28/1997", 2},
      {"02/23/1997", 4, 1, "03/15/1997", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funded);
    DueDateWalk walk;
    SemiMonthlyDueDays dueDays;
    ApplyDayPair(dueDays, c.pairIndex);
    dueDays.lastHalf = static_cast<std::int16_t>(c.lastHalfBefore);
    const DayNumber funded = D(c.funded);
    // This call must come first: it leaves the walk and lastHalf on the proposed date, and the
    // next call either keeps that date or moves on from it.
    const DayNumber normal =
        NormalFirstDueDate(walk, dueDays, funded, DayOf(funded), PaymentFrequency::SemiMonthly, 15);
    const DayNumber first = FirstSemiMonthlyDueDate(walk, dueDays, funded, normal);
    EXPECT_EQ(FormatDate(first), c.expected);
    EXPECT_EQ(walk.serial, first);
    EXPECT_EQ(MakeDate(walk.year, walk.month, walk.day), first);
    // lastHalf has to name the half of the date finally chosen, or the following step would repeat
    // or skip a due date.
    EXPECT_EQ(dueDays.lastHalf, c.lastHalfAfter);
  }
}

// A new loan's first due date follows from its funded date, frequency and
// pair alone: whatever half an earlier walk left, and with a pair not yet
// applied (pair 1 then).
TEST(DueDates, ANewLoansFirstDueDateDependsOnlyOnItsFunding) {
  struct Case {
    const char* funded;
    PaymentFrequency frequency;
    int pairIndex;  // 0: never applied
    const char* expected;
    int lastHalfAfter;
  };
  // The semi-monthly search starts at the first day of the month after funding, as if lastHalf
  // were 0. Funded 01/10/1996 on pair 4, the answer is 02/15 and not 01/30, the date the previous
  // test gets from lastHalf 1.
  const Case cases[] = {
      {"03/02/2026", PaymentFrequency::SemiMonthly, 0, "04/01/2026", 1},
      {"02/06/1996", PaymentFrequency::SemiMonthly, 1, "03/01/1996", 1},
      {"02/26/1996", PaymentFrequency::SemiMonthly, 1, "03/16/1996", 2},  // 1 March is only 4 days on
      {"01/10/1996", PaymentFrequency::SemiMonthly, 4, "02/15/1996", 1},
      {"02/23/1997", PaymentFrequency::SemiMonthly, 4, "03/15/1997", 1},
      {"01/31/1996", PaymentFrequency::Monthly, 1, "02/29/1996", 0},
      {"02/06/1996", PaymentFrequency::BiWeekly, 1, "02/20/1996", 0},
  };
  for (const Case& c : cases) {
    for (const int lastHalfBefore : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.funded) + " after half " + std::to_string(lastHalfBefore));
      DueDateWalk walk;
      SemiMonthlyDueDays dueDays;
      // Left unapplied for pair 0, so both days are still 0 when the call starts; the expected
      // 04/01 needs them filled in on the way.
      if (c.pairIndex != 0) ApplyDayPair(dueDays, c.pairIndex);
      dueDays.lastHalf = static_cast<std::int16_t>(lastHalfBefore);
      const DayNumber funded = D(c.funded);
      const DayNumber first =
          NewLoanFirstDueDate(walk, dueDays, funded, c.frequency, LookupFrequency(c.frequency).intervalCount);
      EXPECT_EQ(FormatDate(first), c.expected);
      EXPECT_EQ(walk.serial, first);
      EXPECT_EQ(MakeDate(walk.year, walk.month, walk.day), first);
      // The nominal day is the funded day even when the pair decides the due date.
      EXPECT_EQ(walk.nominalDay, DayOf(funded));
      if (c.frequency == PaymentFrequency::SemiMonthly) {
        EXPECT_EQ(dueDays.lastHalf, c.lastHalfAfter);
        EXPECT_EQ(dueDays.pairIndex, c.pairIndex == 0 ? 1 : c.pairIndex);
      } else {
        EXPECT_EQ(dueDays.lastHalf, lastHalfBefore);  // only a semi-monthly walk moves it
      }
    }
  }
}

// The calendar ends on 12/31/2078. From 12/20/2078 a month leads to 01/20/2079, 14 days to
// 01/03/2079 and the next half to 01/01/2079, so all three kinds of step must throw.
TEST(DueDates, AStepPastTheEndOfTheCalendarIsAClearError) {
  for (const auto frequency : {PaymentFrequency::Monthly, PaymentFrequency::BiWeekly, PaymentFrequency::SemiMonthly}) {
    SCOPED_TRACE(static_cast<int>(frequency));
    DueDateWalk walk;
    SemiMonthlyDueDays dueDays;
    ApplyDayPair(dueDays, 1);
    // Half 2 forces the semi-monthly step into January; half 1 would give 12/16/2078, which is
    // still inside the calendar.
    dueDays.lastHalf = 2;
    walk.baseMonth = 12;
    walk.baseDay = 20;
    walk.year = 2078;
    walk.nominalDay = 20;
    try {
      StepDueDate(walk, dueDays, frequency, LookupFrequency(frequency).intervalCount);
      ADD_FAILURE() << "stepped to " << walk.serial;
    } catch (const CalendarError& error) {
      // The message has to name the last usable date, so that the reader learns the limit.
      EXPECT_NE(std::string(error.what()).find("12/31/2078"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace quarlo
