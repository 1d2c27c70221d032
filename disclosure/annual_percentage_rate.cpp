#include "disclosure/annual_percentage_rate.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "disclosure/discounted_runs.h"
#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

// Halvings end once the rate per period moves less than kStepTolerance,
// which leaves an error of at most that step: 52 x 1e-10 a year for weekly
// periods, a two-millionth of a point. A Newton step ends them already
// when it is smaller than the solver's own bound: the error it leaves is
// about its square times half the payments' longest time in periods (f''
// over f' of the equation), so below 1e-7 a period leaves under 1e-10 a
// year even for weekly payments over the whole calendar, and below 1e-6
// a year under 2e-10 for the APRC of any stream.
constexpr long double kStepTolerance = 1e-10L;
constexpr long double kAprNewtonStep = 1e-7L;   // a unit period
constexpr long double kAprcNewtonStep = 1e-6L;  // a year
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
Solution SolveDecreasing(Eval eval, long double limit, long double start, long double newtonStep) {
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
    const bool newton = next > low && next < high;
    if (!newton) {
      if (!highTried) {
        eval(limit, value, slope);
        if (value > 0) return {AprFailure::AboveLimit, 0};
        highTried = true;
      }
      next = (low + high) / 2;
    }
    if (std::fabs(next - x) <= (newton ? newtonStep : kStepTolerance) || high - low <= kStepTolerance)
      return {AprFailure::None, next};
    x = next;
  }
  return {AprFailure::None, x};
}

// What every stream is checked for before it is solved; the total of the
// payments in `total`.
AprFailure CheckPayment(const PaymentStream& stream, const Payment& payment) {
  if (!(payment.amount > 0 && payment.amount <= DBL_MAX)) return AprFailure::PaymentNotAboveZero;
  if (payment.due < stream.advance) return AprFailure::PaymentBeforeAdvance;
  return AprFailure::None;
}

AprFailure CheckTotal(const PaymentStream& stream, long double total, bool afterAdvance) {
  if (!afterAdvance) return AprFailure::NoTerm;
  if (total < stream.amountFinanced) return AprFailure::BelowZero;
  return AprFailure::None;
}

AprFailure CheckStream(const PaymentStream& stream, long double& total) {
  if (stream.payments.empty()) return AprFailure::NoPayment;
  if (!(stream.amountFinanced > 0) || !std::isfinite(stream.amountFinanced)) return AprFailure::NoAmountFinanced;
  long double sum = 0;
  bool afterAdvance = false;
  for (const Payment& payment : stream.payments) {
    if (const AprFailure failure = CheckPayment(stream, payment); failure != AprFailure::None) return failure;
    afterAdvance = afterAdvance || payment.due > stream.advance;
    sum += payment.amount;
  }
  total = sum;
  return CheckTotal(stream, total, afterAdvance);
}

AprResult Annual(Solution solution, long double periodsPerYear) {
  if (solution.failure != AprFailure::None) return {solution.failure, 0};
  const long double rate = solution.rate * periodsPerYear;
  if (rate > kRateLimit) return {AprFailure::AboveLimit, 0};
  return {AprFailure::None, rate};
}

// x^n for n >= 0, by squares.
long double IntegerPower(long double x, int n) {
  long double result = 1;
  for (; n > 0; n >>= 1, x *= x)
    if (n & 1) result *= x;
  return result;
}

// The payments' mean time in whole periods and rests, weighted by amount.
long double MeanTime(const RunStream& stream) {
  long double weighted = 0;
  for (const PaymentRun& run : stream.runs) {
    const long double n = run.count;
    weighted += run.amount * (n * (run.first + stream.rests[static_cast<std::size_t>(run.rest)]) +
                              static_cast<long double>(run.step) * n * (n - 1) / 2);
  }
  return weighted / stream.total;
}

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

AprResult SolveAprOfRuns(const RunStream& stream, UnitPeriod unit, long double start) {
  if (stream.total == stream.amountFinanced) return {AprFailure::None, 0};
  const long double periodsPerYear = LookupUnitPeriod(unit).perYear;
  const long double amount = stream.amountFinanced;
  // f(i) = sum of P v^t / (1 + f i) - A with v = 1 / (1 + i), a run at a
  // time; f'(i) = - sum of P v^t / (1 + f i) (f / (1 + f i) + t v).
  DiscountPowers powers;
  std::vector<long double> simpleInverse(stream.rests.size());
  const auto eval = [&](long double i, long double& value, long double& slope) {
    powers.Start(i, stream.mostPeriods);
    for (std::size_t r = 0; r < stream.rests.size(); ++r) simpleInverse[r] = 1 / (1 + stream.rests[r] * i);
    long double sum = 0;
    long double derivative = 0;
    RunDiscounter runs(powers, i);
    for (const PaymentRun& run : stream.runs) {
      const RunSums sums = runs.Sum(run);
      const auto r = static_cast<std::size_t>(run.rest);
      const long double discounted = run.amount * simpleInverse[r];
      sum += discounted * sums.discounted;
      derivative -=
          discounted * (stream.rests[r] * simpleInverse[r] * sums.discounted + powers.v() * sums.timeWeighted);
    }
    value = sum - amount;
    slope = derivative;
  };
  long double guess = start >= 0 ? start / periodsPerYear : -1;
  // Simple interest over the payments' mean time: near enough to start.
  if (guess < 0) guess = (stream.total - amount) / (amount * std::max(MeanTime(stream), 1.0L));
  return Annual(SolveDecreasing(eval, kRateLimit / periodsPerYear, guess, kAprNewtonStep), periodsPerYear);
}

