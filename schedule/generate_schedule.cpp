#include "schedule/generate_schedule.h"

#include <cmath>
#include <cstdint>

#include "loan/rounding.h"
#include "schedule/planned_payments.h"

namespace quarlo {
namespace {

// The schedule aims its month steps at the loan's nominal due day; the
// walk's own nominal day belongs to the entry window and is given back.
class NominalDayLoan {
 public:
  NominalDayLoan(DueDateWalk& walk, std::int32_t nominalDay) : walk_(walk), saved_(walk.nominalDay) {
    walk_.nominalDay = nominalDay;
  }
  ~NominalDayLoan() { walk_.nominalDay = saved_; }
  NominalDayLoan(const NominalDayLoan&) = delete;
  NominalDayLoan& operator=(const NominalDayLoan&) = delete;

 private:
  DueDateWalk& walk_;
  std::int32_t saved_;
};

// The walk itself. Without a plan (kPlanned false) every period is a
// payment and the plan's code folds away when this is compiled: a loan
// without a plan pays nothing for the plans of others.
template <bool kPlanned>
void WalkLoan(const LoanTerms& terms, std::string_view amountText, std::string_view fundedDateText, DueDateWalk& walk,
              std::int16_t& lastHalf, ScheduleWriter& writer, const PlannedPayments& planned) {
  const std::int16_t paymentCount = ScheduledPaymentCount(terms);
  const bool semiMonthly = terms.frequency == PaymentFrequency::SemiMonthly;
  // The record's own day pair is walked, so the days cannot differ from the
  // ones the Okay step checked the first due date against.
  SemiMonthlyDueDays dueDays = terms.dueDays;
  const auto shareHalf = [&] {
    if (semiMonthly) lastHalf = dueDays.lastHalf;
  };
  const bool exactDays = terms.interestMethod == InterestMethod::ExactDays;

  ScheduleHeading heading;
  heading.name = terms.name;
  heading.amountText = amountText;
  heading.rateText = terms.rateText;
  heading.paymentCount = kPlanned ? planned.lastPayment : paymentCount;
  heading.frequencyName = terms.frequencyName;
  heading.interestMethod = terms.interestMethod;
  heading.fundedDateText = fundedDateText;
  heading.oddDays = terms.oddDays;
  heading.openingBalance = terms.principal;
  if constexpr (kPlanned) heading.plan = terms.plan;
  if (!writer.WriteHeading(heading)) return;

  NominalDayLoan nominal(walk, terms.nominalDueDay);
  double yearInterest = 0;
  double balance = terms.principal;
  double currentPayment = terms.payment;
  const double principalPerPayment = terms.fixedPrincipalAmount;
  double savedPayment = 0;
  DayNumber dueDate = terms.firstDueDate;
  DayNumber previousDate = terms.fundedDate;
  float yearLabel = terms.firstDueYear;
  ScheduleTotals totals;
  const PaymentPlan& plan = terms.plan;
  std::int16_t paymentNumber = 0;  // payments made so far, skipped periods not counted
  int dueMonth = kPlanned ? MonthOf(dueDate) : 0;
  DateParts dueParts = PartsOf(dueDate);  // dueDate's, carried from one step to the next

  for (float period = 1; period <= paymentCount; period = StoreFloat(period + 1.0L)) {
    // The last payment: the last period, or what the plan makes the last.
    bool lastScheduled = period == paymentCount;
    bool endsHere = false;
    bool skipped = false;
    if constexpr (kPlanned) {
      currentPayment = terms.payment;  // an interest-only, extra or skipped payment is for its period alone
      skipped = SkipsMonth(plan, dueMonth);
      if (!skipped) ++paymentNumber;
      lastScheduled = !skipped && paymentNumber == planned.lastPayment;
    }

    double interest =
        exactDays ? StoreDouble(static_cast<long double>(dueDate - previousDate) * balance * terms.annualRate / 365)
                  : StoreDouble(static_cast<long double>(balance) * terms.periodicRate);
    interest = RoundToCents(interest);
    previousDate = dueDate;
    yearInterest = StoreDouble(static_cast<long double>(yearInterest) + interest);

    if (!exactDays && period == 1 && terms.oddDays != 0) {
      // Odd days are charged on the first payment, truncated, so that its
      // principal part stays that of a regular payment.
      // Truncated straight from the extended product: nothing is stored
      // before T, so an exact-looking half cent may lie just below.
      const double oddInterest =
          TruncateToCents(static_cast<long double>(balance) * terms.annualRate * terms.oddDays / 365);
      interest = StoreDouble(static_cast<long double>(interest) + oddInterest);
      yearInterest = interest;
      savedPayment = currentPayment;
      currentPayment = StoreDouble(static_cast<long double>(currentPayment) + oddInterest);
    }

    double principalPart = 0;
    if (kPlanned && skipped) {
      // No payment: the period's interest is added to the balance.
      currentPayment = 0;
      principalPart = StoreDouble(-static_cast<long double>(interest));
    } else if (kPlanned && paymentNumber <= plan.interestOnlyPayments) {
      currentPayment = interest;
    } else if (terms.fixedPrincipal) {
      currentPayment = StoreDouble(static_cast<long double>(interest) + principalPerPayment);
      principalPart = principalPerPayment;
    } else {
      principalPart = StoreDouble(static_cast<long double>(currentPayment) - interest);
    }
    if constexpr (kPlanned) {
      long double extra = 0;
      if (!skipped && paymentNumber == plan.extra.payment) extra += plan.extra.amount;
      if (!skipped && plan.extraFrom.payment != 0 && paymentNumber >= plan.extraFrom.payment)
        extra += plan.extraFrom.amount;
      if (extra != 0) {
        principalPart = StoreDouble(principalPart + extra);
        currentPayment = StoreDouble(currentPayment + extra);
      }
    }

    if (principalPart > balance && !skipped) {
      principalPart = balance;
      currentPayment = StoreDouble(static_cast<long double>(principalPart) + interest);
      if (!lastScheduled) {
        endsHere = true;
        totals.liquidatedEarly = true;
      }
    }
    balance = StoreDouble(static_cast<long double>(balance) - principalPart);

    // A balloon pays all that is left, full payout or not.
    const bool paysOut =
        terms.fullPayout || (kPlanned && plan.balloonPayment != 0 && paymentNumber == plan.balloonPayment);
    if (paysOut && lastScheduled && balance != 0) {
      currentPayment = StoreDouble(static_cast<long double>(currentPayment) + balance);
      principalPart = StoreDouble(static_cast<long double>(currentPayment) - interest);
      balance = 0;
    }

    if (!writer.WritePaymentLine({dueDate, currentPayment, interest, principalPart, balance, skipped})) return;
    totals.totalPayments = StoreDouble(static_cast<long double>(totals.totalPayments) + currentPayment);
    totals.totalInterest = StoreDouble(static_cast<long double>(totals.totalInterest) + interest);
    totals.totalPrincipal = StoreDouble(static_cast<long double>(totals.totalPrincipal) + principalPart);

    if (savedPayment != 0) {
      currentPayment = savedPayment;
      savedPayment = 0;
    }
    if (balance == 0 && !lastScheduled) endsHere = true;
    // Periods after the plan's last payment (skipped ones, or the term
    // after a balloon) are not walked.
    if (kPlanned && lastScheduled) endsHere = true;

    const DateParts previousDue = dueParts;
    walk.baseMonth = previousDue.month;
    walk.baseDay = previousDue.day;
    walk.year = previousDue.year;
    bool newYear = false;
    try {
      StepDueDate(walk, dueDays, terms.frequency, terms.intervalCount);
      shareHalf();
      dueDate = walk.serial;  // the step's year, month and day
      if constexpr (kPlanned) dueMonth = walk.month;
      dueParts = PartsOf(dueDate);
      newYear = previousDue.year < dueParts.year;
    } catch (const CalendarError&) {
      shareHalf();  // the step moved the half before its date failed
      // After the final payment the step only tells whether the year ends:
      // a date past the calendar lies in a later year. Earlier it is a due
      // date of the schedule, which cannot be shown.
      if (!lastScheduled && !endsHere) throw;
      newYear = true;
    }
    if (newYear) {
      if (!writer.WriteYearInterest({yearLabel, yearInterest})) return;
      yearInterest = 0;
      yearLabel = StoreFloat(yearLabel + 1.0L);
    }
    if (endsHere) break;
  }

  if (yearInterest != 0 && !writer.WriteYearInterest({yearLabel, yearInterest})) return;
  totals.balance = balance;
  writer.WriteTotals(totals);
}

}  // namespace

void GenerateSchedule(const LoanTerms& terms, std::string_view amountText, std::string_view fundedDateText,
                      DueDateWalk& walk, std::int16_t& lastHalf, ScheduleWriter& writer) {
  // A broken record would walk its dates wrong, even backwards; it is refused
  // before the heading so no part of a wrong schedule is shown.
  if (const auto broken = FindBrokenInvariant(terms))
    throw IncompleteLoanTerms("The loan terms are not complete:\r\n" + *broken);
  if (!HasPlan(terms.plan)) return WalkLoan<false>(terms, amountText, fundedDateText, walk, lastHalf, writer, {});
  const PlannedPayments planned = CountPlannedPayments(terms);
  if (const auto refusal = CheckPaymentPlan(terms, planned)) throw IncompleteLoanTerms(refusal->text);
  WalkLoan<true>(terms, amountText, fundedDateText, walk, lastHalf, writer, planned);
}

}  // namespace quarlo
