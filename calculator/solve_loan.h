// The loan calculator's Calc: solves a level-payment loan for whichever of
// amount, term, payment or rate was entered as 0.
#pragma once

#include <string>

namespace quarlo {

// The calculator's four fields as texts.
struct LoanCalculatorFields {
  std::string amount;   // txtLnAmt
  std::string rate;     // txtRate, annual percent
  std::string term;     // txtMonths
  std::string payment;  // txtPymt
};

struct SolveOutcome {
  bool solved = false;
  // Solved: the four results ("10000.00", "12.00", "12", "888.49").
  // Not solved: the texts as they were, except that a trailing "%" has been
  // taken off the rate, which the window keeps either way.
  LoanCalculatorFields fields;
  // Not solved: "Interest due EXCEEDS monthly payment!" or
  // "You MUST enter values before calculating!".
  std::string failureMessage;
};

// `frequencyIndex` is the selected frequency option 1..6 (Mthly, Qtrly,
// SemiAnn, Annual, Bi-Weekly, Semi-Monthly), 0 when none is selected. The
// window rings the bell and shows the failure message itself.
SolveOutcome SolveLoan(const LoanCalculatorFields& fields, int frequencyIndex);

}  // namespace quarlo