AprResult SolveAprcOfRuns(const RunStream& stream, long double start) {
  if (stream.total == stream.amountFinanced) return {AprFailure::None, 0};
  std::vector<long double> restDiscount(stream.rests.size());
  const long double amount = stream.amountFinanced;
  DiscountPowers powers;
  // f(X) = sum of P (1 + X)^-(n + r) - A;
  // f'(X) = - sum of P (1 + X)^-(n + r) (n + r) / (1 + X).
  const auto eval = [&](long double x, long double& value, long double& slope) {
    const long double logGrowth = std::log1p(x);
    if (stream.dayRests.empty()) {
      for (std::size_t k = 0; k < stream.rests.size(); ++k) restDiscount[k] = std::exp(-stream.rests[k] * logGrowth);
    } else {
      // A day's discount, over 365 and over 366, raised to each rest's days.
      const long double day365 = std::exp(-logGrowth / 365);
      const long double day366 = std::exp(-logGrowth / 366);
      for (std::size_t k = 0; k < stream.rests.size(); ++k) {
        const DayRest& rest = stream.dayRests[k];
        restDiscount[k] = IntegerPower(rest.yearDays == 366 ? day366 : day365, rest.days);
      }
    }
    powers.Start(x, stream.mostPeriods);
    long double sum = 0;
    long double derivative = 0;
    RunDiscounter runs(powers, x);
    for (const PaymentRun& run : stream.runs) {
      const RunSums sums = runs.Sum(run);
      const auto r = static_cast<std::size_t>(run.rest);
      const long double discounted = run.amount * restDiscount[r];
      sum += discounted * sums.discounted;
      derivative -= discounted * powers.v() * (stream.rests[r] * sums.discounted + sums.timeWeighted);
    }
    value = sum - amount;
    slope = derivative;
  };
  long double guess = start;
  if (guess < 0) guess = (stream.total - amount) / (amount * std::max(MeanTime(stream), 1.0L / 12));
  return Annual(SolveDecreasing(eval, kRateLimit, guess, kAprcNewtonStep), 1);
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
  // A thread keeps the memory of its runs from one stream to the next.
  thread_local AprRunsBuilder runs;
  runs.Start(stream.advance, unit);
  for (const Payment& payment : stream.payments) runs.Add(payment);
  return SolveAprOfRuns(runs.Stream(stream.amountFinanced, total), unit, start);
}

AprResult SolveAprc(const PaymentStream& stream, AprcYear year, long double start) {
  long double total = 0;
  if (const AprFailure failure = CheckStream(stream, total); failure != AprFailure::None) return {failure, 0};
  thread_local AprcRunsBuilder runs;
  runs.Start(stream.advance, year);
  for (const Payment& payment : stream.payments) runs.Add(payment);
  return SolveAprcOfRuns(runs.Stream(stream.amountFinanced, total), start);
}

StreamRates SolveRates(const PaymentStream& stream, UnitPeriod unit, long double start) {
  StreamRates rates;
  const long double perYear = LookupUnitPeriod(unit).perYear;
  const auto compounded = [&](const AprResult& apr) {
    return apr.solved() ? IntegerPower(1 + apr.rate / perYear, static_cast<int>(perYear)) - 1 : -1.0L;
  };
  if (stream.payments.size() <= 1) {
    rates.apr = SolveApr(stream, unit, start);
    rates.aprc = SolveAprc(stream, AprcYear::Days, compounded(rates.apr));
    return rates;
  }
  // The stream checked as it is timed: a stream that fails its check is
  // the failure, whatever was timed of it.
  if (!(stream.amountFinanced > 0) || !std::isfinite(stream.amountFinanced))
    return {{AprFailure::NoAmountFinanced, 0}, {AprFailure::NoAmountFinanced, 0}};
  thread_local AprRunsBuilder aprRuns;
  thread_local AprcRunsBuilder aprcRuns;
  aprRuns.Start(stream.advance, unit);
  // A month-based unit's steps are the APRC's too: found once.
  const bool shareSteps = LookupUnitPeriod(unit).months > 0;
  aprcRuns.Start(stream.advance, AprcYear::Days, !shareSteps);
  long double total = 0;
  bool afterAdvance = false;
  for (const Payment& payment : stream.payments) {
    if (const AprFailure failure = CheckPayment(stream, payment); failure != AprFailure::None)
      return {{failure, 0}, {failure, 0}};
    afterAdvance = afterAdvance || payment.due > stream.advance;
    total += payment.amount;
    if (aprRuns.Add(payment) && shareSteps)
      aprcRuns.AddHinted(payment, aprRuns.stepHint());
    else
      aprcRuns.Add(payment);
  }
  if (const AprFailure failure = CheckTotal(stream, total, afterAdvance); failure != AprFailure::None)
    return {{failure, 0}, {failure, 0}};
  rates.apr = SolveAprOfRuns(aprRuns.Stream(stream.amountFinanced, total), unit, start);
  rates.aprc = SolveAprcOfRuns(aprcRuns.Stream(stream.amountFinanced, total), compounded(rates.apr));
  return rates;
}

double RoundedPercent(long double rate) { return RoundToCents(rate * 100); }

std::string FormatRate(long double rate) { return FormatNumber(RoundedPercent(rate), "##0.00"); }

}  // namespace quarlo
