// The amortization entry window: where the user types a loan, and from
// where its schedule goes to the screen or the printer. It starts from the
// program's defaults, keeps track of whether its content has changed since
// it was last saved, rewrites each field in its picture when the user leaves
// it, moves through the fields with Enter, restores a field with Escape and
// hands the entry to the Okay step. Its fields are the entry's
// (entry/loan_entry.h): the controls below are bound to them by name.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "entry/confirm_loan_entry.h"
#include "entry/loan_entry.h"
#include "files/file_stamp.h"
#include "loan/due_dates.h"
#include "loan/loan_terms.h"
#include "toolkit/window.h"

namespace quarlo {

class ProgramContext;
struct ProgramState;

// What the calculator's Copy hands the entry window: its four texts as they
// stand and the frequency it shows.
struct CalculatorHandOver {
  std::string amount, rate, term, payment;
  PaymentFrequency frequency = PaymentFrequency::Monthly;
};

class AmortWindow : public tk::Window {
 public:
  // The program's entry window: `program` knows it as such.
  explicit AmortWindow(ProgramContext& program);
  ~AmortWindow() override;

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

  // The window's own state, kept while it is closed too.
  LoanTerms terms;                    // the loan as the last Okay completed it
  DueDateWalk walk;                   // serial: the first due date the window works with
  std::int16_t printDestination = 0;  // -1 no output, 0 screen, 1 printer
  // The loan file as this program last read or wrote it, so that a save
  // over another program's changes is asked about first.
  files::FileStamp currentFileStamp;

  // The loan's payment plan, typed on the Payment Plan window: empty for a
  // new loan and after Clear, the file's when one is read.
  const PaymentPlan& Plan() const { return plan_; }
  // The Payment Plan window's Okay: the plan the loan is scheduled with
  // from now on; a plan that differs is a change of the entry like any
  // other (unsaved input).
  void TakePaymentPlan(const PaymentPlan& plan);
  // Shows the Payment Plan window for the loan (F8, the menu bar's Payment
  // Plan), with the focus on the field of a part when one is named: the
  // window sets it when it is built, and it is unset while there is none.
  std::function<void(std::optional<PlanPart>, bool amount)> showPaymentPlan;
  // Shows the Truth in Lending window for the loan (F7, the menu bar's
  // Truth in Lending): the window sets it when it is built.
  std::function<void()> showTruthInLending;

  // Fills the window from the program's defaults.
  void ApplyDefaults();
  // The Okay step: checks and completes the loan, asks where the schedule
  // goes and presents it.
  void ConfirmLoanEntry();
  // The Okay step's checks on the fields as they stand, with `plan` as the
  // loan's plan (the one the Payment Plan window shows, taken or not): its
  // boxes shown, its rewrites made in the fields, `terms` the loan when it
  // is complete. Nothing is presented and the focus stays where it is.
  LoanEntryOutcome CheckLoan(const PaymentPlan& plan);
  // After a check that stopped: the focus on the field to mend (the
  // Payment Plan window's for a part of the plan).
  void FocusFieldToMend(const LoanEntryOutcome& outcome);
  // The check of the loan with its own plan, and the focus on the field
  // to mend where it stops: true with `terms` the loan.
  bool CompleteLoan();
  void comClr_Click();
  void comQuit_Click();
  // Offers the semi-monthly day pairs (unless silent) and applies the pair.
  void SelectDueDays();

  // The main menu's Print: the Okay step, with the printer selected in the
  // print destination dialog, when the Okay button takes the focus; not at
  // all when a field's check keeps the focus.
  void RequestPrint();
  bool PrintRequested() const { return printRequested_; }
  // The calculator's Copy: its figures and frequency go into the fields
  // (exact days for bi-weekly and semi-monthly payments), funded today; the
  // first due date is proposed one interval on when the window is next
  // drawn, once.
  void TakeCalculatorFigures(const CalculatorHandOver& handOver);
  // The interval of a Copy not yet taken up by a drawing of the window.
  const std::optional<PaymentInterval>& PendingHandOver() const { return handOver_; }

  // The entry as the fields show it, and its loan data file. The day pair
  // is the program's; the values of the file read last that this program
  // does not know go with it.
  LoanEntry Entry() const;
  files::LoanFileFields LoanFileFields() const;

