// Cents and stored values. Loan formulas are worked in extended precision
// (long double) and rounded to the 64-bit amount or 32-bit count they are
// kept in only where a value is kept; amounts go to cents only at fixed
// points, always from the stored 64-bit amount.
#pragma once

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace quarlo {

// A calculation that cannot give a number: its text is the description the
// user sees ("Overflow", "Division by zero", "Illegal function call").
class ArithmeticFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// std::floor(x), worked out in the processor's rounding mode (to the
// nearest, which the program never changes) and put one lower where that
// rounded up: the same value for every x, without the two switches of the
// mode that std::floor makes, each of which holds the processor up (a
// schedule rounds several values a payment).
inline long double FloorExtended(long double x) {
  const long double nearest = std::rint(x);
  return nearest > x ? nearest - 1 : nearest;
}

// floor(x * 100 + 0.5) / 100 with x * 100 + 0.5 formed in extended precision.
// Halves go up; a value stored just below the half cent goes down. x is a
// stored amount, or an extended result the rule rounds before any store.
inline double RoundToCents(long double x) { return static_cast<double>(FloorExtended(x * 100 + 0.5L) / 100); }

// floor(x * 100) / 100, extended precision as above.
inline double TruncateToCents(long double x) { return static_cast<double>(FloorExtended(x * 100) / 100); }

[[noreturn]] void ThrowOverflow();

// Round an extended result to the type it is kept in. A value that does not
// fit (or is no number at all) throws ArithmeticFailure("Overflow").
// (Inline: a schedule stores a dozen values a payment.)
inline double StoreDouble(long double x) {
  if (!(std::fabs(x) <= static_cast<long double>(DBL_MAX))) ThrowOverflow();
  return static_cast<double>(x);
}
inline float StoreFloat(long double x) {
  if (!(std::fabs(x) <= static_cast<long double>(FLT_MAX))) ThrowOverflow();
  return static_cast<float>(x);
}

}  // namespace quarlo
