// A payment stream gathered into the runs the rate solvers sum
// (discounted_runs.h): each payment's time from the advance, in whole
// periods and a rest, given to the open run of its rest.
//
// A payment that comes one period after the one before it, on the day both
// aim at (as every payment of a month-based schedule does), is timed by
// arithmetic from that one: a period more, the same rest. Any other is
// counted from its date (unit_period.h). Both give the same runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disclosure/discounted_runs.h"
#include "disclosure/payment_series.h"
#include "disclosure/unit_period.h"
#include "loan/calendar.h"

namespace quarlo {

// The EU's year: 365 days (366 for days that hold a 29 February), or 12
// equal months and the rest in days over 365.
enum class AprcYear : std::int8_t { Days, EqualMonths };

// A rest of the EU's year in days: `days` over `yearDays` (365 or 366).
struct DayRest {
  std::int16_t days = 0;
  std::int16_t yearDays = 365;
};

struct RunStream {
  double amountFinanced = 0;
  long double total = 0;  // the payments added up
  std::span<const PaymentRun> runs;
  std::span<const long double> rests;  // by a run's rest: a fraction of a unit period, or of a year
  std::int32_t mostPeriods = 0;
  // The APRC's rests in days, by a run's rest as well (none for the year
  // of equal months): discounted by powers of a day's discount.
  std::span<const DayRest> dayRests{};
};

// Whether a payment is the one a period after the last, found by the
// lengths of the months between.
class MonthStepper {
 public:
  // After a payment counted from its date: the next is expected `months`
  // on, on `aim` (a shorter month's last day); none when months is 0.
  void Arm(DayNumber due, const DateParts& parts, int nominalDay, int aim, int months);
  void Disarm() { months_ = 0; }
  // True when `due` is the payment expected; the one after it is expected next.
  bool Next(DayNumber due, int nominalDay) {
    if (months_ == 0 || due != expected_ || nominalDay != nominalDay_) return false;
    parts_ = expectedParts_;
    Expect();
    return true;
  }
  const DateParts& parts() const { return parts_; }  // of the last payment taken
  int months() const { return months_; }

 private:
  DateParts parts_{};
  DayNumber expected_ = 0;
  DateParts expectedParts_{};
  int nominalDay_ = 0;
  int aim_ = 0;
  int months_ = 0;
  void Expect();
};

// The US APR's runs: whole unit periods, the rest a fraction of one.
// A payment known to come `months` after the one before it, on the day
// both aim at, and its date taken apart.
struct StepHint {
  DateParts parts;
  int months = 0;
};

class AprRunsBuilder {
 public:
  AprRunsBuilder() { restOfKey_.fill(-1); }
  void Start(DayNumber advance, UnitPeriod unit);
  // True when the payment came a unit period after the one before it, on
  // the day both aim at (stepHint() then says so for another builder).
  bool Add(const Payment& payment) {
    if (!stepper_.Next(payment.due, payment.nominalDay)) return AddCounted(payment);
    ++last_.wholePeriods;
    runs_.Add(payment.amount, last_.wholePeriods, lastRest_);
    return true;
  }
  StepHint stepHint() const { return {stepper_.parts(), LookupUnitPeriod(unit_).months}; }
  RunStream Stream(double amountFinanced, long double total) const;

 private:
  bool AddCounted(const Payment& payment);

  std::optional<UnitClock> clock_;
  UnitPeriod unit_ = UnitPeriod::Monthly;
  MonthStepper stepper_;
  UnitTime last_{};
  std::int16_t lastRest_ = 0;
  RunBuilder runs_;
  std::vector<long double> rests_;
  // A unit's rests share one denominator but the year's (12 months or 365
  // days): a rest is known by its numerator and which of the two it is.
  std::array<std::int16_t, 2 * 367> restOfKey_{};
  std::vector<std::int16_t> keysUsed_;
};

// The EU APRC's runs: whole years, the rest days over 365 or 366, or whole
// months over 12 and days over 365.
class AprcRunsBuilder {
 public:
  AprcRunsBuilder() { restOfKey_.fill(-1); }
  // `ownSteps` false: the caller says which payments step (Add's hint),
  // as the APR's builder finds them, and every other payment is counted.
  void Start(DayNumber advance, AprcYear year, bool ownSteps = true);
  void Add(const Payment& payment, const StepHint* hint = nullptr);
  // Add with a hint, inline where the payment's rest is one known already
  // (a year or more out on the days basis, as most of a loan's are).
  void AddHinted(const Payment& payment, const StepHint& hint) {
    if (lastMonths_ >= 1 && year_ == AprcYear::Days && restAim_ == lastAim_) {
      const std::int32_t months = lastMonths_ + hint.months;
      const std::int16_t rest = restOfMonth_[static_cast<std::size_t>(hint.parts.month)];
      if (months >= 12 && rest >= 0) {
        lastMonths_ = months;
        runs_.Add(payment.amount, months / 12, rest);
        return;
      }
    }
    Add(payment, &hint);
  }
  RunStream Stream(double amountFinanced, long double total) const;

 private:
  std::int16_t RestOf(int months, std::int32_t days, DayNumber reached);
  void AddStepped(const Payment& payment, const DateParts& to, int months);

  std::optional<UnitClock> clock_;
  DayNumber advance_ = 0;
  AprcYear year_ = AprcYear::Days;
  MonthStepper stepper_;
  bool ownSteps_ = true;
  bool stepped_ = false;         // a payment came before
  std::int32_t lastMonths_ = 0;  // whole months back from the last payment
  DayNumber lastReached_ = 0;    // and the day they reach
  int lastAim_ = 0;              // the day it aims at
  DayNumber leapDay_ = 0;        // the first 29 February from the advance on
  // The rest of a payment stepped to a month, a year or more out: the
  // day its years back reach is that month's within a year of the
  // advance, on the day aimed at (restAim_), whatever its year.
  std::array<std::int16_t, 13> restOfMonth_{};
  int restAim_ = 0;
  RunBuilder runs_;
  std::vector<long double> rests_;
  std::vector<DayRest> dayRests_;
  std::array<std::int16_t, 1024> restOfKey_{};
  std::vector<std::int16_t> keysUsed_;  // of restOfKey_, to clear for the next stream
};

}  // namespace quarlo
