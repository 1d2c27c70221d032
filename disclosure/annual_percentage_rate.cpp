#include "disclosure/annual_percentage_rate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

// Steps end once the rate per period moves less than this; an annual rate
// is then good to far better than 1e-12 for every unit period.
constexpr long double kStepTolerance = 1e-15L;
constexpr int kMostSteps = 200;

struct Solution {
  AprFailure failure = AprFailure::None;
  long double rate = 0;  // per period of the equation
};

// The root of f, strictly decreasing and convex on [0, limit] with
// f(0) > 0: Newton's steps from `start`, each kept inside the bracket the
// steps so far have found (a step outside it is halved instead). `eval`
// gives f(x) and f'(x). The limit is tried only when a step would pass it.
template <typename Eval>
Solution SolveDecreasing(Eval eval, long double limit, long double start) {
  long double low = 0;
  long double high = limit;
  bool highTried = false;
  long double x = start > 0 && start < limit ? start : limit / 2;
  for (int step = 0; step < kMostSteps; ++step) {
    long double value = 0;
    long double slope = 0;
    eval(x, value, slope);
    if (value == 0) return {AprFailure::None, x};
    if (value > 0) {
      low = x;
    } else {
      high = x;
      highTried = true;
    }
    long double next = x - value / slope;
    if (!(next > low && next < high)) {
      if (!highTried) {
        eval(limit, value, slope);
        if (value > 0) return {AprFailure::AboveLimit, 0};
        highTried = true;
      }
      next = (low + high) / 2;
    }
    if (std::fabs(next - x) <= kStepTolerance || high - low <= kStepTolerance) return {AprFailure::None, next};
    x = next;
  }
  return {AprFailure::None, x};
}

// What every stream is checked for before it is solved; the total of the
// payments in `total`.
AprFailure CheckStream(const PaymentStream& stream, long double& total) {
  if (stream.payments.empty()) return AprFailure::NoPayment;
  if (!(stream.amountFinanced > 0) || !std::isfinite(stream.amountFinanced)) return AprFailure::NoAmountFinanced;
  total = 0;
  bool afterAdvance = false;
  for (const Payment& payment : stream.payments) {
    if (!(payment.amount > 0) || !std::isfinite(payment.amount)) return AprFailure::PaymentNotAboveZero;
    if (payment.due < stream.advance) return AprFailure::PaymentBeforeAdvance;
    afterAdvance = afterAdvance || payment.due > stream.advance;
    total += payment.amount;
  }
  if (!afterAdvance) return AprFailure::NoTerm;
  if (total < stream.amountFinanced) return AprFailure::BelowZero;
  return AprFailure::None;
}

AprResult Annual(Solution solution, long double periodsPerYear) {
  if (solution.failure != AprFailure::None) return {solution.failure, 0};
  const long double rate = solution.rate * periodsPerYear;
  if (rate > kRateLimit) return {AprFailure::AboveLimit, 0};
  return {AprFailure::None, rate};
}

// The general equation's times of one payment, and the payment.
struct UnitTerm {
  std::int32_t wholePeriods;
  long double fraction;
  long double amount;
};

// A single payment within a year: one period as long as the term.
AprResult SinglePaymentWithinAYear(const PaymentStream& stream, const Payment& payment, const MonthsBack& back) {
  const long double periodsPerYear = back.reached == stream.advance
                                         ? 12.0L / back.months
                                         : 365.0L / static_cast<long double>(payment.due - stream.advance);
  const long double perPeriod = static_cast<long double>(payment.amount) / stream.amountFinanced - 1;
  return Annual({AprFailure::None, perPeriod}, periodsPerYear);
}

}  // namespace

std::string_view AprFailureText(AprFailure failure) {
  switch (failure) {
    case AprFailure::None:
      break;
    case AprFailure::NoPayment:
      return "no payment is given";
    case AprFailure::NoAmountFinanced:
      return "the amount financed must be more than 0.00";
    case AprFailure::PaymentNotAboveZero:
      return "a payment must be more than 0.00";
    case AprFailure::PaymentBeforeAdvance:
      return "a payment falls before the funded date";
    case AprFailure::NoTerm:
      return "every payment falls on the funded date: there is no term to find a rate over";
    case AprFailure::BelowZero:
      return "the payments come to less than the amount financed: there is no annual percentage rate";
    case AprFailure::AboveLimit:
      return "the annual percentage rate exceeds 1000%";
  }
  return "";
}