  // The entry's fields typed on another window (the Truth in Lending
  // window's prepaid finance charge and disclosed APR): the entry window
  // keeps them with its loan, reads them from its loan data file, saves
  // them with it, and starts them anew with a new loan (Clear, a new
  // window). A change set here counts as unsaved input.
  const std::string& HeldText(EntryField field) const;
  void SetHeldText(EntryField field, const std::string& text);

  // The loan data file (loan_file_io.cpp). SaveLoanFile: the save dialog
  // titled "Save As" on the current file's name and folder (the name
  // "*.QRL" and the current directory when there is none), the "FILE
  // EXISTS" question, and the write under the please-wait window.
  void SaveLoanFile();
  // Writes the fields to the file at `path` (its full path). Input counts
  // as saved only after a write that succeeded: a failed save is reported
  // and leaves the input marked unsaved, and the earlier file whole.
  // Returns whether the file was written.
  bool WriteLoanFile(const std::string& path);
  // Reads the file at `path` and fills the window with it, opening the
  // window when it is closed. The file is read whole first: a file that
  // cannot be read is reported and the window is neither opened nor
  // changed, its input no more saved than before. Returns whether the file
  // was read.
  bool ReadLoanFile(const std::string& path);
  // Before a save replaces the file at `path`: when it is the loan data
  // file this program last read or wrote and it has changed on disk since
  // (another program saved it), asks whether to replace it. True to go on.
  bool ConfirmReplacingAChangedFile(const std::string& path);
  // When the program is ended from outside (the terminal closed, a
  // shutdown) with input not saved: the fields go to a new loan data file
  // "recovered-YYYYMMDD-HHMMSS.qrl" in the current directory, else in the
  // user's state folder (files/recovery_file.h), never over anything. Shows
  // nothing. Returns the line for standard error (where the input is, or
  // why it could not be kept), or nothing when there was nothing to keep.
  std::optional<std::string> SaveRecoveryFile();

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
  ProgramState& State();
  const ProgramState& State() const;
  // The control bound to an entry field (Choice: the option `index`).
  tk::Control& ControlOf(EntryField field, int index = -1) const;
  tk::TextBox& TextBoxOf(const EntryFieldSpec& spec) const;
  void buildOptions();
  void setKeys();
  void setTextBoxHandlers();
  void setOptionHandlers();
  void recolourForLcd();
  // The held fields as `from` has them.
  void TakeHeldFields(const LoanEntry& from);
  // The funded date field's date, or today when it holds none.
  DayNumber FundedDate() const;
  // Proposes the first due date of a new loan funded on `base` (one period
  // on; semi-monthly, the pair's day the window proposes, whatever
  // earlier loans left).
  void ProposeFirstDueDate(DayNumber base);
  void TakeCalculatorHandOver();
  void SwitchDateFields(int method, bool leavingTheOptions);
  void optFreq_LostFocus();
  // The date checks of the first due date and the funded date fields.
  void CheckDateField(tk::TextBox& field, const EntryFieldSpec& spec);
  // Leaving a number field writes it anew in its picture.
  void RewriteNumberField(tk::TextBox& field, std::string_view picture);
  static bool LeavingForClearOrQuit();
  // Asks whether to save unsaved input first: true when the caller may go
  // on (No), false when it must stop (Yes has saved or Cancel).
  bool MayDiscardInput(const std::string& question);

  ProgramContext& program_;
  std::string savedText_;        // the text a text box had when it gained the focus
  bool printRequested_ = false;  // the main menu's Print waits for the Okay button
  bool quitting_ = false;        // Quit puts the focus on the name only on the way out
  bool readingFile_ = false;     // a loan file is being read into the fields
  std::optional<PaymentInterval> handOver_;
  std::vector<files::LoanFileValue> keptFileValues_;  // the file's values no field keeps
  PaymentPlan plan_;
  LoanEntry held_;  // the fields typed on another window (OnEntryWindow false)
};

// The field has a control on the entry window.
inline bool OnEntryWindow(const EntryFieldSpec& spec) { return spec.window == EntryFieldWindow::Entry; }

// The unsaved-input question of Clear, Quit and the exit.
inline constexpr const char* kUnsavedQuestion = "You have not saved your current input.\r\nDo you want to do so now?";

}  // namespace quarlo
