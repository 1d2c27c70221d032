// The loan calculator window: loan amount, annual rate, term in months and
// periodic payment with a row of payment frequencies. Calc solves for the
// field entered as 0, Clear puts the start values back, Copy carries the
// figures and the frequency into the entry window for a schedule, Quit
// closes it. The window keeps no figures between openings: every opening
// starts from the program's default rate and frequency.
#pragma once

#include <array>
#include <string>

#include "toolkit/window.h"

namespace quarlo {

class AmortWindow;
class ProgramContext;
struct ProgramState;

class LoanCalculatorWindow : public tk::Window {
 public:
  // Copy fills `entryWindow`; `program` knows this window as its calculator.
  LoanCalculatorWindow(ProgramContext& program, AmortWindow& entryWindow);
  ~LoanCalculatorWindow() override;

  tk::Ref<tk::Label> Label1;
  tk::Ref<tk::Label> lblLnAmt;
  tk::Ref<tk::TextBox> txtLnAmt;
  tk::Ref<tk::Label> lblRate;
  tk::Ref<tk::TextBox> txtRate;
  tk::Ref<tk::Label> lblMonths;
  tk::Ref<tk::TextBox> txtMonths;
  tk::Ref<tk::Label> lblPymt;
  tk::Ref<tk::TextBox> txtPymt;
  tk::Ref<tk::Frame> fraFreq;
  std::array<tk::Ref<tk::OptionButton>, 7> optFreq;  // 1 .. 6, the PaymentFrequency values
  tk::Ref<tk::Label> Label2;
  tk::Ref<tk::CommandButton> cmdCalc;
  tk::Ref<tk::CommandButton> cmdClear;
  tk::Ref<tk::CommandButton> cmdCopy;
  tk::Ref<tk::CommandButton> cmdQuit;

  // Amount "0.00", term "0", payment "0.00", the default rate without its
  // blanks and the default frequency (Monthly when the default is none).
  void ApplyStartValues();
  // Solves for the field entered as 0 and writes all four results, or rings
  // the bell and shows why it cannot; the focus goes to the amount either way.
  void cmdCalc_Click();
  void cmdClear_Click();
  // Copies the four field texts and the frequency into the entry window,
  // opening it when it is closed, and brings it to the front with its
  // first due date to be proposed from today.
  void cmdCopy_Click();
  void cmdQuit_Click();

  // The index 1 .. 6 of the selected frequency option, 0 when none is.
  int SelectedFrequency() const;

 protected:
  void build() override;
  void onLoad() override;

 private:
  ProgramState& State();
  void buildFields();
  void buildFrequencies();
  void setKeys();
  void setTextBoxHandlers();
  void recolourForLcd();

  ProgramContext& program_;
  AmortWindow& amort_;
  std::string savedText_;  // the text a text box had when it gained the focus
  bool quitting_ = false;  // Quit puts the focus on the amount only on the way out
};

// The Copy question when the entry window holds unsaved input.
inline constexpr const char* kCopyUnsavedQuestion =
    "You have not saved your current Amortization\r\ninput.  Do you want to do so now?";

}  // namespace quarlo
