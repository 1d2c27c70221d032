// A payment stream as a payment schedule shows it: lines of a number of
// equal payments due every unit period from a first date; the payments
// they stand for; the unit period the stream is measured in; and whether
// the transaction is regular or irregular for the APR's tolerance.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "disclosure/unit_period.h"
#include "loan/calendar.h"

namespace quarlo {

struct Payment {
  DayNumber due = 0;
  double amount = 0;
  // The day of the month the payment's series aims at, where it differs
  // from the due date's own (the 31st for a payment due 02/29 of a loan
  // due at month end); 0 for the due date's day. Whole months are counted
  // back to it (unit_period.h).
  int nominalDay = 0;
};

// `count` payments of `amount`, the first due on `firstDue`, the others
// every `unit` after it (NthDueDate).
struct PaymentSeries {
  std::int32_t count = 1;
  double amount = 0;
  DayNumber firstDue = 0;
  UnitPeriod unit = UnitPeriod::Monthly;
};

// The payments of the lines, line after line, added to `out`. Throws
// CalendarError for a due date past the calendar.
void ExpandSeries(std::span<const PaymentSeries> lines, std::vector<Payment>& out);

// The unit period of a stream of lines, the one that occurs most often
// between its payments: a line of n payments has n - 1 periods of its
// unit, and a line that follows the one before it one period after that
// one's last payment adds one more. Where two are equally common the
// shorter; where no period occurs at all (single payments), the one
// nearest the average time between the advance and the payments. (A single
// payment is measured by its own term whatever the unit: see
// annual_percentage_rate.h.)
UnitPeriod TransactionUnitPeriod(DayNumber advance, std::span<const PaymentSeries> lines);

// Regulation Z gives an irregular transaction (multiple advances,
// irregular payment periods or amounts) a wider APR tolerance. An odd
// first period and an odd first or final payment leave a transaction
// regular.
enum class TransactionKind : std::int8_t { Regular, Irregular };

// By the amounts alone: regular when every payment but the first and the
// last is of one amount. For payments whose periods are regular by
// construction, such as a loan's schedule; a caller that knows of
// irregular periods (a payment plan's skipped months) says so itself.
TransactionKind ClassifyPayments(std::span<const Payment> payments);

// By periods and amounts: regular when the lines of more than one payment
// are all of the unit period `unit`, every line starts one unit period
// after the last payment of the line before it, and the amounts are
// regular as ClassifyPayments has them.
TransactionKind ClassifySeries(std::span<const PaymentSeries> lines, UnitPeriod unit);

}  // namespace quarlo
