#include "loan/calendar.h"

#include <cctype>
#include <ctime>

namespace quarlo {
namespace {

// Days from 1 January 1970 for a Gregorian date with the month in 1..12.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// 1 January 1970 is day 25569 counted from 30 December 1899.
constexpr std::int64_t kEpochShift = 25569;
constexpr DayNumber kFirstDay =
    static_cast<DayNumber>(DaysFromCivil(kFirstCalendarYear, 1, 1) + kEpochShift);
constexpr DayNumber kLastDay =
    static_cast<DayNumber>(DaysFromCivil(kLastCalendarYear, 12, 31) + kEpochShift);
static_assert(DaysFromCivil(1899, 12, 30) + kEpochShift == 0);

struct CivilDate {
  int year;
  int month;
  int day;
};

CivilDate CivilFromDays(DayNumber dayNumber) {
  std::int64_t z = dayNumber - kEpochShift + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

const char* const kOutsideCalendar =
    "Date outside the calendar (01/01/1753 to 12/31/2078)";

CivilDate CheckedCivil(DayNumber day) {
  if (!IsCalendarDay(day)) throw CalendarError(kOutsideCalendar);
  return CivilFromDays(day);
}

std::optional<DayNumber> todayOverride;

// One to maxDigits decimal digits at text[pos]; moves pos past them.
std::optional<int> ReadDigits(std::string_view text, std::size_t& pos, int maxDigits,
                              int& digitCount) {
  int value = 0;
  digitCount = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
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

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kLengths[month - 1];
}

bool IsCalendarDay(DayNumber day) { return day >= kFirstDay && day <= kLastDay; }

DayNumber MakeDate(int year, int month, int day) {
  // Carry whole years out of the month first; anything left over is days.
  std::int64_t y = year + (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
  const int m = ((month - 1) % 12 + 12) % 12 + 1;
  if (y < kFirstCalendarYear - 1 || y > kLastCalendarYear + 1)
    throw CalendarError(kOutsideCalendar);
  const std::int64_t serial = DaysFromCivil(y, m, 1) + kEpochShift + (std::int64_t{day} - 1);
  if (serial < kFirstDay || serial > kLastDay) throw CalendarError(kOutsideCalendar);
  return static_cast<DayNumber>(serial);
}

int YearOf(DayNumber day) { return CheckedCivil(day).year; }
int MonthOf(DayNumber day) { return CheckedCivil(day).month; }
int DayOf(DayNumber day) { return CheckedCivil(day).day; }

int WeekdayOf(DayNumber day) {
  CheckedCivil(day);
  // Day 0 was a Saturday.
  return ((day + 6) % 7 + 7) % 7 + 1;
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
  if (!month || pos >= text.size() || !IsSeparator(text[pos++])) return std::nullopt;
  const auto day = ReadDigits(text, pos, 2, digits);
  if (!day || pos >= text.size() || !IsSeparator(text[pos++])) return std::nullopt;
  auto year = ReadDigits(text, pos, 4, digits);
  if (!year || pos != text.size() || digits == 3) return std::nullopt;
  if (digits <= 2) *year += 1900;

  if (*year < kFirstCalendarYear || *year > kLastCalendarYear) return std::nullopt;
  if (*month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
  return MakeDate(*year, *month, *day);
}

std::string FormatDate(DayNumber day, std::string_view picture) {
  const bool fullYear = picture == "mm/dd/yyyy";
  if (!fullYear && picture != "mm/dd/yy")
    throw std::invalid_argument("unknown date picture " + std::string(picture));
  const CivilDate date = CheckedCivil(day);
  std::string out;
  out.reserve(10);
  AppendTwoDigits(out, date.month);
  out += '/';
  AppendTwoDigits(out, date.day);
  out += '/';
  if (fullYear) AppendTwoDigits(out, date.year / 100);
  AppendTwoDigits(out, date.year % 100);
  return out;
}

DayNumber Today() {
  if (todayOverride) return *todayOverride;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void SetTodayOverride(std::optional<DayNumber> day) { todayOverride = day; }

}  // namespace quarlo
