// The calculator's Copy: its figures and frequency into the entry window,
// which proposes the first due date from today once it is drawn again.
#include "loan/calendar.h"
#include "loan/loan_terms.h"
#include "toolkit/toolkit.h"
#include "windows/calculator/loan_calculator_window.h"
#include "windows/entry/amort_window.h"
#include "windows/entry/loan_file_io.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/program_state.h"

namespace quarlo {

void LoanCalculatorWindow::cmdCopy_Click() {
  ProgramState& s = State();
  AmortWindow& amort = Amort();
  if (!s.entryWindowOpen || !amort.isLoaded()) {
    amort.load();  // it fills itself from the program's defaults
  } else if (s.unsavedInput) {
    // The loan in the entry window would be overwritten: Yes saves it and
    // copies nothing, so the user copies again once it is safe.
    const int answer = tk::MsgBox(kCopyUnsavedQuestion, tk::kYesNoCancel, "CAUTION");
    if (answer == tk::kYes) {
      SaveLoanFile();
      return;
    }
    if (answer != tk::kNo) return;
    s.unsavedInput = false;
  }

  // The texts as they stand: the entry window rewrites them in its own
  // pictures when the user leaves its fields.
  amort.txtAmount->setText(txtLnAmt->text());
  amort.txtRate->setText(txtRate->text());
  amort.txtTerm->setText(txtMonths->text());
  amort.txtPymt->setText(txtPymt->text());

  amort.lblSMDt->visible = false;
  const PaymentFrequency frequency = FrequencyFromIndex(SelectedFrequency()).value_or(PaymentFrequency::Monthly);
  const float periodsPerYear = LookupFrequency(frequency).periodsPerYear;
  if (frequency == PaymentFrequency::SemiMonthly) amort.lblSMDt->visible = true;
  amort.optFreq[static_cast<int>(frequency)]->setValue(true);
  // Bi-weekly and semi-monthly payments are only worked out on exact days.
  if (periodsPerYear > 12) amort.optCalc[1]->setValue(true);

  // Funded today; the first due date follows from it when the window is drawn.
  amort.txtPymt1->setText("");
  amort.txtStartDt->setText(FormatDate(Today()));
  amort.tag = CalculatorHandOverTag(periodsPerYear);

  if (tk::MenuItem* menu = tk::MainMenu())
    if (tk::MenuItem* item = menu->find("mnuAmort")) item->enabled = false;
  s.entryWindowOpen = true;
  UpdateWindowMenus();
  txtLnAmt->setFocus();
  amort.show();
}

}  // namespace quarlo
