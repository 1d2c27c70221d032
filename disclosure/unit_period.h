// The unit periods of the actuarial method (Regulation Z, Appendix J): the
// period a payment stream is measured in, how a series of payments walks
// from one due date to the next in it, and how the time from the advance to
// a payment is counted in whole unit periods and a fraction of one.
//
// Counting, as the appendix counts: whole unit periods are measured back
// from the payment date towards the advance; months back land on the day
// the payment's series aims at (a loan due on the 31st: every month's last
// day), or the payment's own day when none is given, and on the month's
// last day where it is shorter. The rest, from the
// advance to the start of the first whole period, is a fraction in days:
//   - a month: the remaining days over 30;
//   - a semimonth or a multiple of a month below a year: 30 days for each
//     whole month back plus the remaining days, over 15 or 30 a month;
//   - a week or a multiple of a week: the days over 7 a week;
//   - a year: 12 months each; the rest as months over 12 when it is a whole
//     number of months, else as days over 365.
// Dates are day numbers of the calendar (loan/calendar.h); a step or a
// count that leaves the calendar throws CalendarError. Nothing else throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "loan/calendar.h"
#include "loan/loan_terms.h"

namespace quarlo {

// Shortest first: where two periods are equally common the shorter is the
// unit period, and the order says which that is.
enum class UnitPeriod : std::int8_t {
  Weekly,
  BiWeekly,
  SemiMonthly,
  FourWeekly,
  Monthly,
  BiMonthly,
  Quarterly,
  SemiAnnual,
  Annual,
};

struct UnitPeriodInfo {
  std::string_view name;     // as `quarlo apr` spells it: "bi-weekly"
  std::string_view caption;  // in a payment schedule: "Bi-weekly"
  int perYear;               // unit periods a year: 52, 26, 24, 13, 12, 6, 4, 2, 1
  int days;                  // days of a week-based period (7, 14, 28), else 0
  int months;                // months of a month-based period (1 .. 12), else 0
};

const UnitPeriodInfo& LookupUnitPeriod(UnitPeriod unit);
// "weekly", "bi-weekly", "four-weekly", "semi-monthly", "monthly",
// "bi-monthly", "quarterly", "semi-annual", "annual", in any letter case.
std::optional<UnitPeriod> UnitPeriodNamed(std::string_view name);
// The unit period of a loan's payments.
UnitPeriod UnitPeriodOf(PaymentFrequency frequency);

// Due date `index` (0 the first) of a series due every unit period from
// `first`. Month-based series keep the first date's day (a shorter month's
// last day where it has none); a semi-monthly series falls on the first
// date's day and the day 15 from it (the 1st and the 16th, the 30th and the
// 15th), February's last day standing for a 29th or 30th it lacks.
DayNumber NthDueDate(DayNumber first, UnitPeriod unit, std::int32_t index);

// t whole unit periods and a fraction f of one (0 <= f <= 1 for a month,
// below 1 otherwise) from `advance` to `payment`, which is not before it;
// `nominalDay` the day the payment's series aims at, 0 for its own day.
struct UnitTime {
  std::int32_t wholePeriods = 0;
  // f as the appendix writes it: days over 30 a month, 15, 7 a week ...
  std::int32_t restNumerator = 0;
  std::int32_t restDenominator = 1;
  long double fraction() const { return static_cast<long double>(restNumerator) / restDenominator; }
};
UnitTime UnitTimeBetween(DayNumber advance, DayNumber payment, UnitPeriod unit, int nominalDay = 0);

// Whole months counted back from `later` while the date reached is not
// before `earlier`, and the date reached: `nominalDay` (0 for later's own
// day) or the month's last day where it is shorter.
struct MonthsBack {
  std::int32_t months = 0;
  DayNumber reached = 0;
};
MonthsBack CountMonthsBack(DayNumber earlier, DayNumber later, int nominalDay = 0);

// The counts above for many payments from one advance, the advance taken
// apart once: what the rate solvers count with.
class UnitClock {
 public:
  UnitClock(DayNumber advance, UnitPeriod unit);
  UnitTime TimeTo(DayNumber payment, int nominalDay = 0) const;
  MonthsBack MonthsBackFrom(DayNumber payment, int nominalDay = 0) const;
  // Whole years (12 months each) back from the payment, and the date they
  // reach: the payment's own date when there is no whole year.
  struct YearsBack {
    std::int32_t years = 0;
    DayNumber reached = 0;
  };
  YearsBack YearsBackFrom(DayNumber payment, int nominalDay = 0) const;

 private:
  MonthsBack Back(DayNumber payment, const DateParts& to, int day) const;

  DayNumber advance_;
  DateParts from_;
  UnitPeriod unit_;
  int unitDays_;
  int unitMonths_;
};

// The day number of a date of the calendar, and a month's length, by plain
// arithmetic: for counts done for every payment of every loan. Unchecked.
DayNumber CivilDay(int year, int month, int day);
inline int MonthDays(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
}

// The day a series' payment due on `due` aims at: the first date's day for
// a month-based series, the day of its half for a semi-monthly one (the 30th
// for a payment on 02/28), 0 for a week-based one.
int NominalDayOf(DayNumber first, UnitPeriod unit, DayNumber due);

}  // namespace quarlo
