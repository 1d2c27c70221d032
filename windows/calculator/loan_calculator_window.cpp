/*
 * Lays out the calculator's form and wires what typing, leaving a field and clicking do. build()
 * creates the controls first, since setKeys() and setTextBoxHandlers() go through the Refs it
 * fills; onLoad() then recolours the form if need be and writes the start values. The four text
 * boxes share savedText_, refilled as one of them gains the focus and used by Escape. Calc hands
 * the field texts and the frequency index to SolveLoan() and writes its answer back, so the
 * figures live only in the controls.
 */
#include "windows/calculator/loan_calculator_window.h"

#include <functional>

#include "calculator/solve_loan.h"
#include "loan/field_text.h"
#include "loan/loan_terms.h"
#include "schedule/number_picture.h"
#include "toolkit/toolkit.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/program_context.h"

namespace quarlo {

LoanCalculatorWindow::LoanCalculatorWindow(ProgramContext& program, AmortWindow& entryWindow)
    : tk::Window("Lncalc"), program_(program), amort_(entryWindow) {
  program_.state.calculator = this;
}

LoanCalculatorWindow::~LoanCalculatorWindow() {
  // Clears the pointer only while it is still this window's own, so a calculator registered later
  // keeps its place.
  if (program_.state.calculator == this) program_.state.calculator = nullptr;
}

ProgramState& LoanCalculatorWindow::State() { return program_.state; }

void LoanCalculatorWindow::build() {
  // Quit leaves the flag set and the window object outlives the unload. Without this reset the
  // amount field would not save or select its text in the next opening.
  quitting_ = false;
  // clang-format off
  declare({.caption = "LOAN CALCULATOR", .at = {2, 29}, .size = {19, 46}, .bg = tk::kLightGrey, .fg = tk::kBlack,
           .helpTopic = "Loan Calculator"});
  // clang-format on
  buildFields();
  buildFrequencies();
  // clang-format off
  cmdCalc = &put<tk::CommandButton>({.name = "cmdCalc", .at = {14, 0}, .size = {3, 11}, .tab = 17, .caption = "&Calc "});
  // The four buttons are 11 wide and start at columns 0, 11, 22 and 33, so they fill 44 columns:
  // the window's 46 less the two of its frame.
  cmdClear = &put<tk::CommandButton>({.name = "cmdClear", .at = {14, 11}, .size = {3, 11}, .tab = 18, .caption = "Cl&ear"});
  cmdCopy = &put<tk::CommandButton>({.name = "cmdCopy", .at = {14, 22}, .size = {3, 11}, .tab = 19, .caption = "C&opy "});
  cmdQuit = &put<tk::CommandButton>({.name = "cmdQuit", .at = {14, 33}, .size = {3, 11}, .tab = 20, .caption = "&Quit ", .isCancel = true});
  // clang-format on

  setKeys();
  setTextBoxHandlers();
  cmdCalc->onClick = [this] { cmdCalc_Click(); };
  cmdClear->onClick = [this] { cmdClear_Click(); };
  cmdCopy->onClick = [this] { cmdCopy_Click(); };
  cmdQuit->onClick = [this] { cmdQuit_Click(); };
}

void LoanCalculatorWindow::buildFields() {
  // clang-format off
  Label1 = &put<tk::Label>({.name = "Label1", .at = {0, 2}, .size = {1, 39}, .tab = 0, .caption = "Enter `0' for the Variable to Calculate", .fg = tk::kYellow});
  // Each field label's tab number is one below its box's (1 and 2, 3 and 4, and so on). A field
  // put in between shifts the later numbers, because a window may not give one number twice.
  lblLnAmt = &put<tk::Label>({.name = "lblLnAmt", .at = {2, 12}, .size = {1, 12}, .tab = 1, .caption = "Loan &Amount"});
  txtLnAmt = &put<tk::TextBox>({.name = "txtLnAmt", .at = {2, 27}, .size = {1, 13}, .tab = 2, .bg = tk::kWhite});
  lblRate = &put<tk::Label>({.name = "lblRate", .at = {4, 3}, .size = {1, 21}, .tab = 3, .caption = "Annual Interest &Rate"});
  txtRate = &put<tk::TextBox>({.name = "txtRate", .at = {4, 27}, .size = {1, 13}, .tab = 4, .bg = tk::kWhite});
  lblMonths = &put<tk::Label>({.name = "lblMonths", .at = {6, 9}, .size = {1, 15}, .tab = 5, .caption = "&Term in Months"});
  txtMonths = &put<tk::TextBox>({.name = "txtMonths", .at = {6, 27}, .size = {1, 13}, .tab = 6, .bg = tk::kWhite});
  lblPymt = &put<tk::Label>({.name = "lblPymt", .at = {8, 7}, .size = {1, 17}, .tab = 7, .caption = "Periodic &Payment"});
  txtPymt = &put<tk::TextBox>({.name = "txtPymt", .at = {8, 27}, .size = {1, 13}, .tab = 8, .bg = tk::kWhite});
  // clang-format on
}

void LoanCalculatorWindow::buildFrequencies() {
  // clang-format off
  fraFreq = &put<tk::Frame>({.name = "fraFreq", .at = {10, 0}, .size = {4, 44}, .tab = 9, .caption = "&Frequency of Payments"});
  tk::Frame* f = fraFreq;
  // Slot 0 of optFreq stays empty so that the subscript is the frequency's own index; loops over
  // the array therefore start at 1. ApplyStartValues() replaces this first selection at load.
  optFreq[1] = &put<tk::OptionButton>({.name = "optFreq", .index = 1, .in = f, .at = {0, 0}, .size = {1, 10}, .tab = 10, .caption = "Mthly", .value = 1});
  optFreq[2] = &put<tk::OptionButton>({.name = "optFreq", .index = 2, .in = f, .at = {0, 10}, .size = {1, 10}, .tab = 11, .caption = "Qtrly"});
  optFreq[3] = &put<tk::OptionButton>({.name = "optFreq", .index = 3, .in = f, .at = {0, 20}, .size = {1, 12}, .tab = 12, .caption = "SemiAnn"});
  optFreq[4] = &put<tk::OptionButton>({.name = "optFreq", .index = 4, .in = f, .at = {0, 32}, .size = {1, 10}, .tab = 13, .caption = "Annual"});
  Label2 = &put<tk::Label>({.name = "Label2", .in = f, .at = {1, 1}, .size = {1, 9}, .tab = 14, .caption = "Special:", .fg = tk::kBlue});
  optFreq[5] = &put<tk::OptionButton>({.name = "optFreq", .index = 5, .in = f, .at = {1, 11}, .size = {1, 14}, .tab = 15, .caption = "Bi-Weekly", .fg = tk::kBlue});
  optFreq[6] = &put<tk::OptionButton>({.name = "optFreq", .index = 6, .in = f, .at = {1, 26}, .size = {1, 16}, .tab = 16, .caption = "Semi-Monthly", .fg = tk::kBlue});
  // clang-format on
}

void LoanCalculatorWindow::setKeys() {
  // Enter moves on: down the four fields, to the chosen frequency, to Calc.
  auto enterTo = [](tk::Control* from, std::function<tk::Control*()> next) { MoveOnEnter(*from, std::move(next)); };
  // Captures the control's pointer at build time. That holds because a new load builds new
  // controls and sets these handlers again.
  auto fixed = [](tk::Control* c) { return [c] { return c; }; };
  // Escape in a field puts back the text it had when it gained the focus.
  for (tk::TextBox* t : std::initializer_list<tk::TextBox*>{txtLnAmt, txtRate, txtMonths, txtPymt})
    RestoreOnEscape(*t, savedText_);
  enterTo(txtLnAmt, fixed(txtRate));
  enterTo(txtRate, fixed(txtMonths));
  enterTo(txtMonths, fixed(txtPymt));
  // Looked up when Enter is pressed, as the choice changes while the window is open: with 3
  // selected the focus goes to optFreq[3]. With none selected the answer is null, because
  // optFreq[0] holds no control.
  enterTo(txtPymt, [this]() -> tk::Control* {
    const int selected = SelectedFrequency();
    return selected != 0 ? optFreq[selected].get() : nullptr;
  });
  for (int i = 1; i <= 6; ++i) enterTo(optFreq[i], fixed(cmdCalc));
}

void LoanCalculatorWindow::setTextBoxHandlers() {
  for (tk::TextBox* t : std::initializer_list<tk::TextBox*>{txtLnAmt, txtRate, txtMonths, txtPymt}) {
    t->onGotFocus = [this, t] {
      // Quit puts the focus here only on the way out.
      if (t == txtLnAmt && quitting_) return;
      // One string serves the four boxes because only one has the focus at a time. The box being
      // left runs its own handler first, before this text is taken.
      savedText_ = t->text();
      SelectActiveText();
    };
  }
  auto picture = [](tk::TextBox* t, const char* pic) {
    // When the text cannot be put in the picture, the box keeps what was typed.
    t->onLostFocus = [t, pic] { t->setText(FieldTextInPicture(t->text(), pic).value_or(t->text())); };
  };
  picture(txtLnAmt, "########0.00");
  picture(txtMonths, "##0");  // a fractional term shows rounded
  picture(txtPymt, "######0.00");
  txtRate->onLostFocus = [this] {
    // "12%" is read as 12.
    std::string text = txtRate->text();
    // Takes off one sign at most: "7.5%" goes on as "7.5", while "12%%" still ends in one. The
    // empty test must come first, as back() needs a character.
    if (!text.empty() && text.back() == '%') text.pop_back();
    txtRate->setText(FieldTextInPicture(text, "#0.00").value_or(text));
  };
}

// Works from fixed lists, so a control added to the form must be added here too. The design
// colours need no restoring, since the next build() declares them afresh.
void LoanCalculatorWindow::recolourForLcd() {
  bg = tk::kBlue;
  fg = tk::kBrown;
  for (tk::Label* l : std::initializer_list<tk::Label*>{Label1, lblLnAmt, lblRate, lblMonths, lblPymt, Label2}) {
    l->bg = tk::kBlue;
    l->fg = tk::kBrown;
  }
  for (tk::TextBox* t : std::initializer_list<tk::TextBox*>{txtLnAmt, txtRate, txtMonths, txtPymt}) {
    t->bg = tk::kBlue;
    t->fg = tk::kLightGrey;
  }
  for (int i = 1; i <= 6; ++i) {
    optFreq[i]->bg = tk::kBlue;
    optFreq[i]->fg = tk::kLightGrey;
  }
  fraFreq->bg = tk::kBlue;
  for (tk::CommandButton* b : std::initializer_list<tk::CommandButton*>{cmdCalc, cmdClear, cmdCopy, cmdQuit})
    b->bg = tk::kBlue;
}

void LoanCalculatorWindow::onLoad() {
  if (State().LcdScheme()) recolourForLcd();
  ApplyStartValues();
}

void LoanCalculatorWindow::ApplyStartValues() {
  const ProgramDefaults& d = State().defaults;
  txtLnAmt->setText("0.00");
  txtMonths->setText("0");
  txtPymt->setText("0.00");
  txtRate->setText(TrimBlanks(d.defaultRate));
  // A default index that names no frequency becomes Monthly, which keeps the subscript below off
  // the empty slot 0.
  const auto frequency = FrequencyFromIndex(d.defaultFrequency).value_or(PaymentFrequency::Monthly);
  optFreq[static_cast<int>(frequency)]->setValue(true);
}

int LoanCalculatorWindow::SelectedFrequency() const {
  // The options are one group, so at most one is selected.
  for (int i = 1; i <= 6; ++i)
    if (optFreq[i]->value()) return i;
  return 0;
}

void LoanCalculatorWindow::cmdCalc_Click() {
  const SolveOutcome outcome =
      SolveLoan({txtLnAmt->text(), txtRate->text(), txtMonths->text(), txtPymt->text()}, SelectedFrequency());
  // Solved or not, a trailing "%" is gone from the rate before any message.
  txtRate->setText(outcome.fields.rate);
  // On failure the amount, term and payment stay as typed, so the user can correct one and try
  // again.
  if (outcome.solved) {
    txtLnAmt->setText(outcome.fields.amount);
    txtMonths->setText(outcome.fields.term);
    txtPymt->setText(outcome.fields.payment);
  } else {
    tk::Beep();
    tk::MsgBox(outcome.failureMessage, tk::kOkOnly, "E R R O R   M E S S A G E");
  }
  // Comes after the results are written, so when the focus moves here savedText_ takes the solved
  // amount, not the 0 typed for it.
  txtLnAmt->setFocus();
}

void LoanCalculatorWindow::cmdClear_Click() {
  ApplyStartValues();
  txtLnAmt->setFocus();
}

void LoanCalculatorWindow::cmdQuit_Click() {
  // Must be set before the focus moves, because the amount's focus handler tests it.
  quitting_ = true;
  txtLnAmt->setFocus();
  // Stays last: unloading releases the controls, so nothing after it may use them.
  unload();
}

}  // namespace quarlo
