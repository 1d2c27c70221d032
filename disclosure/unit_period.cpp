#include "disclosure/unit_period.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quarlo {
namespace {

constexpr std::array<UnitPeriodInfo, 9> kUnits{{
    {"weekly", "Weekly", 52, 7, 0},
    {"bi-weekly", "Bi-weekly", 26, 14, 0},
    {"semi-monthly", "Semi-monthly", 24, 0, 0},
    {"four-weekly", "Four-weekly", 13, 28, 0},
    {"monthly", "Monthly", 12, 0, 1},
    {"bi-monthly", "Bi-monthly", 6, 0, 2},
    {"quarterly", "Quarterly", 4, 0, 3},
    {"semi-annual", "Semi-annual", 2, 0, 6},
    {"annual", "Annual", 1, 0, 12},
}};

// As the calendar words it.
constexpr const char* kOutsideCalendar = "Date outside the calendar (01/01/1753 to 12/31/2078)";

bool SameWord(std::string_view typed, std::string_view name) {
  return typed.size() == name.size() && std::equal(typed.begin(), typed.end(), name.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The date `months` after the month of `year`/`month`, on `day` or that
// month's last day.
DayNumber MonthDay(int year, int month, std::int32_t months, int day) {
  const std::int64_t index = std::int64_t{year} * 12 + (month - 1) + months;
  const int y = static_cast<int>(index / 12);
  const int m = static_cast<int>(index % 12) + 1;
  if (y < kFirstCalendarYear || y > kLastCalendarYear) throw CalendarError(kOutsideCalendar);
  return MakeDate(y, m, std::min(day, DaysInMonth(y, m)));
}

}  // namespace

const UnitPeriodInfo& LookupUnitPeriod(UnitPeriod unit) { return kUnits.at(static_cast<std::size_t>(unit)); }

std::optional<UnitPeriod> UnitPeriodNamed(std::string_view name) {
  for (std::size_t k = 0; k < kUnits.size(); ++k)
    if (SameWord(name, kUnits[k].name)) return static_cast<UnitPeriod>(k);
  return std::nullopt;
}

UnitPeriod UnitPeriodOf(PaymentFrequency frequency) {
  switch (frequency) {
    case PaymentFrequency::Quarterly:
      return UnitPeriod::Quarterly;
    case PaymentFrequency::SemiAnnual:
      return UnitPeriod::SemiAnnual;
    case PaymentFrequency::Annual:
      return UnitPeriod::Annual;
    case PaymentFrequency::BiWeekly:
      return UnitPeriod::BiWeekly;
    case PaymentFrequency::SemiMonthly:
      return UnitPeriod::SemiMonthly;
    case PaymentFrequency::Monthly:
      break;
  }
  return UnitPeriod::Monthly;
}

DayNumber NthDueDate(DayNumber first, UnitPeriod unit, std::int32_t index) {
  const UnitPeriodInfo& info = LookupUnitPeriod(unit);
  if (info.days != 0) {
    const std::int64_t due = std::int64_t{first} + std::int64_t{index} * info.days;
    if (due < INT32_MIN || due > INT32_MAX || !IsCalendarDay(static_cast<DayNumber>(due)))
      throw CalendarError(kOutsideCalendar);
    return static_cast<DayNumber>(due);
  }
  const DateParts parts = PartsOf(first);
  if (info.months != 0) return MonthDay(parts.year, parts.month, index * info.months, parts.day);
  // Semi-monthly: the day of the first date and the day 15 from it.
  const int low = parts.day <= 15 ? parts.day : parts.day - 15;
  const std::int64_t half = (parts.day <= 15 ? 0 : 1) + std::int64_t{index};
  if (half > INT32_MAX) throw CalendarError(kOutsideCalendar);
  return MonthDay(parts.year, parts.month, static_cast<std::int32_t>(half / 2), half % 2 == 0 ? low : low + 15);
}

MonthsBack CountMonthsBack(DayNumber earlier, DayNumber later, int nominalDay) {
  const DateParts from = PartsOf(earlier);
  const DateParts to = PartsOf(later);
  const int day = nominalDay > 0 ? nominalDay : to.day;
  std::int32_t months = (to.year - from.year) * 12 + (to.month - from.month);
  if (months <= 0) return {0, later};
  // The aimed day in the advance's month, or that month's last day.
  DayNumber reached = MonthDay(to.year, to.month, -months, day);
  if (reached < earlier) {
    --months;
    reached = months == 0 ? later : MonthDay(to.year, to.month, -months, day);
  }
  return {months, reached};
}

int NominalDayOf(DayNumber first, UnitPeriod unit, DayNumber due) {
  const UnitPeriodInfo& info = LookupUnitPeriod(unit);
  if (info.days != 0) return 0;
  const int firstDay = DayOf(first);
  if (info.months != 0) return firstDay;
  // The first day of a pair is at most the 16th and falls in every month;
  // the second may stand on a shorter month's last day.
  const int low = firstDay <= 15 ? firstDay : firstDay - 15;
  return DayOf(due) == low ? low : low + 15;
}

UnitTime UnitTimeBetween(DayNumber advance, DayNumber payment, UnitPeriod unit, int nominalDay) {
  const UnitPeriodInfo& info = LookupUnitPeriod(unit);
  if (info.days != 0) {
    const std::int32_t days = payment - advance;
    return {days / info.days, static_cast<long double>(days % info.days) / info.days};
  }
  const MonthsBack back = CountMonthsBack(advance, payment, nominalDay);
  const std::int32_t remainingDays = back.reached - advance;
  if (unit == UnitPeriod::Monthly) return {back.months, static_cast<long double>(remainingDays) / 30};
  if (unit == UnitPeriod::Annual) {
    const std::int32_t years = back.months / 12;
    const std::int32_t restMonths = back.months % 12;
    // The rest in months when it is a whole number of them, else in days
    // from the advance to the date reached by whole years back.
    if (remainingDays == 0) return {years, static_cast<long double>(restMonths) / 12};
    const DateParts to = PartsOf(payment);
    const DayNumber yearsBack =
        years == 0 ? payment : MonthDay(to.year, to.month, -years * 12, nominalDay > 0 ? nominalDay : to.day);
    return {years, static_cast<long double>(yearsBack - advance) / 365};
  }
  const int perUnit = unit == UnitPeriod::SemiMonthly ? 15 : 30 * info.months;
  const std::int64_t days = std::int64_t{30} * back.months + remainingDays;
  return {static_cast<std::int32_t>(days / perUnit), static_cast<long double>(days % perUnit) / perUnit};
}

}  // namespace quarlo
