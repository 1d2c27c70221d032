#include "loan/rounding.h"

#include <cfloat>
#include <cmath>

namespace quarlo {

double RoundToCents(long double x) {
  const long double scaled = x * 100 + 0.5L;
  return static_cast<double>(std::floor(scaled) / 100);
}

double TruncateToCents(long double x) {
  const long double scaled = x * 100;
  return static_cast<double>(std::floor(scaled) / 100);
}

double StoreDouble(long double x) {
  if (!(std::fabs(x) <= static_cast<long double>(DBL_MAX))) throw ArithmeticFailure("Overflow");
  return static_cast<double>(x);
}

float StoreFloat(long double x) {
  if (!(std::fabs(x) <= static_cast<long double>(FLT_MAX))) throw ArithmeticFailure("Overflow");
  return static_cast<float>(x);
}

}  // namespace quarlo
