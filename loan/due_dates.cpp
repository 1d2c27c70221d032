/*
 * Steps a loan's due date forward, by months, by days or between the two days of a semi-monthly
 * pair, and finds the first due date of a new loan. A step starts from the walk's year, baseMonth
 * and baseDay and leaves its result in year, month, day and serial. It does not move baseMonth or
 * baseDay, so a caller must set them to the date it steps from. For semi-monthly loans, lastHalf
 * tells which day of the pair was used last.
 */
#include "loan/due_dates.h"

namespace quarlo {

int ClampToFebruary(int year, int month, int day) {
  if (month == 2 && day > 28) return IsLeapYear(year) ? 29 : 28;
  return day;
}

namespace {

bool HasThirtyDays(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

}  // namespace

void TakeDate(DueDateWalk& walk, DayNumber date) {
  walk.serial = date;
  walk.year = YearOf(date);
  walk.month = MonthOf(date);
  walk.day = DayOf(date);
}

void SetMonthlyDueDate(DueDateWalk& walk, PaymentFrequency selected) {
  // Starting again from the nominal day keeps a short month from shortening later dates: a nominal
  // 31 gives February 28, April 30 and then May 31.
  if (IsMonthBased(selected)) walk.day = walk.nominalDay;
  walk.day = ClampToFebruary(walk.year, walk.month, walk.day);
  if (walk.month != 2 && walk.day > 30 && HasThirtyDays(walk.month)) walk.day = 30;
  // MakeDate carries surplus days over, so without the cuts above April 31 would become May 1.
  walk.serial = MakeDate(walk.year, walk.month, walk.day);
}

void AdvanceDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, int count, PaymentFrequency selected) {
  if (selected == PaymentFrequency::SemiMonthly) {
    // After the first day of the pair comes the second in the same month; otherwise the first day
    // of the next month. The count plays no part here.
    if (dueDays.lastHalf == 1) {
      walk.month = walk.baseMonth;
      walk.day = dueDays.secondDay;
      dueDays.lastHalf = 2;
    } else {
      walk.month = walk.baseMonth + 1;
      if (walk.month == 13) {
        walk.month = 1;
        ++walk.year;
      }
      walk.day = dueDays.firstDay;
      dueDays.lastHalf = 1;
    }
  } else {
    // Added in 64 bits and checked before it is narrowed to a DayNumber.
    const std::int64_t next = std::int64_t{MakeDate(walk.year, walk.baseMonth, walk.baseDay)} + count;
    if (next < INT32_MIN || next > INT32_MAX || !IsCalendarDay(static_cast<DayNumber>(next)))
      throw CalendarError("Date outside the calendar (01/01/1753 to 12/31/2078)");
    TakeDate(walk, static_cast<DayNumber>(next));
  }
  // Bi-weekly dates stay exactly count days apart. The semi-monthly branch has set only the parts,
  // so its serial is computed here.
  if (selected != PaymentFrequency::BiWeekly) SetMonthlyDueDate(walk, selected);
}

void AdvanceDueMonth(DueDateWalk& walk, int intervalCount, PaymentFrequency selected) {
  walk.month = walk.baseMonth + intervalCount;
  walk.day = walk.nominalDay;
  // One subtraction is enough, as StepDueDate passes at most 12: base month 11 and 3 months give
  // 14, February of the next year.
  if (walk.month > 12) {
    walk.month -= 12;
    ++walk.year;
  }
  SetMonthlyDueDate(walk, selected);
}

void StepDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, PaymentFrequency selected, int intervalCount) {
  try {
    // An interval below 13 counts months, a larger one days.
    if (intervalCount < 13)
      AdvanceDueMonth(walk, intervalCount, selected);
    else
      AdvanceDueDate(walk, dueDays, intervalCount, selected);
  } catch (const CalendarError&) {
    // Walks only go forward from a date inside the calendar.
    throw CalendarError("A due date falls after 12/31/2078, past the end of the calendar");
  }
}

void StepDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, const LoanTerms& terms) {
  StepDueDate(walk, dueDays, terms.frequency, terms.intervalCount);
}

// The nominal day is given apart from the base, so a loan due on the 31st keeps that day even when
// its base date falls on the 30th.
DayNumber NormalFirstDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, DayNumber base, int nominalDay,
                             PaymentFrequency selected, int intervalCount) {
  walk.baseMonth = MonthOf(base);
  walk.baseDay = DayOf(base);
  walk.year = YearOf(base);
  walk.nominalDay = nominalDay;
  StepDueDate(walk, dueDays, selected, intervalCount);
  return walk.serial;
}

DayNumber FirstSemiMonthlyDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, DayNumber funded,
                                  DayNumber normalFirst) {
  const int year = YearOf(normalFirst);
  const int month = MonthOf(normalFirst);
  const DayNumber onFirst = MakeDate(year, month, dueDays.firstDay);
  // A due date must lie at least 7 days after funding. Funded March 28 with days 1 and 15 and a
  // normal first date of April 1, the gap is 4 days, so April 15 is taken.
  if (onFirst - funded > 6) {
    TakeDate(walk, onFirst);
    dueDays.lastHalf = 1;
    return walk.serial;
  }
  // The 30th of the fourth pair is the last day of February, as in the walk.
  const DayNumber onSecond = MakeDate(year, month, ClampToFebruary(year, month, dueDays.secondDay));
  if (onSecond - funded > 6) {
    TakeDate(walk, onSecond);
    dueDays.lastHalf = 2;
    return walk.serial;
  }
  // Both days are too near: a lastHalf of 2 sends the step to the first day of the following
  // month.
  dueDays.lastHalf = 2;
  walk.baseMonth = month;
  walk.baseDay = DayOf(normalFirst);
  walk.year = year;
  AdvanceDueDate(walk, dueDays, 15, PaymentFrequency::SemiMonthly);
  return walk.serial;
}

DayNumber NewLoanFirstDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, DayNumber funded,
                              PaymentFrequency selected, int intervalCount) {
  const bool semiMonthly = selected == PaymentFrequency::SemiMonthly;
  if (semiMonthly) {
    // The pair first: a step on a pair of day 0 lands on the last day of
    // the month before.
    if (dueDays.firstDay == 0 || dueDays.secondDay == 0) ApplyDayPair(dueDays, dueDays.pairIndex);
    // Clears what an earlier walk left; a 1 would keep the step in the funding month.
    dueDays.lastHalf = 0;
  }
  NormalFirstDueDate(walk, dueDays, funded, DayOf(funded), selected, intervalCount);
  if (semiMonthly) FirstSemiMonthlyDueDate(walk, dueDays, funded, walk.serial);
  return walk.serial;
}

}  // namespace quarlo
