/*
 * Judges a disclosed percentage against the solved rate and puts the verdict into words; the rate
 * arrives as a fraction and is multiplied by 100 before the two are compared.
 */
#include "disclosure/apr_tolerance.h"

#include <cmath>

#include "disclosure/annual_percentage_rate.h"
#include "schedule/number_picture.h"
#include "schedule/number_reader.h"

namespace quarlo {
std::string DisclosedRateText(double percent) {
  // The first picture whose text reads back as the same number wins: 9.5 stops at "9.50", while
  // 9.125 loses a digit at two decimals and passes at three.
  for (const char* picture : {"##0.00", "##0.000"})
    if (const std::string text = FormatNumber(percent, picture); ReadLeadingNumber(text) == percent) return text;
  return FormatNumber(percent, "##0.0000");
}

long double AprTolerance(TransactionKind kind) { return kind == TransactionKind::Regular ? 0.125L : 0.25L; }

std::string_view ToleranceName(TransactionKind kind) {
  return kind == TransactionKind::Regular ? "1/8 point" : "1/4 point";
}

bool WithinTolerance(double disclosedPercent, long double rate, TransactionKind kind) {
  // The tolerance is in points and a disclosed rate is typed in decimals:
  // 9.565 against an APR of 9.69 is within, however 9.565 is held.
  const long double off = std::fabs(static_cast<long double>(disclosedPercent) - rate * 100);
  // The extra 1e-9 of a point absorbs binary error, so a difference exactly on the bound counts as
  // within.
  return off <= AprTolerance(kind) + 1e-9L;
}

std::string ToleranceWords(double disclosedPercent, long double rate, TransactionKind kind) {
  // The verdict rests on the unrounded rate, though the text shows it to two decimals.
  return "disclosed APR " + DisclosedRateText(disclosedPercent) + " is " +
         (WithinTolerance(disclosedPercent, rate, kind) ? "within" : "outside") + " the tolerance of " +
         std::string(ToleranceName(kind)) + " (APR " + FormatRate(rate) + ")";
}

}  // namespace quarlo
