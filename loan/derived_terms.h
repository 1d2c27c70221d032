// The term or the periodic payment that the Okay step fills in when the
// user leaves it at 0.
#pragma once

namespace quarlo {

// Term of a fixed-principal loan from its payment: the number of payments
// principal / payment rounded to two decimals, turned into months
// (1000 paid 30 a month gives 33.33 months; quarterly 99.99).
// Throws ArithmeticFailure for a payment of 0 or a result that does not fit.
float DerivedTermMonths(double principal, double payment, float periodsPerYear);
// The number of payments behind it: principal / payment rounded to two
// decimals (33.33). Throws as DerivedTermMonths does for a payment of 0.
long double DerivedPaymentCount(double principal, double payment);

// Payment for a term, rounded to cents. Level payment: principal / (1 -
// (1 + i)^-n) * i with i the periodic rate; fixed principal: principal / n.
// n = termMonths * periodsPerYear / 12 may hold a fraction.
// Throws ArithmeticFailure when the formula has no value (a rate of 0 for a
// level payment, for example).
double DerivedPayment(double principal, double periodicRate, float termMonths, float periodsPerYear,
                      bool fixedPrincipal);

}  // namespace quarlo
