// The Truth in Lending window: the disclosure of the loan on the entry
// window, as a loan officer hands it to the borrower. The four boxes
// (ANNUAL PERCENTAGE RATE, FINANCE CHARGE, Amount Financed, Total of
// Payments), the EU's annual percentage rate of charge, the payment
// schedule, the prepaid finance charge and a disclosed APR to type (kept
// with the entry window's loan and its file), that APR held to Regulation
// Z's tolerance in words, its print on the screen or the printer, and the
// preference that puts the disclosure at the head of every schedule report.
//
// It opens over the whole screen below the menu bar, modal, once the
// entry window's loan passes the Okay step's checks (their questions and
// messages as Okay shows them); a loan they refuse leaves it closed, with
// the focus on the field to mend.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "disclosure/loan_disclosure.h"
#include "loan/loan_terms.h"
#include "toolkit/window.h"

namespace quarlo {

class AmortWindow;
class ProgramContext;
struct ProgramState;

class TruthInLendingWindow : public tk::Window {
 public:
  // The entry window's F7 opens it.
  TruthInLendingWindow(ProgramContext& program, AmortWindow& entryWindow);
  ~TruthInLendingWindow() override;

  tk::Ref<tk::Label> lblName;
  tk::Ref<tk::Label> lblDate;
  // The four boxes: their frames, titles, explanations and figures.
  std::array<tk::Ref<tk::Frame>, 4> fraBox;
  std::array<tk::Ref<tk::Label>, 4> lblBoxTitle;
  std::array<tk::Ref<tk::Label>, 4> lblBoxText;
  std::array<tk::Ref<tk::Label>, 4> lblBoxFigure;  // 0 APR, 1 finance charge, 2 amount financed, 3 total of payments
  tk::Ref<tk::Label> lblAprc;
  tk::Ref<tk::Label> Label1;  // "Your payment schedule will be:"
  tk::Ref<tk::Label> lblHeads;
  tk::Ref<tk::ListBox> lstSchedule;
  tk::Ref<tk::Label> lblNotes;
  tk::Ref<tk::Label> Label2;
  tk::Ref<tk::TextBox> txtPrepaid;
  tk::Ref<tk::Label> Label3;
  tk::Ref<tk::TextBox> txtDiscApr;
  tk::Ref<tk::Label> Label4;
  tk::Ref<tk::CheckBox> chkHead;  // the preference: the disclosure at the head of the schedule report
  tk::Ref<tk::Label> lblTolerance;
  tk::Ref<tk::CommandButton> cmdPrint;
  tk::Ref<tk::CommandButton> cmdClose;

  // The menu's Truth in Lending and F7 on the entry window: the Okay
  // step's checks of the entry window's loan, then the window, modal, or
  // the entry window with the box that stopped them.
  void Open();
  // The disclosure shown: of the loan the checks completed, with the
  // prepaid finance charge and the disclosed APR the entry window holds.
  const std::optional<LoanDisclosure>& Disclosure() const { return disclosure_; }

  // Print: the print destination dialog, then the disclosure on the screen
  // or the printer as a schedule goes there.
  void cmdPrint_Click();
  void cmdClose_Click() { unload(); }
  // The box sets the preference and saves it where File, Preferences
  // saves; the window opens showing the one in force.
  void chkHead_Click();

 protected:
  void build() override;
  void onLoad() override;

 private:
  ProgramState& State();
  void buildBoxes();
  void setKeys();
  void recolourForLcd();
  // Works the disclosure out anew and shows it; a field no disclosure can
  // take leaves the figures empty and says why.
  void Recompute();
  void Show();
  // Leaving a field: checked and rewritten, kept by the entry window, the
  // figures worked out again; a text no disclosure can take is refused in
  // a box and the field keeps the focus.
  void LeavePrepaid();
  void LeaveDisclosedApr();
  static bool LeavingForClose();
  void ShowHeadInForce();

  ProgramContext& program_;
  AmortWindow& amort_;
  LoanTerms terms_;  // the loan as the checks completed it
  std::optional<LoanDisclosure> disclosure_;
  std::string savedText_;     // the text a field had when it gained the focus
  bool showingHead_ = false;  // the box shows the preference, no choice of the user's
};

}  // namespace quarlo
