// Payment streams of any text, as `quarlo apr` reads them: the amount
// financed on the first line, the funded date on the second, a --payments
// line on each line after. A line that reads, written back in the reader's
// own form, reads back as the same line. A stream that solves gives a rate
// from 0 to 1000% within 1e-8 of the one that discounts the payments back
// to the amount financed (the discounting worked out again here, one
// payment at a time), the APR by the general equation and the APRC by its
// own, and the APR rounded to two decimals is within the tolerance of the
// APR itself; a stream that does not solve fails for a reason it has.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_options.h"
#include "cli/payments_option.h"
#include "disclosure/annual_percentage_rate.h"
#include "disclosure/apr_tolerance.h"
#include "loan/entry_date.h"
#include "property.h"
#include "schedule/number_picture.h"

namespace {

using namespace quarlo;

// Enough for every stream a loan makes, and quick enough to fuzz.
constexpr std::int64_t kMostFuzzedPayments = 2000;

// The line in the reader's own form, the amount in the fewest digits that
// read back as the same double.
std::string Written(const PaymentSeries& line) {
  char amount[32];
  const auto written = std::to_chars(amount, amount + sizeof amount, line.amount);
  return std::to_string(line.count) + "x" + std::string(amount, written.ptr) + "@" + FormatDate(line.firstDue) + "/" +
         std::string(LookupUnitPeriod(line.unit).name);
}

// A = sum of P / ((1 + f i)(1 + i)^t), each term on its own.
long double UsResidual(const PaymentStream& stream, UnitPeriod unit, long double rate) {
  long double perYear = LookupUnitPeriod(unit).perYear;
  if (stream.payments.size() == 1) {
    const Payment& p = stream.payments[0];
    const MonthsBack back = CountMonthsBack(stream.advance, p.due, p.nominalDay);
    if (back.months < 12) {
      perYear = back.reached == stream.advance ? 12.0L / back.months : 365.0L / (p.due - stream.advance);
      return p.amount / (1 + rate / perYear) - stream.amountFinanced;
    }
    unit = UnitPeriod::Annual;
    perYear = 1;
  }
  const long double i = rate / perYear;
  long double sum = 0;
  for (const Payment& p : stream.payments) {
    const UnitTime t = UnitTimeBetween(stream.advance, p.due, unit, p.nominalDay);
    sum += p.amount / ((1 + t.fraction() * i) * std::pow(1 + i, static_cast<long double>(t.wholePeriods)));
  }
  return sum - stream.amountFinanced;
}

// A = sum of P (1 + X)^-s, s in whole years back from each payment and
// the days left over 365, or 366 when one of them is a 29 February (found
// here day by day).
long double EuResidual(const PaymentStream& stream, long double x) {
  long double sum = 0;
  for (const Payment& p : stream.payments) {
    const int years = CountMonthsBack(stream.advance, p.due, p.nominalDay).months / 12;
    DayNumber reached = p.due;
    if (years > 0) {
      const DateParts to = PartsOf(p.due);
      const int year = to.year - years;
      reached =
          MakeDate(year, to.month, std::min(p.nominalDay > 0 ? p.nominalDay : to.day, DaysInMonth(year, to.month)));
    }
    bool leapDay = false;
    for (DayNumber day = stream.advance; day < reached && !leapDay; ++day)
      leapDay = MonthOf(day) == 2 && DayOf(day) == 29;
    const long double s = years + static_cast<long double>(reached - stream.advance) / (leapDay ? 366 : 365);
    sum += p.amount * std::pow(1 + x, -s);
  }
  return sum - stream.amountFinanced;
}

// The day-by-day search above is slow; longer streams skip it.
constexpr std::size_t kMostEuChecked = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> fields;
  while (!text.empty() && fields.size() < 64) {
    const std::size_t end = text.find('\n');
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  if (fields.size() < 3) return 0;
  const auto amount = cli::ReadNumberOption(fields[0]);
  const auto funded = ReadOptionDate(fields[1]);
  if (!amount || !funded) return 0;

  std::vector<PaymentSeries> lines;
  std::int64_t count = 0;
  for (std::size_t k = 2; k < fields.size(); ++k) {
    const cli::PaymentsReading reading = cli::ReadPaymentsOption(fields[k]);
    fuzz::Require(reading.line.has_value() != !reading.mistake.empty(), "a line or a mistake",
                  [&] { return fuzz::Shown(fields[k]); });
    if (!reading.line) return 0;
    const PaymentSeries& line = *reading.line;
    const cli::PaymentsReading again = cli::ReadPaymentsOption(Written(line));
    fuzz::Require(again.line && again.line->count == line.count && again.line->amount == line.amount &&
                      again.line->firstDue == line.firstDue && again.line->unit == line.unit,
                  "a line written back reads back the same",
                  [&] { return fuzz::Shown(fields[k]) + " " + Written(line); });
    count += line.count;
    if (count > kMostFuzzedPayments) return 0;
    lines.push_back(line);
  }

  std::vector<Payment> payments;
  ExpandSeries(lines, payments);
  const PaymentStream stream{*amount, *funded, payments};
  const UnitPeriod unit = TransactionUnitPeriod(*funded, lines);
  const TransactionKind kind = ClassifySeries(lines, unit);
  const auto where = [&] { return fuzz::Shown(std::string_view(reinterpret_cast<const char*>(data), size)); };

  long double total = 0;
  bool early = false;
  for (const Payment& p : payments) {
    total += p.amount;
    early = early || p.due < *funded;
  }
  for (const bool eu : {false, true}) {
    const AprResult r = eu ? SolveAprc(stream) : SolveApr(stream, unit);
    if (!r.solved()) {
      fuzz::Require(!AprFailureText(r.failure).empty(), "a failure in words", where);
      fuzz::Require((r.failure == AprFailure::PaymentBeforeAdvance) == (early && *amount > 0),
                    "a payment before the funding, exactly when there is one", where);
      if (r.failure == AprFailure::BelowZero) fuzz::Require(total < *amount, "below 0 only when less is paid", where);
      continue;
    }
    fuzz::Require(r.rate >= 0 && r.rate <= kRateLimit, "a rate from 0 to 1000%", where);
    fuzz::Require(!early && total >= *amount, "a rate only for payments after the funding that cover it", where);
    // The payments discounted fall as the rate rises: the root lies within
    // the promised 1e-8 of the rate when the residual changes its sign
    // there (a hair of rounding allowed).
    if (!eu || payments.size() <= kMostEuChecked) {
      const auto residual = [&](long double rate) {
        return eu ? EuResidual(stream, rate) : UsResidual(stream, unit, rate);
      };
      const long double slack = 1e-12L * std::max<long double>(total, 1);
      const long double below = residual(std::max(r.rate - 1e-8L, 0.0L));
      const long double above = residual(r.rate + 1e-8L);
      fuzz::Require(below >= -slack && above <= slack, "the rate is the root to within 1e-8", [&] {
        return where() + " residuals " + std::to_string(static_cast<double>(below)) + " " +
               std::to_string(static_cast<double>(above));
      });
    }
    if (eu) continue;
    for (const TransactionKind k : {kind, TransactionKind::Regular, TransactionKind::Irregular})
      fuzz::Require(WithinTolerance(RoundedPercent(r.rate), r.rate, k), "its own rounded APR is within tolerance",
                    where);
    fuzz::Require(FormatRate(r.rate) == FormatNumber(RoundedPercent(r.rate), "##0.00"), "shown as rounded", where);
  }
  return 0;
}
