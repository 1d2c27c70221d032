// The calculator's Copy: its figures and frequency into the entry window,
// which proposes the first due date from today once it is drawn again.
#include "loan/loan_terms.h"
#include "toolkit/toolkit.h"
#include "windows/calculator/loan_calculator_window.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/program_context.h"

namespace quarlo {

void LoanCalculatorWindow::cmdCopy_Click() {
  ProgramState& s = State();
  if (!amort_.isLoaded()) {
    amort_.load();  // it fills itself from the program's defaults
  } else if (s.unsavedInput) {
    // The loan in the entry window would be overwritten: Yes saves it and
    // copies nothing, so the user copies again once it is safe.
    const int answer = tk::MsgBox(kCopyUnsavedQuestion, tk::kYesNoCancel, "CAUTION");
    if (answer == tk::kYes) {
      amort_.SaveLoanFile();
      return;
    }
    if (answer != tk::kNo) return;
    s.unsavedInput = false;
  }

  amort_.TakeCalculatorFigures(
      {.amount = txtLnAmt->text(),
       .rate = txtRate->text(),
       .term = txtMonths->text(),
       .payment = txtPymt->text(),
       .frequency = FrequencyFromIndex(SelectedFrequency()).value_or(PaymentFrequency::Monthly)});

  txtLnAmt->setFocus();
  amort_.show();
}

}  // namespace quarlo
