// The entry window's Okay: the checks of the loan (plain code, answered here
// with message boxes), the print destination dialog, and the schedule on
// the screen or the printer.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "disclosure/disclosure_text.h"
#include "disclosure/loan_disclosure.h"
#include "entry/confirm_loan_entry.h"
#include "entry/entry_disclosure.h"
#include "schedule/present_schedule.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/program_context.h"
#include "windows/shared/report_presentation.h"

namespace quarlo {
namespace {

// The Okay step's questions as the toolkit's message boxes; its rewrites go
// straight into the fields, so each box stands over what they now hold.
class BoxMessages final : public EntryMessages {
 public:
  explicit BoxMessages(std::function<void(EntryField, std::string_view)> show) : show_(std::move(show)) {}
  void Beep() override { tk::Beep(); }
  BoxAnswer MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) override {
    int set = tk::kOkOnly;
    if (buttons == BoxButtons::YesNo) set = tk::kYesNo;
    if (buttons == BoxButtons::YesNoDefaultNo) set = tk::kYesNo | tk::kDefaultButton2;
    return static_cast<BoxAnswer>(tk::MsgBox(std::string(text), set, std::string(title)));
  }
  void FieldRewritten(EntryField field, std::string_view text) override { show_(field, text); }

 private:
  std::function<void(EntryField, std::string_view)> show_;
};

}  // namespace

LoanEntryOutcome AmortWindow::CheckLoan(const PaymentPlan& plan) {
  BoxMessages messages([this](EntryField field, std::string_view text) {
    if (field == EntryField::DayPair) {
      lblSMDt->setCaption(std::string(text));
      lblSMDt->visible = true;
    } else {
      TextBoxOf(SpecOf(field)).setText(std::string(text));
    }
  });
  LoanEntry entry = Entry();
  entry.plan = plan;
  return quarlo::ConfirmLoanEntry(entry, terms, walk, State().dueDays, messages);
}

void AmortWindow::FocusFieldToMend(const LoanEntryOutcome& outcome) {
  if (outcome.focus == EntryField::Plan) {
    // The plan is typed on a window of its own.
    if (showPaymentPlan) showPaymentPlan(outcome.planPart, outcome.planAmount);
    return;
  }
  // The "Exact days" option, when it is the method to mend.
  ControlOf(outcome.focus, outcome.focus == EntryField::Method ? 1 : -1).setFocus();
}

bool AmortWindow::CompleteLoan() {
  const LoanEntryOutcome outcome = CheckLoan(plan_);
  if (!outcome.complete) FocusFieldToMend(outcome);
  return outcome.complete;
}

void AmortWindow::ConfirmLoanEntry() {
  ProgramState& s = State();
  if (!CompleteLoan()) return;
  // With the preference, the loan's disclosure stands at the head of the
  // report; its fields are the Truth in Lending window's to mend.
  std::vector<std::string> disclosure;
  if (s.defaults.disclosureAtHead != 0) {
    const EntryDisclosureOptions read = DisclosureOptionsOf(Entry());
    if (read.refused) {
      tk::Beep();
      tk::MsgBox(read.refusal, tk::kOkOnly, "ERROR");
      txtName->setFocus();
      return;
    }
    try {
      disclosure = DisclosureLines(DiscloseLoan(terms, read.options), terms.name);
    } catch (const std::exception&) {
      // No schedule to disclose: the report says why where it stops.
    }
  }

  // Where the schedule goes.
  printDestination = static_cast<std::int16_t>(PrintChoice::None);
  printDestination = static_cast<std::int16_t>(program_.Prtwhere().Ask());
  if (printDestination >= 0) {
    ReportPresentation presentation(program_, printDestination, Entry().name);
    // The heading shows the fields as they stand now.
    const LoanEntry shown = Entry();
    const ScheduleFieldTexts fields{shown.amount, shown.funded, shown.firstDue};
    PresentSchedule(terms, fields, walk, s.dueDays.lastHalf, printDestination, presentation.devices(),
                    presentation.hooks(), {disclosure, terms.name});
  }
  txtName->setFocus();
}

}  // namespace quarlo
