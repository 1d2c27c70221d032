/*
 * Turns calendar dates into day numbers and back, reads and writes them as text, and supplies
 * today's date. The conversions rest on one fixed day zero and the chrono calendar types, so a day
 * number is a plain count of days. Taking a date apart goes through a range check that throws, and
 * MakeDate applies the same limits to its result, while ParseDate answers bad text with an empty
 * result. The one piece of shared state is the override for today, which Today consults before the
 * clock.
 */
#include "loan/calendar.h"

#include <cctype>
#include <chrono>
#include <ctime>

namespace quarlo {
namespace {

namespace chr = std::chrono;

// Day 0 of the day numbers.
constexpr chr::sys_days kDayZero = chr::sys_days{chr::year{1899} / chr::December / 30};

constexpr chr::sys_days SysDayOf(DayNumber day) { return kDayZero + chr::days{day}; }
constexpr DayNumber DayNumberOf(chr::sys_days date) { return static_cast<DayNumber>((date - kDayZero).count()); }

constexpr DayNumber kFirstDay = DayNumberOf(chr::year{kFirstCalendarYear} / chr::January / 1);
constexpr DayNumber kLastDay = DayNumberOf(chr::year{kLastCalendarYear} / chr::December / 31);
static_assert(DayNumberOf(chr::year{1900} / chr::January / 1) == 2);

const char* const kOutsideCalendar = "Date outside the calendar (01/01/1753 to 12/31/2078)";

// The check comes before the conversion, so callers that take a date apart or format it get a
// CalendarError and not a date outside the calendar.
chr::year_month_day CheckedDate(DayNumber day) {
  if (!IsCalendarDay(day)) throw CalendarError(kOutsideCalendar);
  return chr::year_month_day{SysDayOf(day)};
}

int Number(chr::year y) { return static_cast<int>(y); }
int Number(chr::month m) { return static_cast<int>(static_cast<unsigned>(m)); }
int Number(chr::day d) { return static_cast<int>(static_cast<unsigned>(d)); }

std::optional<DayNumber> todayOverride;

// One to maxDigits decimal digits at text[pos]; moves pos past them.
std::optional<int> ReadDigits(std::string_view text, std::size_t& pos, int maxDigits, int& digitCount) {
  int value = 0;
  digitCount = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    // One digit too many fails the whole read instead of leaving the rest for the caller. It also
    // keeps the value small: with at most four digits it cannot pass 9999.
    if (++digitCount > maxDigits) return std::nullopt;
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  if (digitCount == 0) return std::nullopt;
  return value;
}

bool IsSeparator(char c) { return c == '/' || c == '-'; }

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

bool IsLeapYear(int year) { return chr::year{year}.is_leap(); }

// The month must be 1 to 12; nothing is carried over here as it is in MakeDate.
int DaysInMonth(int year, int month) {
  const chr::month_day_last monthEnd{chr::month{static_cast<unsigned>(month)}};
  return Number(chr::year_month_day_last{chr::year{year}, monthEnd}.day());
}

bool IsCalendarDay(DayNumber day) { return day >= kFirstDay && day <= kLastDay; }

DayNumber MakeDate(int year, int month, int day) {
  // Whole years are carried out of the month first; what is left over of
  // the day carries into the following months as plain days.
  const std::int64_t monthsFromYearZero = std::int64_t{year} * 12 + (std::int64_t{month} - 1);
  // Division rounds down for negative counts too, so the month left over stays 1 to 12. Year 0,
  // month 0 gives -1, hence year -1 and month 12.
  const std::int64_t y = monthsFromYearZero >= 0 ? monthsFromYearZero / 12 : -((11 - monthsFromYearZero) / 12);
  const auto m = static_cast<unsigned>(monthsFromYearZero - y * 12 + 1);
  // One spare year on each side lets the day carry back into the calendar: December 32 of 1752 is
  // 1 January 1753. The exact limits are tested on the final day number.
  if (y < kFirstCalendarYear - 1 || y > kLastCalendarYear + 1) throw CalendarError(kOutsideCalendar);
  const chr::sys_days firstOfMonth{chr::year{static_cast<int>(y)} / chr::month{m} / 1};
  // The sum is 64-bit, so an extreme day count cannot overflow before the range test.
  const std::int64_t serial = std::int64_t{DayNumberOf(firstOfMonth)} + (std::int64_t{day} - 1);
  if (serial < kFirstDay || serial > kLastDay) throw CalendarError(kOutsideCalendar);
  return static_cast<DayNumber>(serial);
}

int YearOf(DayNumber day) { return Number(CheckedDate(day).year()); }

DateParts PartsOf(DayNumber day) {
  const chr::year_month_day date = CheckedDate(day);
  return {Number(date.year()), Number(date.month()), Number(date.day())};
}
int MonthOf(DayNumber day) { return Number(CheckedDate(day).month()); }
int DayOf(DayNumber day) { return Number(CheckedDate(day).day()); }

int WeekdayOf(DayNumber day) {
  if (!IsCalendarDay(day)) throw CalendarError(kOutsideCalendar);
  // c_encoding counts from Sunday as 0.
  return static_cast<int>(chr::weekday{SysDayOf(day)}.c_encoding()) + 1;
}

bool IsWeekday(DayNumber day) {
  const int weekday = WeekdayOf(day);
  return weekday != 1 && weekday != 7;
}

std::optional<DayNumber> ParseDate(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);

