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

// Day numbers of dates by plain arithmetic (the days-from-civil count of
// the proleptic Gregorian calendar), for counts done for every payment of
// every loan.
constexpr std::int32_t kDaysFrom1970ToDayZero = -25569;  // 12/30/1899

constexpr std::int32_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
static_assert(DaysFromCivil(1899, 12, 30) == kDaysFrom1970ToDayZero);

// The date of a day number, the same way back.
constexpr DateParts CivilFromDays(DayNumber day) {
  const int z = day + kDaysFrom1970ToDayZero + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}
static_assert(CivilFromDays(2).year == 1900 && CivilFromDays(2).month == 1 && CivilFromDays(2).day == 1);

// A payment's date taken apart, refused outside the calendar as the
// calendar refuses it.
DateParts PaymentParts(DayNumber day) {
  if (!IsCalendarDay(day)) throw CalendarError(kOutsideCalendar);
  return CivilFromDays(day);
}

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int MonthLength(int year, int month) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kMonthDays[month - 1];
}

// The date `months` after the month of `year`/`month`, on `day` or that
// month's last day.
DayNumber MonthDay(int year, int month, std::int32_t months, int day) {
  const std::int64_t index = std::int64_t{year} * 12 + (month - 1) + months;
  const int y = static_cast<int>(index / 12);
  const int m = static_cast<int>(index % 12) + 1;
  if (index < 0 || y < kFirstCalendarYear || y > kLastCalendarYear) throw CalendarError(kOutsideCalendar);
  return DaysFromCivil(y, m, std::min(day, MonthLength(y, m))) - kDaysFrom1970ToDayZero;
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
  return UnitClock(earlier, UnitPeriod::Monthly).MonthsBackFrom(later, nominalDay);
}

UnitClock::UnitClock(DayNumber advance, UnitPeriod unit)
    : advance_(advance),
      from_(PartsOf(advance)),
      unit_(unit),
      unitDays_(LookupUnitPeriod(unit).days),
      unitMonths_(LookupUnitPeriod(unit).months) {}

MonthsBack UnitClock::Back(DayNumber payment, const DateParts& to, int day) const {
  // Every month back from the payment lands on the aimed day (or a shorter
  // month's last); the last one before the advance is the advance's own
  // month or the one after it, so no date needs making.
  std::int32_t months = (to.year - from_.year) * 12 + (to.month - from_.month);
  if (months <= 0) return {0, payment};
  const int advanceMonthLength = MonthLength(from_.year, from_.month);
  const int inAdvanceMonth = std::min(day, advanceMonthLength);
  if (inAdvanceMonth >= from_.day) return {months, advance_ + (inAdvanceMonth - from_.day)};
  if (--months == 0) return {0, payment};
  const int nextYear = from_.month == 12 ? from_.year + 1 : from_.year;
  const int nextMonth = from_.month % 12 + 1;
  return {months, advance_ + (advanceMonthLength - from_.day) + std::min(day, MonthLength(nextYear, nextMonth))};
}

MonthsBack UnitClock::MonthsBackFrom(DayNumber payment, int nominalDay) const {
  const DateParts to = PaymentParts(payment);
  return Back(payment, to, nominalDay > 0 ? nominalDay : to.day);
}

UnitClock::YearsBack UnitClock::YearsBackFrom(DayNumber payment, int nominalDay) const {
  const DateParts to = PaymentParts(payment);
  const int day = nominalDay > 0 ? nominalDay : to.day;
  const std::int32_t years = Back(payment, to, day).months / 12;
  if (years == 0) return {0, payment};
  const int year = to.year - years;
  return {years, DaysFromCivil(year, to.month, std::min(day, MonthLength(year, to.month))) - kDaysFrom1970ToDayZero};
}

UnitTime UnitClock::TimeTo(DayNumber payment, int nominalDay) const {
  if (unitDays_ != 0) {
    const std::int32_t days = payment - advance_;
    return {days / unitDays_, days % unitDays_, unitDays_};
  }
  const DateParts to = PaymentParts(payment);
  const int day = nominalDay > 0 ? nominalDay : to.day;
  const MonthsBack back = Back(payment, to, day);
  const std::int32_t remainingDays = back.reached - advance_;
  if (unit_ == UnitPeriod::Monthly) return {back.months, remainingDays, 30};
  if (unit_ == UnitPeriod::Annual) {
    const std::int32_t years = back.months / 12;
    // The rest in months when it is a whole number of them, else in days
    // from the advance to the date reached by whole years back.
    if (remainingDays == 0) return {years, back.months % 12, 12};
    const DayNumber yearsBack = years == 0 ? payment : MonthDay(to.year, to.month, -years * 12, day);
    return {years, yearsBack - advance_, 365};
  }
  const int perUnit = unit_ == UnitPeriod::SemiMonthly ? 15 : 30 * unitMonths_;
  const std::int64_t days = std::int64_t{30} * back.months + remainingDays;
  return {static_cast<std::int32_t>(days / perUnit), static_cast<std::int32_t>(days % perUnit), perUnit};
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

DayNumber CivilDay(int year, int month, int day) { return DaysFromCivil(year, month, day) - kDaysFrom1970ToDayZero; }

UnitTime UnitTimeBetween(DayNumber advance, DayNumber payment, UnitPeriod unit, int nominalDay) {
  return UnitClock(advance, unit).TimeTo(payment, nominalDay);
}

}  // namespace quarlo
