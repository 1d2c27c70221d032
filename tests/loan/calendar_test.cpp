/*
 * Holds the calendar to fixed dates first, then to the text that users type. A date is a plain day
 * number: MakeDate builds it, YearOf, MonthOf, DayOf and WeekdayOf read it, and the range runs
 * from 01/01/1753 to 12/31/2078. A number outside that range throws CalendarError, while text that
 * is no date gives an empty optional. The parsing and formatting tests take MakeDate as their
 * measure, so when several tests fail, those of MakeDate are the ones to look at first.
 */
#include "loan/calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace quarlo {
namespace {

TEST(Calendar, DayNumbersCountFromThe30thOfDecember1899) {
  EXPECT_EQ(MakeDate(1899, 12, 30), 0);
  EXPECT_EQ(MakeDate(1899, 12, 31), 1);
  EXPECT_EQ(MakeDate(1900, 1, 1), 2);
  EXPECT_EQ(MakeDate(1900, 3, 1), 61);  // 1900 has no 29 February
  // From 01/01/1900, day 2, come 100 years of 365 days and the 24 leap days of 1904 to 1996: 2 +
  // 36500 + 24 = 36526.
  EXPECT_EQ(MakeDate(2000, 1, 1), 36526);
  // Days before the starting day have negative numbers and are still valid dates.
  EXPECT_EQ(MakeDate(1753, 1, 1), -53688);
}

// Steps a year, month and day by hand beside the day number, so a day left out or counted twice
// shows at once. The assertions are fatal because one slip would put nearly all of the 119,069
// days after it wrong too.
TEST(Calendar, EveryDayOfTheRangeTakesApartAndBackTogether) {
  const DayNumber first = MakeDate(1753, 1, 1);
  const DayNumber last = MakeDate(2078, 12, 31);
  int year = 1753, month = 1, day = 1;
  for (DayNumber d = first; d <= last; ++d) {
    ASSERT_EQ(YearOf(d), year) << d;
    ASSERT_EQ(MonthOf(d), month) << d;
    ASSERT_EQ(DayOf(d), day) << d;
    if (++day > DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  // The step after 12/31/2078 has carried the hand-kept date into the next year, which shows that
  // the loop ended on the last day of a year.
  EXPECT_EQ(year, 2079);
}

TEST(Calendar, LeapYearsAreGregorian) {
  EXPECT_FALSE(IsLeapYear(1800));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(1996));
  // A century year is a leap year only when 400 divides it, hence 2000 but not 1800 or 1900.
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2078));
}

TEST(Calendar, DatesOutsideTheRangeAreErrors) {
  EXPECT_THROW(MakeDate(1752, 12, 31), CalendarError);
  EXPECT_THROW(MakeDate(2079, 1, 1), CalendarError);
  EXPECT_THROW(MakeDate(2078, 12, 32), CalendarError);  // carried past the end
  EXPECT_NO_THROW(MakeDate(2078, 12, 31));
  // Adding to the number goes past MakeDate's own check, so here the reading functions must refuse
  // it themselves.
  EXPECT_THROW(YearOf(MakeDate(2078, 12, 31) + 1), CalendarError);
  EXPECT_THROW(FormatDate(MakeDate(1753, 1, 1) - 1), CalendarError);
  EXPECT_THROW(WeekdayOf(MakeDate(1753, 1, 1) - 1), CalendarError);
}

TEST(Calendar, ExtremeDatePartsAreOutsideTheCalendarNotWrappedIntoIt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Each part is extreme by itself and then all together, because carrying months and days does
  // arithmetic on them that could overflow an int and land on a valid date.
  const int parts[][3] = {{kMax, 1, 1},    {kMin, 1, 1},    {2000, kMax, 1},    {2000, kMin, 1},
                          {2000, 1, kMax}, {2000, 1, kMin}, {kMax, kMax, kMax}, {kMin, kMin, kMin}};
  for (const auto& p : parts) {
    SCOPED_TRACE(testing::Message() << p[0] << " " << p[1] << " " << p[2]);
    EXPECT_THROW(MakeDate(p[0], p[1], p[2]), CalendarError);
  }
}

TEST(Calendar, MakeDateCarriesExcessDaysAndMonths) {
  // January takes 31 of the 45 days, which leaves 14 for February.
  EXPECT_EQ(MakeDate(1996, 1, 45), MakeDate(1996, 2, 14));
  EXPECT_EQ(MakeDate(1996, 2, 30), MakeDate(1996, 3, 1));
  EXPECT_EQ(MakeDate(1995, 2, 30), MakeDate(1995, 3, 2));
  EXPECT_EQ(MakeDate(1996, 13, 1), MakeDate(1997, 1, 1));
  EXPECT_EQ(MakeDate(1996, 0, 1), MakeDate(1995, 12, 1));
  // Day 0 is the day before the first, so the length of the month before decides: 29 in February
  // 1996.
  EXPECT_EQ(MakeDate(1996, 3, 0), MakeDate(1996, 2, 29));
}

TEST(Calendar, WeekdaysRunFromSundayToSaturday) {
  // Day 0 was a Saturday. 36526 is 7 times 5218, so 01/01/2000 is one as well.
  EXPECT_EQ(WeekdayOf(0), 7);
  EXPECT_EQ(WeekdayOf(MakeDate(2000, 1, 1)), 7);
  EXPECT_EQ(WeekdayOf(MakeDate(2000, 1, 2)), 1);
  EXPECT_EQ(WeekdayOf(MakeDate(2000, 1, 3)), 2);
  // Here the day number is negative: -53688 is 2 more than a multiple of 7, but C++'s % gives -5,
  // so the remainder needs bringing back into range.
  EXPECT_EQ(WeekdayOf(MakeDate(1753, 1, 1)), 2);  // a Monday
  EXPECT_FALSE(IsWeekday(MakeDate(2000, 1, 1)));
  EXPECT_FALSE(IsWeekday(MakeDate(2000, 1, 2)));
  EXPECT_TRUE(IsWeekday(MakeDate(2000, 1, 3)));
}

