#include "calculator/solve_loan.h"

#include <cmath>

#include "loan/rounding.h"
#include "schedule/number_picture.h"
#include "schedule/number_reader.h"

namespace quarlo {
namespace {

// The operations of the solution, each refusing what has no value instead of
// letting an infinity or a NaN run on into the results.
long double Divide(long double dividend, long double divisor) {
  if (divisor == 0) throw ArithmeticFailure(dividend == 0 ? "Illegal function call" : "Division by zero");
  return dividend / divisor;
}

long double Logarithm(long double x) {
  if (!(x > 0)) throw ArithmeticFailure("Illegal function call");
  return std::log(x);
}

// 0 to a positive power is 0, anything to the power 0 is 1, and a power too
// small to represent is 0.
long double Power(long double base, long double exponent) {
  if (exponent == 0) return 1;
  if (base == 0) {
    if (exponent < 0) throw ArithmeticFailure("Division by zero");
    return 0;
  }
  if (base < 0 && exponent != std::floor(exponent)) throw ArithmeticFailure("Illegal function call");
  const long double result = std::pow(base, exponent);
  if (std::isinf(result)) throw ArithmeticFailure("Overflow");
  return result;
}

float PeriodsPerYear(int frequencyIndex) {
  static constexpr float kPeriods[] = {12, 4, 2, 1, 26, 24};
  return frequencyIndex >= 1 && frequencyIndex <= 6 ? kPeriods[frequencyIndex - 1] : 0;
}

// The 32-bit float nearest to 0.1 (0.100000001490116).
constexpr float kStartOffset = 0.1f;

}  // namespace

SolveOutcome SolveLoan(const LoanCalculatorFields& fields, int frequencyIndex) {
  SolveOutcome outcome;
  outcome.fields = fields;
  outcome.failureMessage = "You MUST enter values before calculating!";
  try {
    const float P = PeriodsPerYear(frequencyIndex);
    double A = StoreDouble(ReadLeadingNumber(fields.amount));
    float n = StoreFloat(ReadLeadingNumber(fields.term));
    n = StoreFloat(static_cast<long double>(n) * P / 12);
    double PMT = StoreDouble(ReadLeadingNumber(fields.payment));

    std::string& rateText = outcome.fields.rate;
    if (!rateText.empty() && rateText.back() == '%') rateText.pop_back();
    const double ratePercent = StoreDouble(ReadLeadingNumber(rateText));
    double i = StoreDouble(Divide(ratePercent, P));  // percent per period for now

    // One figure can be worked out from the other three, never two: left
    // to the formulas, a second 0 would still give a loan (a payment as
    // large as the amount, a rate of thousands of percent) that is not one
    // the user asked for.
    const int unknowns = (A == 0) + (ratePercent == 0) + (n == 0) + (PMT == 0);
    if (unknowns > 1) throw ArithmeticFailure("Illegal function call");

    // With all four given the payment is worked out from the other three.
    if (PMT > 0 && i > 0 && n > 0 && A > 0) PMT = 0;

    if (PMT > 0 && static_cast<long double>(A) * i / 100 > PMT)
      outcome.failureMessage = "Interest due EXCEEDS monthly payment!";

    // Starting value for a rate to be found; worked out every time.
    const double g =
        StoreDouble(Power(Divide(static_cast<long double>(n) * PMT, static_cast<long double>(A) + kStartOffset),
                          Divide(2, static_cast<long double>(n) + kStartOffset)) -
                    1);

    const bool rateToFind = ratePercent == 0;
    double q = StoreDouble(1 + static_cast<long double>(rateToFind ? g : 0.0) + static_cast<long double>(i) / 100);
    i = StoreDouble(static_cast<long double>(q) - 1);

    const double a = StoreDouble(Divide(1 - Power(q, -static_cast<long double>(n)), i) + (n == 0 ? 1 : 0));
    if (A == 0) A = StoreDouble(static_cast<long double>(PMT) * a);
    if (PMT == 0) PMT = StoreDouble(Divide(A, a));
    const double ratio = StoreDouble(Divide(A, PMT));

    // Both logarithms are taken every time: a payment below one period's
    // interest fails here even when the term was given.
    const long double termFactor = Divide(Logarithm(1 - static_cast<long double>(i) * ratio), Logarithm(q));
    n = StoreFloat(static_cast<long double>(n) - (n == 0 ? 1 : 0) * termFactor);

    // Five Newton steps on q, always; a given rate is already a root.
    for (int step = 0; step < 5; ++step) {
      const long double nn = n;
      const long double f = Power(q, -nn) - 1 + static_cast<long double>(ratio) * i;
      const long double slope = ratio - nn * Power(q, -(nn + 1));
      q = StoreDouble(q - Divide(f, slope));
      i = StoreDouble(static_cast<long double>(q) - 1);
    }

    const float termMonths = StoreFloat(Divide(n, P) * 12);
    const float termShown = StoreFloat(std::floor(static_cast<long double>(termMonths) * 100.0f + 0.5f) / 100.0f);

    LoanCalculatorFields results;
    results.amount = FormatNumber(RoundToCents(A), "######0.00");
    results.term = FormatGeneral(termShown);
    results.payment = FormatNumber(RoundToCents(PMT), "######0.00");
    // The annual rate goes to hundredths straight from the extended value.
    const long double annualPercent = static_cast<long double>(P) * i * 100;
    (void)StoreDouble(annualPercent);  // only to fail on an overflow
    results.rate = FormatNumber(RoundToCents(annualPercent), "######0.00");
    outcome.fields = results;
    outcome.failureMessage.clear();
    outcome.solved = true;
  } catch (const ArithmeticFailure&) {
    // The message chosen so far stands; the fields keep their texts.
  }
  return outcome;
}

}  // namespace quarlo
