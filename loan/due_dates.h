// How one payment due date follows from another. The entry window, the Okay
// step and schedule generation all walk with these steps, on one shared
// DueDateWalk, so that they agree on every month end.
//
// The steps ask for "the frequency selected on the entry window" (during the
// Okay step and the schedule, the frequency of the loan); callers pass it.
// A step whose due date would fall outside the calendar throws CalendarError.
#pragma once

#include <cstdint>

#include "loan/calendar.h"
#include "loan/loan_terms.h"

namespace quarlo {

// February has no 29th (outside leap years) or 30th: such a due day falls on
// its last day there. Semi-monthly days follow the same rule, so the 30th of
// the fourth pair is February's last day.
int ClampToFebruary(int year, int month, int day);

struct DueDateWalk {
  std::int32_t month = 0;  // of the due date being produced
  std::int32_t day = 0;
  std::int32_t year = 0;       // on entry the year to start from
  std::int32_t serial = 0;     // DayNumber of the produced due date
  std::int32_t baseMonth = 0;  // of the date the step starts from
  std::int32_t baseDay = 0;
  std::int32_t nominalDay = 0;  // the day month-based due dates aim at
};

// Puts the walk on the date: serial, year, month and day.
void TakeDate(DueDateWalk& walk, DayNumber date);

// Month-end rule, once month, year and perhaps day are set: month-based
// frequencies aim at nominalDay; a day past the end of February becomes its
// last day; a 31st becomes the 30th in 30-day months. Sets day and serial.
void SetMonthlyDueDate(DueDateWalk& walk, PaymentFrequency selected);

// Day step from baseMonth/baseDay/year: semi-monthly goes to the other day of
// the pair (moving lastHalf), anything else `count` days on.
void AdvanceDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, int count, PaymentFrequency selected);

// Month step: intervalCount months on, aiming at nominalDay.
void AdvanceDueMonth(DueDateWalk& walk, int intervalCount, PaymentFrequency selected);

// One payment period forward from baseMonth, baseDay and year: the month
// step for an intervalCount below 13, the day step otherwise.
void StepDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, PaymentFrequency selected, int intervalCount);
void StepDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, const LoanTerms& terms);

// Starts the walk at `base` aiming at `nominalDay` and takes one step: the
// first due date one period after the start of the loan. Returns walk.serial.
DayNumber NormalFirstDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, DayNumber base, int nominalDay,
                             PaymentFrequency selected, int intervalCount);

// The first semi-monthly due date more than six days after funding, from the
// normal first due date. Leaves it in the walk (serial, month, day, year) and
// sets lastHalf to the half it falls on. Returns walk.serial.
DayNumber FirstSemiMonthlyDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, DayNumber funded,
                                  DayNumber normalFirst);

// The first due date proposed for a new loan funded on `funded`: one period
// on, aiming at the funded day (the month step below 13 months, else the
// day step), and for semi-monthly payments the first of the pair's days
// more than six days after funding, looked for from the pair's first day in
// the month after funding. A new loan has no due date behind it, so the
// half an earlier loan or proposal left in lastHalf plays no part: the same
// funded date, frequency and pair always give the same date. A pair never
// applied (firstDay or secondDay 0) is applied first, pair 1 when none is
// chosen. Leaves the date in the walk (nominalDay the funded day, lastHalf
// on the half it falls on) and returns it; throws CalendarError when it
// would fall past the calendar's end.
DayNumber NewLoanFirstDueDate(DueDateWalk& walk, SemiMonthlyDueDays& dueDays, DayNumber funded,
                              PaymentFrequency selected, int intervalCount);

}  // namespace quarlo
