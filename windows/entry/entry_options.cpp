// The entry window's frequency and interest-method options and the choice of
// the semi-monthly due days.
#include <cmath>

#include "loan/calendar.h"
#include "loan/field_text.h"
#include "schedule/number_reader.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/program_state.h"

namespace quarlo {
namespace {

const std::string kConflict = "Bi-weekly and Semi-monthly payment schedules" + tk::NL +
                              "REQUIRE that interest be calculated using exact" + tk::NL + "number of days." + tk::NL +
                              tk::NL + "Do you want to reset the calculation method to" + tk::NL + "'Exact Days' now?";

// A null control counts as no option, so with the focus on nothing the frequency checks go on as
// if the group had been left.
bool IsOption(const tk::Control* c) { return c && c->kind() == tk::ControlKind::OptionButton; }

}  // namespace

// A click passes its own index, so the date fields trade places at once; leaving a method option
// passes whichever is selected by then. optFreq[0] gets no handler, as the frequencies run from 1
// to 6.
void AmortWindow::setOptionHandlers() {
  for (int i = 0; i < 2; ++i) {
    optCalc[i]->onClick = [this, i] { SwitchDateFields(i, false); };
    optCalc[i]->onLostFocus = [this] { SwitchDateFields(ExactDaysSelected() ? 1 : 0, true); };
  }
  for (int i = 1; i <= 6; ++i) optFreq[i]->onLostFocus = [this] { optFreq_LostFocus(); };
}

// Exact days want the funded date, 30-day months the odd days: the two
// fields trade places, and the odd days start again from 0.
void AmortWindow::SwitchDateFields(int method, bool leavingTheOptions) {
  ProgramState& s = State();
  // The field is written from the walk, so text in it that the walk has not taken up is lost. A
  // caller filling the fields has to switch the method first, as ReadLoanFile does.
  if (IsCalendarDay(walk.serial)) txtPymt1->setText(FormatDate(walk.serial));
  const bool exact = method == static_cast<int>(InterestMethod::ExactDays);
  lblOdd->setCaption(exact ? "Loan funde&d:" : "Odd &Days to 1st pymt:");
  txtOdd->setText("0");
  txtOdd->visible = !exact;
  txtStartDt->visible = exact;
  // A click stops here: the tag keeps the method last left, so clicking to and fro and ending
  // where it began marks nothing unsaved.
  if (!leavingTheOptions) return;
  const std::string selected = ExactDaysSelected() ? "1" : "0";
  if (selected != picCalcInt->tag) s.unsavedInput = true;
  picCalcInt->tag = selected;
}

void AmortWindow::optFreq_LostFocus() {
  ProgramState& s = State();
  int i = 0;
  // Stops at the first selected button; with none selected i stays 0, which matches no frequency
  // below.
  for (int k = 1; k <= 6 && i == 0; ++k)
    if (optFreq[k]->value()) i = k;
  // Recorded ahead of the questions, so a new frequency counts as unsaved input even when they are
  // answered with No.
  if (std::to_string(i) != frmFreq->tag) s.unsavedInput = true;
  frmFreq->tag = std::to_string(i);
  if (i != static_cast<int>(PaymentFrequency::SemiMonthly)) lblSMDt->visible = false;
  // Moving inside the group with the arrow keys asks nothing yet.
  if (IsOption(tk::ActiveControl())) return;
  const bool special =
      i == static_cast<int>(PaymentFrequency::BiWeekly) || i == static_cast<int>(PaymentFrequency::SemiMonthly);
  // i is 3 or whichever value is special here, never 0, so optFreq[i] below is a real button.
  if (special && !ExactDaysSelected()) {
    tk::Beep();
    if (tk::MsgBox(kConflict, tk::kYesNo, "CONFLICTING OPTIONS") != tk::kYes) {
      optFreq[i]->setFocus();
      return;
    }
    optCalc[1]->setFocus();
    optCalc[1]->setValue(true);
    if (i == static_cast<int>(PaymentFrequency::BiWeekly)) {
      tk::MsgBox("Please verify 1st payment date.", tk::kOkOnly, "REMINDER");
      txtPymt->setFocus();
    }
  } else if (i == static_cast<int>(PaymentFrequency::BiWeekly)) {
    // Two weeks after funding is the natural first payment; anything else
    // may be a slip.
    if (walk.serial - FundedDate() != 14) {
      tk::MsgBox("Please verify 1st payment date.", tk::kOkOnly, "REMINDER");
      txtPymt1->setFocus();
      txtPymt->setFocus();
    }
  }
  if (i == static_cast<int>(PaymentFrequency::SemiMonthly)) SelectDueDays();
}

void AmortWindow::SelectDueDays() {
  SemiMonthlyDueDays& dueDays = State().dueDays;
  if (!silent) {
    std::string prompt = "Select the dates on which semi-monthly payments will be made:" + tk::NL + tk::NL;
    for (int k = 1; k <= 4; ++k) prompt += std::to_string(k) + ".  " + std::string(DayPairName(k)) + tk::NL;
    prompt += tk::NL + "(* Verify 1st pymt date after making selection)";
    // The box opens on the pair in use, so accepting it unchanged keeps that pair.
    std::string answer = std::to_string(dueDays.pairIndex);
    for (;;) {
      answer = tk::InputBox(prompt, "PAYMENT DUE DATES", answer);
      // A blank answer leaves before anything is applied: pair, days and label stay as they were.
      if (TrimBlanks(answer).empty()) {
        optFreq[6]->setFocus();
        return;
      }
      // Halves round to the even number by default: 4.5 gives 4 and is taken, 0.5 gives 0 and is
      // asked again. The range is tested on the double, so a huge answer never reaches the
      // narrowing cast.
      const double pair = std::nearbyint(ReadLeadingNumber(answer));
      if (pair >= 1 && pair <= 4) {
        dueDays.pairIndex = static_cast<std::int16_t>(pair);
        break;
      }
      tk::Beep();  // and ask again, with the rejected answer to correct
    }
  }
  lblSMDt->setCaption(std::string(ApplyDayPair(dueDays, dueDays.pairIndex)));
  lblSMDt->visible = true;
  if (!silent) {
    optCalc[1]->setFocus();
    txtPymt->setFocus();
  }
}

}  // namespace quarlo
