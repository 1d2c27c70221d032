/*
 * Holds the frequency table and the semi-monthly day pairs, copies their values into loan records,
 * and checks a finished record against them. SetFrequency and ApplyDayPair fill the fields that
 * must agree with each other; FindBrokenInvariant later compares those fields with the same tables
 * and returns the first mismatch as text. A change to a table or to a formula used while filling
 * therefore has to hold for the check as well.
 */
#include "loan/loan_terms.h"

#include "loan/due_dates.h"

#include <cmath>
#include <stdexcept>

namespace quarlo {
namespace {

// Rows stand in the order of the PaymentFrequency values, because LookupFrequency takes row value
// - 1: BiWeekly, 5, reads the fifth row.
constexpr FrequencyInfo kFrequencies[] = {
    {"Monthly", "MONTHLY", 12, "m", 1},        {"Quarterly", "QUARTERLY", 4, "m", 3},
    {"Semi-Annual", "SEMI-ANNUAL", 2, "m", 6}, {"Annual", "ANNUAL", 1, "m", 12},
    {"Bi-Weekly", "BI-WEEKLY", 26, "ww", 14},  {"Semi-Monthly:", "SEMI-MONTHLY", 24, "d", 15},
};

constexpr std::int16_t kPairDays[4][2] = {{1, 16}, {5, 20}, {10, 25}, {15, 30}};

// Any index outside 1..4 lands on slot 0, so the table reads that use the result stay in bounds: 4
// gives 3, while 0 and 5 both give 0.
int PairSlot(int pairIndex) { return pairIndex >= 1 && pairIndex <= 4 ? pairIndex - 1 : 0; }

}  // namespace

const FrequencyInfo& LookupFrequency(PaymentFrequency frequency) {
  const int index = static_cast<int>(frequency);
  if (index < 1 || index > 6) throw std::out_of_range("no such payment frequency");
  return kFrequencies[index - 1];
}

std::optional<PaymentFrequency> FrequencyFromIndex(int index) {
  if (index < 1 || index > 6) return std::nullopt;
  return static_cast<PaymentFrequency>(index);
}

bool IsMonthBased(PaymentFrequency frequency) {
  return frequency != PaymentFrequency::BiWeekly && frequency != PaymentFrequency::SemiMonthly;
}

PaymentInterval IntervalForPeriods(float periodsPerYear) {
  if (periodsPerYear == 24) return {"d", 15};
  if (periodsPerYear == 26) return {"ww", 14};
  // Quarterly: 12 / 4 gives 3 months. 24 and 26 are taken out above because their periods are not
  // whole months.
  const long double months = 12.0L / periodsPerYear;
  return {"m", static_cast<std::int16_t>(std::lround(months))};
}

std::string_view DayPairName(int pairIndex) { return kDayPairNames[PairSlot(pairIndex)]; }
std::string_view DayPairCaption(int pairIndex) { return kDayPairCaptions[PairSlot(pairIndex)]; }

std::string_view ApplyDayPair(SemiMonthlyDueDays& dueDays, int pairIndex) {
  const int slot = PairSlot(pairIndex);
  // Stores the corrected index, not the one passed in: 7 is kept as 1, matching the days set
  // below.
  dueDays.pairIndex = static_cast<std::int16_t>(slot + 1);
  dueDays.firstDay = kPairDays[slot][0];
  dueDays.secondDay = kPairDays[slot][1];
  return kDayPairCaptions[slot];
}

void SetFrequency(LoanTerms& terms, PaymentFrequency frequency) {
  const FrequencyInfo& info = LookupFrequency(frequency);
  terms.frequency = frequency;
  terms.frequencyName = info.frequencyName;
  terms.periodsPerYear = info.periodsPerYear;
  terms.intervalCode = info.intervalCode;
  terms.intervalCount = info.intervalCount;
  // annualRate must be set before this call; a later change to it leaves periodicRate stale. The
  // quotient is formed in long double and rounded once to double.
  terms.periodicRate = static_cast<double>(static_cast<long double>(terms.annualRate) / terms.periodsPerYear);
}

// Two-digit years are read into 1979-2078 when typed, so every year here is
// a whole one; adding a century to early years would only mislabel loans
// really due then (12/01/1975 in "Interest for year 2075").
float FirstDueYearOf(int year) { return static_cast<float>(year); }

std::optional<std::string> FindBrokenInvariant(const LoanTerms& terms) {
  // A frequency outside the table throws std::out_of_range here instead of coming back as text.
  const FrequencyInfo& info = LookupFrequency(terms.frequency);
  if (terms.periodsPerYear != info.periodsPerYear || terms.frequencyName != info.frequencyName ||
      terms.intervalCode != info.intervalCode || terms.intervalCount != info.intervalCount)
    return "frequency table values do not match the frequency";
  // Exact comparison works because SetFrequency rounds the same expression in the same way;
  // changing one of the two alone can make sound records fail.
  if (terms.periodicRate != static_cast<double>(static_cast<long double>(terms.annualRate) / terms.periodsPerYear))
    return "periodicRate is not annualRate / periodsPerYear";
  if (terms.fixedPrincipalAmount != (terms.fixedPrincipal ? terms.payment : 0.0))
    return "fixedPrincipalAmount does not follow payment and fixedPrincipal";
  // The negated comparison also catches a NaN term, which termMonths > 360 would let through.
  if (!(terms.termMonths <= 360) || terms.termMonths == 0) return "termMonths is 0 or above 360";
  if (!IsMonthBased(terms.frequency) && terms.interestMethod != InterestMethod::ExactDays)
    return "bi-weekly and semi-monthly need exact days";
  // Comes before the day, month and year are taken from the date below.
  if (!IsCalendarDay(terms.firstDueDate)) return "firstDueDate is outside the calendar";
  if (terms.frequency == PaymentFrequency::SemiMonthly) {
    const SemiMonthlyDueDays& pair = terms.dueDays;
    if (pair.pairIndex < 1 || pair.pairIndex > 4) return "pairIndex is not 1 to 4";
    // The range test above makes pairIndex - 1 a valid row. A pair that was never applied still
    // has days of 0 and stops here.
    if (pair.firstDay != kPairDays[pair.pairIndex - 1][0] || pair.secondDay != kPairDays[pair.pairIndex - 1][1])
      return "firstDay and secondDay are not the days of pairIndex";
    const int day = DayOf(terms.firstDueDate);
    const int year = YearOf(terms.firstDueDate), month = MonthOf(terms.firstDueDate);
    const bool onFirst = day == pair.firstDay && pair.lastHalf == 1;
    // Only the second day can need clamping, as first days go no higher than 15. For pair 4, a due
    // date of February 28, 2023 counts as the 30th, with lastHalf 2.
    const bool onSecond = day == ClampToFebruary(year, month, pair.secondDay) && pair.lastHalf == 2;
    if (!onFirst && !onSecond) return "firstDueDate is not on the day lastHalf names";
  }
  const int year = YearOf(terms.firstDueDate);
  // A semi-monthly first due date corrected to the day pair keeps the day
  // that was typed as its nominal day; its walk steps by the pair's days
  // and never reads it.
  const bool nominalDayDescribes =
      terms.nominalDueDay == DayOf(terms.firstDueDate) ||
      (terms.frequency == PaymentFrequency::SemiMonthly && terms.nominalDueDay >= 1 && terms.nominalDueDay <= 31);
  if (!nominalDayDescribes || terms.firstDueMonth != static_cast<float>(MonthOf(terms.firstDueDate)) ||
      terms.firstDueYear != FirstDueYearOf(year))
    return "nominalDueDay, firstDueMonth or firstDueYear do not describe firstDueDate";
  return std::nullopt;
}

}  // namespace quarlo
