// The loan as the entry window's Okay step completes it, and the choices it
// is made of: payment frequency, interest method and the semi-monthly days.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "loan/calendar.h"
#include "loan/payment_plan.h"

namespace quarlo {

// The values are the option-button indexes and the numbers loan files and
// the preferences store.
enum class PaymentFrequency : std::int16_t {
  Monthly = 1,
  Quarterly = 2,
  SemiAnnual = 3,
  Annual = 4,
  BiWeekly = 5,
  SemiMonthly = 6,
};

enum class InterestMethod : std::int16_t {
  ThirtyDayMonths = 0,
  ExactDays = 1,
};

// One row of the frequency table.
struct FrequencyInfo {
  std::string_view caption;        // option caption on the entry window
  std::string_view frequencyName;  // name in the schedule heading
  float periodsPerYear;
  std::string_view intervalCode;  // "m" months, "ww" weeks, "d" days
  std::int16_t intervalCount;     // months for "m"; 13 or more walks by days
};

// Throws std::out_of_range for a value that is no frequency.
const FrequencyInfo& LookupFrequency(PaymentFrequency frequency);
// The frequency of an option index 1..6; none for anything else.
std::optional<PaymentFrequency> FrequencyFromIndex(int index);
bool IsMonthBased(PaymentFrequency frequency);

// The interval that goes with a number of payments a year: 24 walks the
// semi-monthly days ("d", 15), 26 two weeks ("ww", 14), anything else whole
// months ("m", 12 / periodsPerYear rounded).
struct PaymentInterval {
  std::string_view intervalCode;
  std::int16_t intervalCount;
};
PaymentInterval IntervalForPeriods(float periodsPerYear);

// The pair of days on which semi-monthly payments fall. One instance lives
// for the whole run; lastHalf is working state of the due-date walk.
struct SemiMonthlyDueDays {
  std::int16_t pairIndex = 1;  // 1..4; anything else counts as 1 when applied
  std::int16_t firstDay = 0;   // 0 until a pair has been applied
  std::int16_t secondDay = 0;
  std::int16_t lastHalf = 0;  // 1 last due date on firstDay, 2 on secondDay
};

// Names as the label, the due-days box and the messages show them; in a
// window caption the doubled ampersand shows as one.
inline constexpr std::string_view kDayPairNames[4] = {"1st && 16th", "5th && 20th", "10th && 25th", "15th && 30th"};

// The name of a pair; an index outside 1..4 names pair 1.
std::string_view DayPairName(int pairIndex);
// Chooses a pair: pairIndex (outside 1..4 taken as 1), firstDay and
// secondDay are set from the table; lastHalf is left alone. Returns the name.
std::string_view ApplyDayPair(SemiMonthlyDueDays& dueDays, int pairIndex);

// Filled field by field by the Okay step; schedule generation and the report
// read it as complete.
struct LoanTerms {
  std::string name;
  double principal = 0;
  std::string rateText;   // the rate as the heading shows it
  double annualRate = 0;  // fraction per year
  float termMonths = 0;   // at most 360, not 0, may hold a fraction
  PaymentFrequency frequency = PaymentFrequency::Monthly;
  std::string frequencyName = "MONTHLY";
  float periodsPerYear = 12;
  double periodicRate = 0;  // annualRate / periodsPerYear
  double payment = 0;       // the fixed principal part when fixedPrincipal
  bool fixedPrincipal = false;
  double fixedPrincipalAmount = 0;
  bool fullPayout = true;
  InterestMethod interestMethod = InterestMethod::ThirtyDayMonths;
  DayNumber firstDueDate = 0;
  float firstDueMonth = 0;
  float firstDueYear = 0;          // a year below 1980 has 100 added
  std::int32_t nominalDueDay = 0;  // the first due date's day; semi-monthly, the day
                                   // typed before it was moved onto the pair
  DayNumber fundedDate = 0;
  double oddDays = 0;  // a whole number of days
  std::string intervalCode = "m";
  std::int16_t intervalCount = 1;
  SemiMonthlyDueDays dueDays;  // copy of the shared pair as the Okay step saw it
  PaymentPlan plan;            // empty: the level schedule of the entry window
};

// Sets frequency with periodsPerYear, frequencyName, intervalCode and
// intervalCount from the table, and periodicRate from annualRate.
void SetFrequency(LoanTerms& terms, PaymentFrequency frequency);

// The year kept in firstDueYear for a first due date in `year`: the year
// itself.
float FirstDueYearOf(int year);

// The first rule a record breaks, in words, or none when it keeps them all.
std::optional<std::string> FindBrokenInvariant(const LoanTerms& terms);

}  // namespace quarlo
