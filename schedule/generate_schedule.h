// The period-by-period walk of a loan: the one place where interest,
// principal, balances, yearly interest and totals are computed.
#pragma once

#include <string_view>

#include "loan/due_dates.h"
#include "loan/loan_terms.h"
#include "schedule/schedule_items.h"

namespace quarlo {

// Walks `terms` from its first due date and hands every item to `writer` as
// soon as it is computed. When the writer answers stop, nothing more is
// handed over (no year line, no totals). The walk moves `walk` and the
// lastHalf of the shared `dueDays` period by period and leaves them as the
// last step set them (the walk's nominalDay excepted, which it puts back).
//
// Failures are thrown and nothing more is handed over: CalendarError for a
// due date past the end of the calendar, ArithmeticFailure for an amount
// that overflows.
void GenerateSchedule(const LoanTerms& terms, std::string_view amountText,
                      std::string_view fundedDateText, DueDateWalk& walk,
                      SemiMonthlyDueDays& dueDays, ScheduleWriter& writer);

}  // namespace quarlo