// Unlike MakeDate, ParseDate carries nothing over: 2/30/1996 is refused and does not become March
// 1. Slash and dash may be mixed, and blanks are allowed around the date but not within it.
TEST(Calendar, ParseDateReadsTypedDates) {
  struct Case {
    const char* text;
    int year, month, day;  // year 0: not a date
  };
  const Case cases[] = {
      {"1/5/96", 1996, 1, 5},
      {"01/05/1996", 1996, 1, 5},
      {"12-25-2000", 2000, 12, 25},
      {"3-4/1999", 1999, 3, 4},
      {"  03/04/1999  ", 1999, 3, 4},
      {"2/29/1996", 1996, 2, 29},
      {"2/29/2000", 2000, 2, 29},
      {"12/31/2078", 2078, 12, 31},
      {"1/1/1753", 1753, 1, 1},
      {"2/30/1996", 0, 0, 0},
      {"2/29/1900", 0, 0, 0},
      {"2/29/1997", 0, 0, 0},
      {"4/31/1996", 0, 0, 0},
      {"13/1/1996", 0, 0, 0},
      {"0/1/1996", 0, 0, 0},
      {"1/0/1996", 0, 0, 0},
      {"12/31/1752", 0, 0, 0},
      {"1/1/2079", 0, 0, 0},
      {"1/5/196", 0, 0, 0},
      {"1/5/19966", 0, 0, 0},
      {"1//96", 0, 0, 0},
      {"1/5", 0, 0, 0},
      {"1/2/3/4", 0, 0, 0},
      {"mm/dd/yyyy", 0, 0, 0},
      {"", 0, 0, 0},
      {"1 /5/96", 0, 0, 0},
      {"1.5.96", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto date = ParseDate(c.text);
    if (c.year == 0) {
      EXPECT_FALSE(date.has_value());
    } else {
      ASSERT_TRUE(date.has_value());
      EXPECT_EQ(*date, MakeDate(c.year, c.month, c.day));
    }
  }
}

// Short years fall in 1979 to 2078, the hundred years up to the calendar's
// end (79 was once read as 2079 and refused as no date); four digits are
// taken as typed. A field is rewritten with the full year.
TEST(Calendar, ParseDateReadsShortYearsFrom1979To2078) {
  struct Case {
    const char* typed;
    const char* rewritten;  // nullptr: refused
  };
  // The turn lies between 78, read as 2078, and 79, read as 1979. The number of digits typed
  // matters and not just the value: "80" is 1980, but "0080" is the year 80 and out of range.
  const Case cases[] = {
      {"01/15/05", "01/15/2005"},   {"12/31/99", "12/31/1999"}, {"1/1/80", "01/01/1980"},
      {"1/1/79", "01/01/1979"},     {"12/31/78", "12/31/2078"}, {"12/31/79", "12/31/1979"},
      {"02/29/00", "02/29/2000"},   {"02/29/01", nullptr},      {"1/15/5", "01/15/2005"},
      {"1/15/0", "01/15/2000"},     {"3-4-96", "03/04/1996"},   {"01/15/1905", "01/15/1905"},
      {"01/15/2005", "01/15/2005"}, {"1/1/1979", "01/01/1979"}, {"02/29/1900", nullptr},
      {"1/1/2079", nullptr},        {"06/15/0080", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto date = ParseDate(c.typed);
    if (c.rewritten == nullptr) {
      EXPECT_FALSE(date.has_value());
    } else {
      ASSERT_TRUE(date.has_value());
      EXPECT_EQ(FormatDate(*date), c.rewritten);
    }
  }
}

TEST(Calendar, FormatDateWritesTwoDigitMonthAndDay) {
  EXPECT_EQ(FormatDate(MakeDate(1996, 1, 5)), "01/05/1996");
  EXPECT_EQ(FormatDate(MakeDate(1905, 1, 15), "mm/dd/yyyy"), "01/15/1905");
  EXPECT_EQ(FormatDate(MakeDate(2000, 12, 25), "mm/dd/yy"), "12/25/00");
  // The short form drops the century, so it cannot be read back: ParseDate would take this 53 as
  // 2053.
  EXPECT_EQ(FormatDate(MakeDate(1753, 1, 1), "mm/dd/yy"), "01/01/53");
  // Day 0 is a valid date, so it is the pattern that is refused.
  EXPECT_THROW(FormatDate(0, "dd.mm.yyyy"), std::invalid_argument);
  EXPECT_EQ(ParseDate(FormatDate(MakeDate(2078, 12, 31))), MakeDate(2078, 12, 31));
}

TEST(Calendar, TodayCanBeFixedAndGivenBack) {
  const DayNumber clock = Today();
  EXPECT_TRUE(IsCalendarDay(clock));
  SetTodayOverride(MakeDate(1996, 2, 29));
  EXPECT_EQ(Today(), MakeDate(1996, 2, 29));
  // The fixed day holds for every later call of Today() until it is cleared. The check above is
  // not fatal, so this line is reached even when it fails.
  SetTodayOverride(std::nullopt);
  EXPECT_GE(Today(), clock);
  EXPECT_LE(Today(), clock + 1);  // the test may run over midnight
}

}  // namespace
}  // namespace quarlo
