// One line of a payment schedule as `quarlo apr --payments` takes it:
// "[COUNTx]AMOUNT@FIRSTDATE[/UNIT]", as in "36x200.00@04/01/1978",
// "250@1978-02-10" or "24x219.17@03/01/1978/semi-monthly". COUNT is 1 to
// kMostPayments (1 when left out), AMOUNT a number above 0, FIRSTDATE a date
// as the other options read it (MM/DD/YYYY, MM/DD/YY, YYYY-MM-DD) and UNIT
// a unit period's name (disclosure/unit_period.h; monthly when left out).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "disclosure/payment_series.h"

namespace quarlo::cli {

// A bound on the payments a stream may have (a weekly loan of 30 years has
// 1,560), so that a mistyped count cannot ask for memory without end.
inline constexpr std::int32_t kMostPayments = 10000;

struct PaymentsReading {
  std::optional<PaymentSeries> line;
  std::string mistake;  // when there is no line: what is wrong, for a usage message
};

// Every payment of the line lies in the calendar when it is read.
PaymentsReading ReadPaymentsOption(std::string_view text);

}  // namespace quarlo::cli
