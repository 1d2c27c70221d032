// The amortization entry window: where the user types a loan, and from
// where its schedule goes to the screen or the printer. It starts from the
// program's defaults, keeps track of whether its content has changed since
// it was last saved, rewrites each field in its picture when the user leaves
// it, moves through the fields with Enter, restores a field with Escape and
// hands the entry to the Okay step.
#pragma once

#include <array>
#include <string>

#include "loan/loan_terms.h"
#include "toolkit/window.h"

namespace quarlo {

class AmortWindow : public tk::Window {
 public:
  AmortWindow() : tk::Window("Amort") {}

  tk::Ref<tk::Label> Label1;
  tk::Ref<tk::TextBox> txtName;
  tk::Ref<tk::PictureBox> picCalcInt;
  tk::Ref<tk::Label> Label8;
  std::array<tk::Ref<tk::OptionButton>, 2> optCalc;  // 0 "30 day months", 1 "Exact days"
  tk::Ref<tk::Label> Label2;
  tk::Ref<tk::TextBox> txtAmount;
  tk::Ref<tk::Label> Label3;
  tk::Ref<tk::TextBox> txtRate;
  tk::Ref<tk::Label> Label4;
  tk::Ref<tk::TextBox> txtTerm;
  tk::Ref<tk::Label> Label5;
  tk::Ref<tk::TextBox> txtPymt1;
  tk::Ref<tk::Frame> frmFreq;
  std::array<tk::Ref<tk::OptionButton>, 7> optFreq;  // 1 .. 6, the PaymentFrequency values
  tk::Ref<tk::Label> Label7;
  tk::Ref<tk::Label> lblSMDt;
  tk::Ref<tk::Frame> fraPymt;
  tk::Ref<tk::TextBox> txtPymt;
  tk::Ref<tk::Label> Label6;
  tk::Ref<tk::Label> lblOdd;
  tk::Ref<tk::TextBox> txtOdd;
  tk::Ref<tk::Label> lblStartDt;
  tk::Ref<tk::TextBox> txtStartDt;
  tk::Ref<tk::CheckBox> chkFix;
  tk::Ref<tk::CheckBox> chkBalDue;
  tk::Ref<tk::CommandButton> comOK;
  tk::Ref<tk::CommandButton> comClr;
  tk::Ref<tk::CommandButton> comQuit;

  // Set while the program fills the fields itself: changes then do not count
  // as unsaved input and the due-days choice does not ask.
  bool silent = false;

  // Fills the window from the program's defaults.
  void ApplyDefaults();
  // The Okay step: checks and completes the loan, asks where the schedule
  // goes and presents it.
  void ConfirmLoanEntry();
  void comClr_Click();
  void comQuit_Click();
  // Offers the semi-monthly day pairs (unless silent) and applies the pair.
  void SelectDueDays();

  // The frequency the option buttons select (the last selected of 1 .. 6),
  // Monthly when none is.
  PaymentFrequency SelectedFrequency() const;
  bool ExactDaysSelected() const { return optCalc[1]->value(); }

 protected:
  void build() override;
  void onLoad() override;
  void onPaint() override;
  void onUnload(bool& cancel) override;

 private:
  void buildFields();
  void buildOptions();
  void setKeys();
  void setTextBoxHandlers();
  void setOptionHandlers();
  void recolourForLcd();
  // The funded date field's date, or today when it holds none.
  DayNumber FundedDate() const;
  // Proposes the normal first due date one period after `base`.
  void ProposeFirstDueDate(DayNumber base);
  void TakeCalculatorHandOver();
  void SwitchDateFields(int method, bool leavingTheOptions);
  void optFreq_LostFocus();
  // The date checks of the first due date and the funded date fields.
  void CheckDateField(tk::TextBox& field);
  // Leaving a number field writes it anew in its picture.
  void RewriteNumberField(tk::TextBox& field, const char* picture);
  static bool LeavingForClearOrQuit();
  // Asks whether to save unsaved input first: true when the caller may go
  // on (No), false when it must stop (Yes has saved or Cancel).
  bool MayDiscardInput(const std::string& question);

  std::string savedText_;  // the text a text box had when it gained the focus
};

// The one entry window of the run (loaded when shown).
AmortWindow& Amort();

// The unsaved-input question of Clear, Quit and the exit.
inline constexpr const char* kUnsavedQuestion = "You have not saved your current input.\r\nDo you want to do so now?";

}  // namespace quarlo
