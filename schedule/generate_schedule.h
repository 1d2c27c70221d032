// The period-by-period walk of a loan: the one place where interest,
// principal, balances, yearly interest and totals are computed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "loan/due_dates.h"
#include "loan/loan_terms.h"
#include "schedule/schedule_items.h"

namespace quarlo {

// A record the Okay step has not completed; the text names the rule it
// breaks, on a line of its own as a message box shows it.
class IncompleteLoanTerms : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Walks `terms` from its first due date and hands every item to `writer` as
// soon as it is computed. When the writer answers stop, nothing more is
// handed over (no year line, no totals).
//
// The walk moves `walk` period by period and leaves it as the last step set
// it (its nominalDay excepted, which it puts back). Semi-monthly due dates
// fall on the day pair of terms.dueDays, starting from the half the record
// names for the first due date; `lastHalf` is the program-wide pair's
// working half, moved with every step of a semi-monthly walk and left alone
// for any other frequency.
//
// A payment plan (terms.plan, loan/payment_plan.h) shapes the walk: a
// period in a skipped month is a line with no payment whose interest is
// added to the balance (PaymentLine::skipped; it is no payment of the count
// in the heading, which names the plan), interest-only payments pay the
// period's interest alone, extra principal rides on its payments, and the
// plan's last payment (the balloon, or the last one not skipped) ends the
// schedule, paying all that is left for a balloon or with full payout.
// Without a plan the walk is the one it always was.
//
// Failures are thrown and nothing more is handed over: IncompleteLoanTerms,
// before anything is handed over, for a record that breaks an invariant of
// LoanTerms (FindBrokenInvariant) or a plan it cannot meet (its text the
// words of CheckPaymentPlan); CalendarError for a due date past the end of
// the calendar; ArithmeticFailure for an amount that overflows.
void GenerateSchedule(const LoanTerms& terms, std::string_view amountText, std::string_view fundedDateText,
                      DueDateWalk& walk, std::int16_t& lastHalf, ScheduleWriter& writer);

}  // namespace quarlo