AprResult SolveApr(const PaymentStream& stream, UnitPeriod unit, long double start) {
  long double total = 0;
  if (const AprFailure failure = CheckStream(stream, total); failure != AprFailure::None) return {failure, 0};
  if (stream.payments.size() == 1) {
    const Payment& payment = stream.payments[0];
    const MonthsBack back = CountMonthsBack(stream.advance, payment.due, payment.nominalDay);
    if (back.months < 12) return SinglePaymentWithinAYear(stream, payment, back);
    unit = UnitPeriod::Annual;
  }
  const long double periodsPerYear = LookupUnitPeriod(unit).perYear;
  if (total == stream.amountFinanced) return {AprFailure::None, 0};

  std::vector<UnitTerm> terms;
  terms.reserve(stream.payments.size());
  for (const Payment& payment : stream.payments) {
    const UnitTime time = UnitTimeBetween(stream.advance, payment.due, unit, payment.nominalDay);
    terms.push_back({time.wholePeriods, time.fraction, payment.amount});
  }
  const long double amount = stream.amountFinanced;
  // f(i) = sum of P v^t / (1 + f i) - A with v = 1 / (1 + i); the powers of
  // v are carried from one payment to the next, as t mostly grows by one.
  const auto eval = [&](long double i, long double& value, long double& slope) {
    const long double v = 1 / (1 + i);
    long double power = 1;
    std::int32_t at = 0;
    long double sum = 0;
    long double derivative = 0;
    for (const UnitTerm& term : terms) {
      if (term.wholePeriods == at + 1) {
        power *= v;
      } else if (term.wholePeriods != at) {
        power = std::pow(v, static_cast<long double>(term.wholePeriods));
      }
      at = term.wholePeriods;
      const long double simple = 1 + term.fraction * i;
      const long double discounted = term.amount * power / simple;
      sum += discounted;
      derivative -= discounted * (term.wholePeriods * v + term.fraction / simple);
    }
    value = sum - amount;
    slope = derivative;
  };
  long double guess = start >= 0 ? start / periodsPerYear : -1;
  if (guess < 0) {
    // Simple interest over the payments' mean time: near enough to start.
    long double weighted = 0;
    for (const UnitTerm& term : terms) weighted += term.amount * (term.wholePeriods + term.fraction);
    guess = (total - amount) / (amount * std::max(weighted / total, 1.0L));
  }
  return Annual(SolveDecreasing(eval, kRateLimit / periodsPerYear, guess), periodsPerYear);
}

AprResult SolveAprc(const PaymentStream& stream, AprcYear year, long double start) {
  long double total = 0;
  if (const AprFailure failure = CheckStream(stream, total); failure != AprFailure::None) return {failure, 0};
  if (total == stream.amountFinanced) return {AprFailure::None, 0};

  // s = n whole years + a rest r, the rests few and shared by many payments
  // (a monthly loan has about a dozen): each distinct rest's discount is
  // worked out once a step.
  struct YearTerm {
    std::int32_t wholeYears;
    std::int16_t rest;  // index into rests
    long double amount;
  };
  std::vector<YearTerm> terms;
  terms.reserve(stream.payments.size());
  std::vector<long double> rests;
  std::array<std::int16_t, 1024> restOfKey;
  restOfKey.fill(-1);
  for (const Payment& payment : stream.payments) {
    const MonthsBack back = CountMonthsBack(stream.advance, payment.due, payment.nominalDay);
    const std::int32_t wholeYears = back.months / 12;
    int key = 0;
    long double rest = 0;
    if (year == AprcYear::EqualMonths) {
      const std::int32_t days = back.reached - stream.advance;
      key = (back.months % 12) * 32 + days;
      rest = static_cast<long double>(back.months % 12) / 12 + static_cast<long double>(days) / 365;
    } else {
      // Whole years back from the payment, on its day or the month's last.
      const DateParts to = PartsOf(payment.due);
      const int reachedYear = to.year - wholeYears;
      const int day = payment.nominalDay > 0 ? payment.nominalDay : to.day;
      const DayNumber reached =
          wholeYears == 0 ? payment.due
                          : MakeDate(reachedYear, to.month, std::min(day, DaysInMonth(reachedYear, to.month)));
      const std::int32_t days = reached - stream.advance;
      // A 29 February among the days counted makes their year 366 days.
      bool leapDay = false;
      for (const int y : {YearOf(stream.advance), YearOf(reached)}) {
        if (!IsLeapYear(y)) continue;
        const DayNumber leap = MakeDate(y, 2, 29);
        leapDay = leapDay || (leap >= stream.advance && leap < reached);
      }
      key = days * 2 + (leapDay ? 1 : 0);
      rest = static_cast<long double>(days) / (leapDay ? 366 : 365);
    }
    std::int16_t& index = restOfKey.at(static_cast<std::size_t>(key));
    if (index < 0) {
      index = static_cast<std::int16_t>(rests.size());
      rests.push_back(rest);
    }
    terms.push_back({wholeYears, index, payment.amount});
  }
  std::vector<long double> restDiscount(rests.size());
  const long double amount = stream.amountFinanced;
  // f(X) = sum of P (1 + X)^-s - A.
  const auto eval = [&](long double x, long double& value, long double& slope) {
    const long double logGrowth = std::log1p(x);
    for (std::size_t k = 0; k < rests.size(); ++k) restDiscount[k] = std::exp(-rests[k] * logGrowth);
    const long double v = 1 / (1 + x);
    long double power = 1;
    std::int32_t at = 0;
    long double sum = 0;
    long double derivative = 0;
    for (const YearTerm& term : terms) {
      if (term.wholeYears == at + 1) {
        power *= v;
      } else if (term.wholeYears != at) {
        power = std::pow(v, static_cast<long double>(term.wholeYears));
      }
      at = term.wholeYears;
      const long double discounted = term.amount * power * restDiscount[static_cast<std::size_t>(term.rest)];
      sum += discounted;
      derivative -= discounted * (term.wholeYears + rests[static_cast<std::size_t>(term.rest)]) * v;
    }
    value = sum - amount;
    slope = derivative;
  };
  long double guess = start;
  if (guess < 0) {
    long double weighted = 0;
    for (const YearTerm& term : terms)
      weighted += term.amount * (term.wholeYears + rests[static_cast<std::size_t>(term.rest)]);
    guess = (total - amount) / (amount * std::max(weighted / total, 1.0L / 12));
  }
  return Annual(SolveDecreasing(eval, kRateLimit, guess), 1);
}

double RoundedPercent(long double rate) { return RoundToCents(rate * 100); }

std::string FormatRate(long double rate) { return FormatNumber(RoundedPercent(rate), "##0.00"); }

}  // namespace quarlo
