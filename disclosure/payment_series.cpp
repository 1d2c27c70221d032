#include "disclosure/payment_series.h"

#include <array>
#include <cmath>
#include <optional>

namespace quarlo {
namespace {

constexpr std::size_t kUnitCount = 9;

// A unit period's length in days on average over the years, to find the
// one nearest a stream's average period.
long double AverageDays(UnitPeriod unit) { return 365.25L / LookupUnitPeriod(unit).perYear; }

DayNumber LastDue(const PaymentSeries& line) { return NthDueDate(line.firstDue, line.unit, line.count - 1); }

// True when `next` starts one period of `unit` after the last payment of
// `line`, walked on `line`'s own days. A line that ends in the calendar's
// last period has no period after it, and nothing follows on.
bool FollowsOn(const PaymentSeries& line, const PaymentSeries& next, UnitPeriod unit) {
  try {
    return NthDueDate(line.firstDue, unit, line.count) == next.firstDue;
  } catch (const CalendarError&) {
    return false;
  }
}

}  // namespace

void ExpandSeries(std::span<const PaymentSeries> lines, std::vector<Payment>& out) {
  for (const PaymentSeries& line : lines)
    for (std::int32_t k = 0; k < line.count; ++k) {
      const DayNumber due = NthDueDate(line.firstDue, line.unit, k);
      out.push_back({due, line.amount, NominalDayOf(line.firstDue, line.unit, due)});
    }
}

UnitPeriod TransactionUnitPeriod(DayNumber advance, std::span<const PaymentSeries> lines) {
  std::array<std::int64_t, kUnitCount> periods{};
  std::int64_t payments = 0;
  DayNumber lastDue = advance;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const PaymentSeries& line = lines[k];
    if (line.count <= 0) continue;
    payments += line.count;
    periods[static_cast<std::size_t>(line.unit)] += line.count - 1;
    if (k > 0 && lines[k - 1].count > 0 && FollowsOn(lines[k - 1], line, lines[k - 1].unit))
      ++periods[static_cast<std::size_t>(lines[k - 1].unit)];
    lastDue = std::max(lastDue, LastDue(line));
  }
  std::size_t best = 0;
  for (std::size_t u = 1; u < kUnitCount; ++u)
    if (periods[u] > periods[best]) best = u;
  if (periods[best] > 0) return static_cast<UnitPeriod>(best);
  // No period occurs twice: the average, to the nearest unit (the shorter
  // of two equally near).
  const long double average = payments > 0 ? static_cast<long double>(lastDue - advance) / payments : 30;
  best = 0;
  for (std::size_t u = 1; u < kUnitCount; ++u)
    if (std::fabs(AverageDays(static_cast<UnitPeriod>(u)) - average) <
        std::fabs(AverageDays(static_cast<UnitPeriod>(best)) - average))
      best = u;
  return static_cast<UnitPeriod>(best);
}

TransactionKind ClassifyPayments(std::span<const Payment> payments) {
  if (payments.size() <= 3) return TransactionKind::Regular;
  const double regular = payments[1].amount;
  for (std::size_t k = 2; k + 1 < payments.size(); ++k)
    if (payments[k].amount != regular) return TransactionKind::Irregular;
  return TransactionKind::Regular;
}

TransactionKind ClassifySeries(std::span<const PaymentSeries> lines, UnitPeriod unit) {
  std::optional<double> regular;  // the amount of every payment but the first and the last
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const PaymentSeries& line = lines[k];
    if (line.count > 1 && line.unit != unit) return TransactionKind::Irregular;
    if (k > 0 && !FollowsOn(lines[k - 1], line, unit)) return TransactionKind::Irregular;
    const std::int64_t middle = std::int64_t{line.count} - (k == 0 ? 1 : 0) - (k + 1 == lines.size() ? 1 : 0);
    if (middle <= 0) continue;
    if (regular && *regular != line.amount) return TransactionKind::Irregular;
    regular = line.amount;
  }
  return TransactionKind::Regular;
}

}  // namespace quarlo
