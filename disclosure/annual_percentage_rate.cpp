#include "disclosure/annual_percentage_rate.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

// Steps end once the rate per period moves less than this. A Newton step
// that small leaves an error of about its square; a halving, at most the
// step itself: 52 x 1e-10 a year for weekly periods, a two-millionth of a
// point.
constexpr long double kStepTolerance = 1e-10L;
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
  const DayNumber advance = stream.advance;
  long double sum = 0;
  bool afterAdvance = false;
  for (const Payment& payment : stream.payments) {
    if (!(payment.amount > 0 && payment.amount <= DBL_MAX)) return AprFailure::PaymentNotAboveZero;
    if (payment.due < advance) return AprFailure::PaymentBeforeAdvance;
    afterAdvance = afterAdvance || payment.due > advance;
    sum += payment.amount;
  }
  total = sum;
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
  std::int32_t restNumerator;
  std::int32_t restDenominator;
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
  const UnitClock clock(stream.advance, unit);
  for (const Payment& payment : stream.payments) {
    const UnitTime time = clock.TimeTo(payment.due, payment.nominalDay);
    terms.push_back({time.wholePeriods, time.restNumerator, time.restDenominator, payment.amount});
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
    // Most payments of a stream share the fraction of the first period.
    std::int32_t numerator = 0;
    std::int32_t denominator = 1;
    long double fraction = 0;
    long double simpleInverse = 1;
    for (const UnitTerm& term : terms) {
      if (term.wholePeriods == at + 1) {
        power *= v;
      } else if (term.wholePeriods != at) {
        power = std::pow(v, static_cast<long double>(term.wholePeriods));
      }
      at = term.wholePeriods;
      if (term.restNumerator != numerator || term.restDenominator != denominator) {
        numerator = term.restNumerator;
        denominator = term.restDenominator;
        fraction = static_cast<long double>(numerator) / denominator;
        simpleInverse = 1 / (1 + fraction * i);
      }
      const long double discounted = term.amount * power * simpleInverse;
      sum += discounted;
      derivative -= discounted * (term.wholePeriods * v + fraction * simpleInverse);
    }
    value = sum - amount;
    slope = derivative;
  };
  long double guess = start >= 0 ? start / periodsPerYear : -1;
  if (guess < 0) {
    // Simple interest over the payments' mean time: near enough to start.
    long double weighted = 0;
    for (const UnitTerm& term : terms)
      weighted +=
          term.amount * (term.wholePeriods + static_cast<long double>(term.restNumerator) / term.restDenominator);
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
  const UnitClock clock(stream.advance, UnitPeriod::Annual);
  // The days left over whole years lie within a year of the advance: the
  // 29 Februaries they may hold are those of its year and the next.
  // (None is a day before every day of the calendar: day numbers before
  // 1900 are below 0.)
  std::array<DayNumber, 2> leapDays{INT32_MIN, INT32_MIN};
  const int advanceYear = YearOf(stream.advance);
  for (int k = 0; k < 2; ++k)
    if (IsLeapYear(advanceYear + k) && advanceYear + k <= kLastCalendarYear)
      leapDays[static_cast<std::size_t>(k)] = MakeDate(advanceYear + k, 2, 29);
  for (const Payment& payment : stream.payments) {
    std::int32_t wholeYears = 0;
    int key = 0;
    int months = 0;
    std::int32_t days = 0;
    bool leapDay = false;
    if (year == AprcYear::EqualMonths) {
      const MonthsBack back = clock.MonthsBackFrom(payment.due, payment.nominalDay);
      wholeYears = back.months / 12;
      months = back.months % 12;
      days = back.reached - stream.advance;
      key = months * 32 + days;
    } else {
      const UnitClock::YearsBack back = clock.YearsBackFrom(payment.due, payment.nominalDay);
      wholeYears = back.years;
      days = back.reached - stream.advance;
      for (const DayNumber leap : leapDays) leapDay = leapDay || (leap >= stream.advance && leap < back.reached);
      key = days * 2 + (leapDay ? 1 : 0);
    }
    std::int16_t& index = restOfKey.at(static_cast<std::size_t>(key));
    if (index < 0) {
      index = static_cast<std::int16_t>(rests.size());
      rests.push_back(year == AprcYear::EqualMonths
                          ? static_cast<long double>(months) / 12 + static_cast<long double>(days) / 365
                          : static_cast<long double>(days) / (leapDay ? 366 : 365));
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
