/*
 * Works out whichever of term or payment was left at 0 from the other. Results are formed in long
 * double and narrowed by StoreFloat or StoreDouble, which throw when a value does not fit. Inputs
 * with no answer throw ArithmeticFailure.
 */
#include "loan/derived_terms.h"

#include <cmath>

#include "loan/rounding.h"

namespace quarlo {

namespace {

// The payments in hundredths of a payment.
long double PaymentHundredths(double principal, double payment) {
  // 1000 / 30 is 33.333, so 3333.83 is floored to 3333.
  return std::floor(static_cast<long double>(principal) / payment * 100 + 0.5L);
}

}  // namespace

float DerivedTermMonths(double principal, double payment, float periodsPerYear) {
  if (payment == 0 || periodsPerYear == 0) throw ArithmeticFailure("Division by zero");
  return StoreFloat(PaymentHundredths(principal, payment) * (12.0L / periodsPerYear) / 100);
}

long double DerivedPaymentCount(double principal, double payment) {
  if (payment == 0) throw ArithmeticFailure("Division by zero");
  return PaymentHundredths(principal, payment) / 100;
}

double DerivedPayment(double principal, double periodicRate, float termMonths, float periodsPerYear,
                      bool fixedPrincipal) {
  const long double n = static_cast<long double>(termMonths) * periodsPerYear / 12;
  if (n == 0) throw ArithmeticFailure("Division by zero");
  double payment = 0;
  if (fixedPrincipal) {
    payment = StoreDouble(principal / n);
  } else {
    const long double growth = 1 + static_cast<long double>(periodicRate);
    // A negative base has no real value at a fractional power, and 0 has none at a negative one.
    if (growth == 0 || (growth < 0 && n != std::floor(n))) throw ArithmeticFailure("Illegal function call");
    const long double discount = 1 - std::pow(growth, -n);
    // A rate of 0 makes growth 1 and discount 0.
    if (discount == 0) throw ArithmeticFailure("Division by zero");
    payment = StoreDouble(principal / discount * periodicRate);
  }
  return RoundToCents(payment);
}

}  // namespace quarlo
