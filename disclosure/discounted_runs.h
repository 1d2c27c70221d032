// Payments grouped for the rate solvers. A run is payments of one amount
// whose times step by whole periods (t, t + s, t + 2s ...) over one rest of
// a period (the fraction a month's odd days make, the part of a year): a
// loan's level payments are one run, or a dozen for the years of the APRC.
// Discounted at a rate, a run is a geometric series, summed in closed form,
// so the equation of a level loan costs a few terms however long the loan.
#pragma once

#include <cstdint>
#include <vector>

namespace quarlo {

struct PaymentRun {
  double amount = 0;
  std::int32_t first = 0;  // whole periods to the first payment
  std::int32_t step = 0;   // and from one payment to the next (0: a run of one)
  std::int32_t count = 1;
  std::int32_t rest = 0;  // which rest the run's payments share: the solver's index
};

// Takes the payments one by one and gathers them into runs: a payment
// joins the open run of its rest when it has its amount and comes the
// run's step after its last payment (the second payment of a run sets the
// step); otherwise it opens a run of its own. Rests are small indices.
class RunBuilder {
 public:
  // Inline: it takes every payment of every loan.
  void Add(double amount, std::int32_t wholePeriods, std::int32_t rest) {
    if (wholePeriods > mostPeriods) mostPeriods = wholePeriods;
    if (rest >= static_cast<std::int32_t>(open_.size())) Widen(rest);
    std::int32_t& open = open_[static_cast<std::size_t>(rest)];
    if (open >= 0) {
      PaymentRun& run = runs[static_cast<std::size_t>(open)];
      const std::int64_t after = wholePeriods - (run.first + std::int64_t{run.step} * (run.count - 1));
      if (run.amount == amount && after > 0 && (run.count == 1 || after == run.step)) {
        run.step = static_cast<std::int32_t>(after);
        ++run.count;
        return;
      }
    }
    Open(open, amount, wholePeriods, rest);
  }
  void Clear();

  std::vector<PaymentRun> runs;
  std::int32_t mostPeriods = 0;  // the longest time of any payment

 private:
  void Widen(std::int32_t rest);
  void Open(std::int32_t& open, double amount, std::int32_t wholePeriods, std::int32_t rest);

  std::vector<std::int32_t> open_;  // by rest: the run taking its next payment, or -1
};

// The powers of v = 1 / (1 + i) a discounting needs, from its squares.
class DiscountPowers {
 public:
  // For times up to `mostPeriods`.
  void Start(long double i, std::int32_t mostPeriods);
  long double v() const { return v_; }
  long double Of(std::int64_t k) const;  // k >= 0

 private:
  long double v_ = 1;
  mutable std::vector<long double> squares_;  // v^(2^n), n from 0, grown as asked
};

// The run discounted: the sum of v^k and of k v^k over its payments' times
// k (the amount and the rest left to the solver).
struct RunSums {
  long double discounted = 0;
  long double timeWeighted = 0;
};

// The runs of a stream in turn, v^first of each found from the run before
// when it starts a period or two after that one's start, as most do.
class RunDiscounter {
 public:
  RunDiscounter(const DiscountPowers& powers, long double i) : powers_(powers), i_(i) {}
  // Inline for a run of one, as each payment of a loan whose payments all
  // differ is.
  RunSums Sum(const PaymentRun& run) {
    if (run.count != 1 || run.first < at_ || run.first > at_ + 1) return SumRun(run);
    if (run.first != at_) atPower_ *= powers_.v();
    at_ = run.first;
    return {atPower_, static_cast<long double>(run.first) * atPower_};
  }

 private:
  RunSums SumRun(const PaymentRun& run);

  const DiscountPowers& powers_;
  long double i_;
  std::int64_t at_ = 0;
  long double atPower_ = 1;
};

}  // namespace quarlo