  std::size_t pos = 0;
  int digits = 0;
  const auto month = ReadDigits(text, pos, 2, digits);
  // The position is tested before the character is read, and the increment steps past the
  // separator. The two separators need not match: 1/2-1996 is accepted.
  if (!month || pos >= text.size() || !IsSeparator(text[pos++])) return std::nullopt;
  const auto day = ReadDigits(text, pos, 2, digits);
  if (!day || pos >= text.size() || !IsSeparator(text[pos++])) return std::nullopt;
  auto year = ReadDigits(text, pos, 4, digits);
  // The digit count is now that of the year, since each read resets it.
  if (!year || pos != text.size() || digits == 3) return std::nullopt;
  // A short year is read within the calendar's last century: 79 to 99 are
  // 1979 to 1999, 00 to 78 the 2000s up to the calendar's end in 2078.
  if (digits <= 2) *year += *year > kLastCalendarYear % 100 ? 1900 : 2000;

  if (*year < kFirstCalendarYear || *year > kLastCalendarYear) return std::nullopt;
  const chr::year_month_day date{chr::year{*year}, chr::month{static_cast<unsigned>(*month)},
                                 chr::day{static_cast<unsigned>(*day)}};
  // Refuses what the digit limits let through, such as month 0, month 13 or day 31 of April.
  if (!date.ok()) return std::nullopt;
  return DayNumberOf(date);
}

std::string FormatDate(DayNumber day, std::string_view picture) {
  const bool fullYear = picture == "mm/dd/yyyy";
  if (!fullYear && picture != "mm/dd/yy") throw std::invalid_argument("unknown date picture " + std::string(picture));
  const chr::year_month_day date = CheckedDate(day);
  const int year = Number(date.year());
  std::string out;
  out.reserve(10);
  AppendTwoDigits(out, Number(date.month()));
  out += '/';
  AppendTwoDigits(out, Number(date.day()));
  out += '/';
  // For 1996 this writes 19, and the next line writes 96.
  if (fullYear) AppendTwoDigits(out, year / 100);
  AppendTwoDigits(out, year % 100);
  return out;
}

DayNumber Today() {
  if (todayOverride) return *todayOverride;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The local time zone decides the date; tm_year counts from 1900 and tm_mon from 0, hence the
  // additions below.
  localtime_r(&now, &local);
  return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void SetTodayOverride(std::optional<DayNumber> day) { todayOverride = day; }

std::optional<DayNumber> TodayOverride() { return todayOverride; }

}  // namespace quarlo
