#include "disclosure/discounted_runs.h"

namespace quarlo {
namespace {

// Below this the series is summed term by term: its closed form would
// divide what the rounding has left of 1 - v^n by what it has left of
// 1 - v. So are runs this short, and runs of payments far apart.
constexpr long double kClosedFormFrom = 1e-7L;
constexpr std::int32_t kShortRun = 4;
constexpr std::int32_t kLongestStep = 64;

}  // namespace

void RunBuilder::Widen(std::int32_t rest) { open_.resize(static_cast<std::size_t>(rest) + 1, -1); }

void RunBuilder::Open(std::int32_t& open, double amount, std::int32_t wholePeriods, std::int32_t rest) {
  open = static_cast<std::int32_t>(runs.size());
  runs.push_back({amount, wholePeriods, 0, 1, rest});
}

void RunBuilder::Clear() {
  runs.clear();
  open_.clear();
  mostPeriods = 0;
}

void DiscountPowers::Start(long double i, std::int32_t mostPeriods) {
  v_ = 1 / (1 + i);
  squares_.clear();
  squares_.push_back(v_);
  // One square more than the longest time: a run's v^(s n) lies beyond its
  // last payment.
  for (std::int64_t power = 2; power <= 2 * std::int64_t{mostPeriods}; power *= 2)
    squares_.push_back(squares_.back() * squares_.back());
}

long double DiscountPowers::Of(std::int64_t k) const {
  long double result = 1;
  for (std::size_t bit = 0; k > 0; ++bit, k >>= 1) {
    if (bit == squares_.size()) squares_.push_back(squares_.back() * squares_.back());
    if (k & 1) result *= squares_[bit];
  }
  return result;
}

RunSums RunDiscounter::SumRun(const PaymentRun& run) {
  const long double v = powers_.v();
  if (run.first == at_ + 1) {
    atPower_ *= v;
  } else if (run.first == at_ + 2) {
    atPower_ *= v * v;
  } else if (run.first != at_) {
    atPower_ = powers_.Of(run.first);
  }
  at_ = run.first;
  const long double first = atPower_;
  RunSums sums;
  if (run.count == 1) {
    sums.discounted = first;
    sums.timeWeighted = static_cast<long double>(run.first) * first;
    return sums;
  }
  if (run.count < kShortRun || i_ < kClosedFormFrom || run.step > kLongestStep) {
    const long double w = powers_.Of(run.step);
    long double power = first;
    for (std::int32_t j = 0; j < run.count; ++j, power *= w) {
      sums.discounted += power;
      sums.timeWeighted += static_cast<long double>(run.first + std::int64_t{run.step} * j) * power;
    }
    return sums;
  }
  // With w = v^s: G = sum of w^j = (1 - w^n) / (1 - w) and
  // H = sum of j w^j = (w - n w^n + (n - 1) w^(n+1)) / (1 - w)^2, j < n;
  // the run is v^t G, its times weighted t v^t G + s v^t H. 1 - w is
  // i v (1 + v + ... + v^(s-1)), free of the cancellation of 1 - w.
  const long double w = run.step == 1 ? v : powers_.Of(run.step);
  long double belowStep = 1;
  for (std::int32_t k = 1; k < run.step; ++k) belowStep += powers_.Of(k);
  const long double oneLessW = i_ * v * belowStep;
  const long double n = run.count;
  const long double wn = powers_.Of(std::int64_t{run.step} * run.count);
  const long double g = (1 - wn) / oneLessW;
  const long double h = (w - n * wn + (n - 1) * wn * w) / (oneLessW * oneLessW);
  sums.discounted = first * g;
  sums.timeWeighted = first * (static_cast<long double>(run.first) * g + static_cast<long double>(run.step) * h);
  return sums;
}

}  // namespace quarlo
