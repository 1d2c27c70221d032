// Calendar dates as day numbers, the way every date of a loan is held.
//
// Day 0 is 30 December 1899 (day 1 is 31 December 1899, day 2 is 1 January
// 1900); the difference of two day numbers is the number of days between the
// dates. The calendar is Gregorian throughout and runs from 1 January 1753 to
// 31 December 2078.
//
// Errors: making or taking apart a date outside that range throws
// CalendarError, whose text is fit to be shown to the user. Reading a typed
// date (ParseDate) does not throw: text that is not a date comes back empty.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quarlo {

using DayNumber = std::int32_t;

class CalendarError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kFirstCalendarYear = 1753;
inline constexpr int kLastCalendarYear = 2078;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// True for a day number inside 01/01/1753 .. 12/31/2078.
bool IsCalendarDay(DayNumber day);

// The date of year, month and day. Neither month nor day need be in range:
// the excess carries over, so the 45th of January is 14 February and month
// 13 is January of the next year. Throws CalendarError when the resulting
// date lies outside the calendar.
DayNumber MakeDate(int year, int month, int day);

// Parts of a date; throw CalendarError for a day outside the calendar.
int YearOf(DayNumber day);
int MonthOf(DayNumber day);
int DayOf(DayNumber day);
// The three at once, for a walk that takes every date apart.
struct DateParts {
  int year = 0;
  int month = 0;
  int day = 0;
};
DateParts PartsOf(DayNumber day);
// 1 Sunday .. 7 Saturday.
int WeekdayOf(DayNumber day);
// Saturdays and Sundays are not weekdays; holidays are not known.
bool IsWeekday(DayNumber day);

// Reads a typed date: month, day and year as numbers in that order,
// separated by "/" or "-", with leading and trailing blanks ignored. Month
// and day have one or two digits; a year of one or two digits 79 to 99 means
// 1979 to 1999 and 0 to 78 means 2000 to 2078 (the hundred years up to the
// calendar's end), a year of four digits stands as typed. A date that does
// not exist (2/30/1996) or lies outside the calendar (1/1/2079) gives no
// result.
std::optional<DayNumber> ParseDate(std::string_view text);

// Writes a date with the picture "mm/dd/yyyy" or "mm/dd/yy" (two-digit month
// and day with leading zeros). Any other picture is a programming error and
// throws std::invalid_argument.
std::string FormatDate(DayNumber day, std::string_view picture = "mm/dd/yyyy");

// The computer's current date, or the date set with SetTodayOverride.
DayNumber Today();
// Tests fix "today" with a date and give the clock back with std::nullopt.
void SetTodayOverride(std::optional<DayNumber> day);
// The date set with SetTodayOverride, if any (to be put back after a run
// that fixes one day for all its loans).
std::optional<DayNumber> TodayOverride();

}  // namespace quarlo
