// The annual percentage rate of a single advance repaid by a stream of
// payments: the US APR by the actuarial method of Regulation Z, Appendix J,
// and the EU's annual percentage rate of charge (Directive 2008/48/EC,
// Annex I).
//
// US: the rate i per unit period that makes the advance A equal the
// payments P_k discounted by the general equation
//     A = sum of P_k / ((1 + f_k i) (1 + i)^t_k),
// t_k whole unit periods and f_k a fraction of one from the advance to
// payment k (unit_period.h); the APR is i times the unit periods a year. A
// single payment in less than a year is one unit period as long as its
// term, 12 / months of them a year for a whole number of months, else
// 365 / days; a single payment a year or more after the advance is
// measured in years.
// EU: the rate X that makes A equal the payments discounted yearly,
//     A = sum of P_k (1 + X)^-s_k,
// s_k the years from the advance to payment k: whole years counted back
// from the payment, the rest in days over 365 (366 when those days hold a
// 29 February) or, with AprcYear::EqualMonths, whole months over 12 and
// the rest in days over 365.
//
// Both are solved in extended precision to within 1e-8 of the annual rate
// (the rate, not the percentage: a millionth of a point), by Newton's
// method kept inside a bracket, from `start` when one is given (a loan's
// note rate, the APR for the APRC): a level loan takes three or four
// steps. The payments are gathered into runs first (stream_runs.h), each
// summed in closed form, so a step of a level loan costs a few terms.
//
// A stream with no rate is an AprFailure, never a number: no payment, an
// amount financed or a payment not above 0, a payment before the advance,
// payments that all fall on the day of the advance, payments that come to
// less than the amount financed (a rate below 0), or a rate above 1000%.
// Nothing throws but CalendarError, for a date outside the calendar.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "disclosure/payment_series.h"
#include "disclosure/stream_runs.h"
#include "disclosure/unit_period.h"
#include "loan/calendar.h"

namespace quarlo {

enum class AprFailure : std::int8_t {
  None,
  NoPayment,
  NoAmountFinanced,
  PaymentNotAboveZero,
  PaymentBeforeAdvance,
  NoTerm,
  BelowZero,
  AboveLimit,
};

// The failure in words, for a message: "a payment falls before the funded date".
std::string_view AprFailureText(AprFailure failure);

inline constexpr long double kRateLimit = 10;  // 1000%, as a fraction

struct PaymentStream {
  double amountFinanced = 0;
  DayNumber advance = 0;              // the funded date
  std::span<const Payment> payments;  // in any order
};

struct AprResult {
  AprFailure failure = AprFailure::None;
  long double rate = 0;  // a year, as a fraction (0.1182 for 11.82%); 0 on a failure
  bool solved() const { return failure == AprFailure::None; }
};

// `unit` is the stream's unit period (TransactionUnitPeriod, or a loan's
// frequency: UnitPeriodOf); `start` an annual rate near the answer, or
// below 0 for none.
AprResult SolveApr(const PaymentStream& stream, UnitPeriod unit, long double start = -1);

AprResult SolveAprc(const PaymentStream& stream, AprcYear year = AprcYear::Days, long double start = -1);

// The APR and the APRC (days) of one stream, checked and timed in one
// pass, the APRC solved from the APR compounded: what a loan's disclosure
// asks. As the two calls above give them.
struct StreamRates {
  AprResult apr;
  AprResult aprc;
};
StreamRates SolveRates(const PaymentStream& stream, UnitPeriod unit, long double start = -1);

// The same of a stream already gathered into runs (disclosure/stream_runs.h)
// and checked as a stream of payments is; the single payment of SolveApr
// is its caller's.
AprResult SolveAprOfRuns(const RunStream& stream, UnitPeriod unit, long double start = -1);
AprResult SolveAprcOfRuns(const RunStream& stream, long double start = -1);

// The rate in percent to two decimals, as it is disclosed: 11.82 and
// "11.82" for 0.118165.
double RoundedPercent(long double rate);
std::string FormatRate(long double rate);

}  // namespace quarlo
