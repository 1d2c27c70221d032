// Whether a disclosed APR is accurate under Regulation Z (12 CFR
// 1026.22(a)(2) and (3)): not more than 1/8 of a percentage point above or
// below the APR for a regular transaction, 1/4 for an irregular one.
#pragma once

#include <string>
#include <string_view>

#include "disclosure/payment_series.h"

namespace quarlo {

// In percentage points: 0.125 or 0.25.
long double AprTolerance(TransactionKind kind);
// "1/8 point" or "1/4 point".
std::string_view ToleranceName(TransactionKind kind);

// `disclosedPercent` as disclosed (9.5 for 9.50%), `rate` the APR as
// SolveApr gives it (a fraction); the bound itself is within.
bool WithinTolerance(double disclosedPercent, long double rate, TransactionKind kind);

// A disclosed rate as the check words it: two decimals, or as many as it
// has up to four ("9.50", "9.125").
std::string DisclosedRateText(double percent);

// The check in words: "disclosed APR 9.50 is outside the tolerance of 1/8
// point (APR 9.69)", or "... is within ...". The disclosed rate shows two
// decimals, or as many as it has up to four (9.125).
std::string ToleranceWords(double disclosedPercent, long double rate, TransactionKind kind);

}  // namespace quarlo
