#include "disclosure/stream_runs.h"

#include <algorithm>

namespace quarlo {

void MonthStepper::Arm(DayNumber due, const DateParts& parts, int nominalDay, int aim, int months) {
  parts_ = parts;
  expected_ = due;
  nominalDay_ = nominalDay;
  aim_ = aim;
  months_ = months;
  if (months_ > 0) Expect();
}

void MonthStepper::Expect() {
  // From the last payment's date: the rest of its month, the months
  // between, and the aimed day of the month `months_` on.
  int year = parts_.year;
  int month = parts_.month;
  DayNumber due = expected_ - parts_.day;
  for (int k = 0; k < months_; ++k) {
    due += MonthDays(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  const int day = std::min(aim_, MonthDays(year, month));
  // A payment that aims at its own day must fall on it; the calendar's end
  // ends the stepping.
  if (year > kLastCalendarYear || (nominalDay_ == 0 && day != aim_)) {
    months_ = 0;
    return;
  }
  expected_ = due + day;
  expectedParts_ = {year, month, day};
}

void AprRunsBuilder::Start(DayNumber advance, UnitPeriod unit) {
  clock_.emplace(advance, unit);
  unit_ = unit;
  stepper_.Disarm();
  runs_.Clear();
  rests_.clear();
  for (const std::int16_t key : keysUsed_) restOfKey_[static_cast<std::size_t>(key)] = -1;
  keysUsed_.clear();
}

bool AprRunsBuilder::AddCounted(const Payment& payment) {
  last_ = clock_->TimeTo(payment.due, payment.nominalDay);
  const int key = last_.restNumerator * 2 + (last_.restDenominator == 365 ? 1 : 0);
  std::int16_t& index = restOfKey_.at(static_cast<std::size_t>(key));
  if (index < 0) {
    index = static_cast<std::int16_t>(rests_.size());
    rests_.push_back(last_.fraction());
    keysUsed_.push_back(static_cast<std::int16_t>(key));
  }
  lastRest_ = index;
  runs_.Add(payment.amount, last_.wholePeriods, index);

  // A month-based period on from here, counting back lands where it did
  // from here, one period more: once a whole month lies between the
  // advance and the day counted back to (and, in years, once the rest is
  // the months or the payment a year or more out, not its own days).
  const int months = LookupUnitPeriod(unit_).months;
  const MonthsBack back = months > 0 ? clock_->MonthsBackFrom(payment.due, payment.nominalDay) : MonthsBack{};
  const bool settled =
      unit_ == UnitPeriod::Annual ? back.months >= 12 || last_.restDenominator == 12 : back.months >= 1;
  if (months == 0 || !settled) {
    stepper_.Disarm();
    return false;
  }
  const DateParts parts = PartsOf(payment.due);
  stepper_.Arm(payment.due, parts, payment.nominalDay, payment.nominalDay > 0 ? payment.nominalDay : parts.day, months);
  return false;
}

RunStream AprRunsBuilder::Stream(double amountFinanced, long double total) const {
  return {amountFinanced, total, runs_.runs, rests_, runs_.mostPeriods};
}

void AprcRunsBuilder::Start(DayNumber advance, AprcYear year, bool ownSteps) {
  clock_.emplace(advance, UnitPeriod::Annual);
  advance_ = advance;
  year_ = year;
  ownSteps_ = ownSteps;
  stepped_ = false;
  lastMonths_ = 0;
  stepper_.Disarm();
  runs_.Clear();
  rests_.clear();
  dayRests_.clear();
  for (const std::int16_t key : keysUsed_) restOfKey_[static_cast<std::size_t>(key)] = -1;
  keysUsed_.clear();
  restOfMonth_.fill(-1);
  restAim_ = 0;
  // The days left over whole years lie within a year of the advance: the
  // 29 February they may hold is the first from the advance on, in its
  // year or the next.
  leapDay_ = INT32_MAX;
  const int advanceYear = YearOf(advance);
  for (int year = advanceYear + 1; year >= advanceYear; --year)
    if (IsLeapYear(year) && year <= kLastCalendarYear && CivilDay(year, 2, 29) >= advance)
      leapDay_ = CivilDay(year, 2, 29);
}

std::int16_t AprcRunsBuilder::RestOf(int months, std::int32_t days, DayNumber reached) {
  const bool leapDay = year_ == AprcYear::Days && leapDay_ < reached;
  const int key = year_ == AprcYear::EqualMonths ? months * 32 + days : days * 2 + (leapDay ? 1 : 0);
  std::int16_t& index = restOfKey_.at(static_cast<std::size_t>(key));
  if (index < 0) {
    index = static_cast<std::int16_t>(rests_.size());
    const std::int16_t yearDays = leapDay ? 366 : 365;
    rests_.push_back(year_ == AprcYear::EqualMonths
                         ? static_cast<long double>(months) / 12 + static_cast<long double>(days) / 365
                         : static_cast<long double>(days) / yearDays);
    dayRests_.push_back({static_cast<std::int16_t>(days), yearDays});
    keysUsed_.push_back(static_cast<std::int16_t>(key));
  }
  return index;
}

void AprcRunsBuilder::Add(const Payment& payment, const StepHint* hint) {
  if (hint ? lastMonths_ >= 1 : stepper_.Next(payment.due, payment.nominalDay)) {
    // Counted back, the months land where they did from the last payment.
    AddStepped(payment, hint ? hint->parts : stepper_.parts(), hint ? hint->months : stepper_.months());
    return;
  }
  const MonthsBack back = clock_->MonthsBackFrom(payment.due, payment.nominalDay);
  const std::int32_t years = back.months / 12;
  if (year_ == AprcYear::EqualMonths) {
    runs_.Add(payment.amount, years, RestOf(back.months % 12, back.reached - advance_, back.reached));
  } else {
    const UnitClock::YearsBack yearsBack = clock_->YearsBackFrom(payment.due, payment.nominalDay);
    runs_.Add(payment.amount, yearsBack.years, RestOf(0, yearsBack.reached - advance_, yearsBack.reached));
  }
  lastMonths_ = back.months;
  lastReached_ = back.reached;
  const DateParts parts = PartsOf(payment.due);
  lastAim_ = payment.nominalDay > 0 ? payment.nominalDay : parts.day;
  if (hint || !ownSteps_) return;  // the caller knows the steps
  // The payments' own step, from the one before: a schedule's period.
  const DateParts& before = stepper_.parts();
  const int step = stepped_ ? (parts.year - before.year) * 12 + (parts.month - before.month) : 1;
  stepped_ = true;
  stepper_.Arm(payment.due, parts, payment.nominalDay, lastAim_,
               back.months >= 1 && step >= 1 && step <= 12 ? step : 0);
}

void AprcRunsBuilder::AddStepped(const Payment& payment, const DateParts& to, int months) {
  lastMonths_ += months;
  const std::int32_t years = lastMonths_ / 12;
  if (year_ == AprcYear::EqualMonths) {
    runs_.Add(payment.amount, years, RestOf(lastMonths_ % 12, lastReached_ - advance_, lastReached_));
    return;
  }
  if (years == 0) {
    runs_.Add(payment.amount, 0, RestOf(0, payment.due - advance_, payment.due));
    return;
  }
  if (restAim_ != lastAim_) {
    restOfMonth_.fill(-1);
    restAim_ = lastAim_;
  }
  std::int16_t& rest = restOfMonth_[static_cast<std::size_t>(to.month)];
  if (rest < 0) {
    const int year = to.year - years;
    const DayNumber reached = CivilDay(year, to.month, std::min(lastAim_, MonthDays(year, to.month)));
    rest = RestOf(0, reached - advance_, reached);
  }
  runs_.Add(payment.amount, years, rest);
}

RunStream AprcRunsBuilder::Stream(double amountFinanced, long double total) const {
  RunStream stream{amountFinanced, total, runs_.runs, rests_, runs_.mostPeriods};
  if (year_ == AprcYear::Days) stream.dayRests = dayRests_;
  return stream;
}

}  // namespace quarlo
