#include "windows/entry/amort_window.h"

#include "loan/field_text.h"

#include "loan/calendar.h"
#include "loan/due_dates.h"
#include "loan/entry_date.h"
#include "schedule/number_picture.h"
#include "schedule/number_reader.h"
#include "toolkit/keys.h"
#include "toolkit/toolkit.h"
#include "windows/entry/loan_file_io.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/program_context.h"

namespace quarlo {
namespace {

// The closing prompt asks on one line.
constexpr const char* kUnsavedOneLine = "You have not saved your current input.  Do you want to do so now?";

}  // namespace

AmortWindow::AmortWindow(ProgramContext& program) : tk::Window("Amort"), program_(program) {
  program_.state.entryWindow = this;
}

AmortWindow::~AmortWindow() {
  if (program_.state.entryWindow == this) program_.state.entryWindow = nullptr;
}

ProgramState& AmortWindow::State() { return program_.state; }
const ProgramState& AmortWindow::State() const { return program_.state; }

tk::Control& AmortWindow::ControlOf(EntryField field, int index) const {
  const EntryFieldSpec& spec = SpecOf(field);
  tk::Control* control = find(std::string(spec.control), index);
  if (!control) throw tk::ControlUnloaded("the entry window shows no " + std::string(spec.control));
  return *control;
}

tk::TextBox& AmortWindow::TextBoxOf(const EntryFieldSpec& spec) const {
  return static_cast<tk::TextBox&>(ControlOf(spec.field));
}

const std::string& AmortWindow::HeldText(EntryField field) const { return held_.*SpecOf(field).text; }

void AmortWindow::SetHeldText(EntryField field, const std::string& text) {
  std::string& held = held_.*SpecOf(field).text;
  if (held == text) return;
  held = text;
  if (!silent) State().unsavedInput = true;
}

LoanEntry AmortWindow::Entry() const {
  LoanEntry entry;
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (!OnEntryWindow(spec)) {
      entry.*spec.text = held_.*spec.text;
      continue;
    }
    switch (spec.kind) {
      case EntryFieldKind::Text:
      case EntryFieldKind::Number:
      case EntryFieldKind::Date:
        entry.*spec.text = TextBoxOf(spec).text();
        break;
      case EntryFieldKind::Check:
        entry.*spec.number = static_cast<std::int16_t>(static_cast<tk::CheckBox&>(ControlOf(spec.field)).value());
        break;
      case EntryFieldKind::Choice: {
        // The selected button of the group; 0 when none is.
        std::int16_t chosen = 0;
        for (int i = spec.lowest; i <= spec.highest; ++i)
          if (static_cast<tk::OptionButton&>(ControlOf(spec.field, i)).value()) chosen = static_cast<std::int16_t>(i);
        entry.*spec.number = chosen;
        break;
      }
      case EntryFieldKind::DayPair:
        break;  // the program's, not the window's
      case EntryFieldKind::PlanPart:
        break;  // the plan, whole, below
    }
  }
  entry.plan = plan_;
  return entry;
}

void AmortWindow::TakePaymentPlan(const PaymentPlan& plan) {
  if (plan == plan_) return;
  plan_ = plan;
  if (!silent) State().unsavedInput = true;
}

files::LoanFileFields AmortWindow::LoanFileFields() const {
  files::LoanFileFields file = LoanFileOfEntry(Entry(), State().dueDays.pairIndex);
  file.values.insert(file.values.end(), keptFileValues_.begin(), keptFileValues_.end());
  return file;
}

void AmortWindow::build() {
  using tk::Align;
  printRequested_ = quitting_ = readingFile_ = false;
  handOver_.reset();
  keptFileValues_.clear();
  plan_ = {};  // a new loan is proposed without one
  // clang-format off
  declare({.caption = "Amortization Schedule", .at = {0, 3}, .size = {23, 62}, .bg = tk::kLightGrey,
           .fg = tk::kBlack, .helpTopic = "Amortization Schedule"});
  Label1 = &put<tk::Label>({.name = "Label1", .at = {0, 2}, .size = {1, 6}, .tab = 0, .caption = "&Name:", .align = Align::Right});
  txtName = &put<tk::TextBox>({.name = "txtName", .at = {0, 9}, .size = {1, 48}, .tab = 1, .bg = tk::kWhite});
  picCalcInt = &put<tk::PictureBox>({.name = "picCalcInt", .at = {1, 2}, .size = {3, 56}, .tab = 2});
  tk::PictureBox* pic = picCalcInt;
  Label8 = &put<tk::Label>({.name = "Label8", .in = pic, .at = {0, 0}, .size = {1, 19}, .tab = 3, .caption = "&Calculate interest:", .fg = tk::kBlue});
  optCalc[0] = &put<tk::OptionButton>({.name = "optCalc", .index = 0, .in = pic, .at = {0, 21}, .size = {1, 17}, .tab = 4, .caption = "30 day months", .fg = tk::kBlue, .value = 1});
  optCalc[1] = &put<tk::OptionButton>({.name = "optCalc", .index = 1, .in = pic, .at = {0, 40}, .size = {1, 14}, .tab = 5, .caption = "Exact days", .fg = tk::kBlue});
  Label2 = &put<tk::Label>({.name = "Label2", .at = {4, 3}, .size = {1, 12}, .tab = 6, .caption = "Loan &Amount:"});
  txtAmount = &put<tk::TextBox>({.name = "txtAmount", .at = {4, 16}, .size = {1, 13}, .tab = 7, .bg = tk::kWhite, .text = "0.00"});
  Label3 = &put<tk::Label>({.name = "Label3", .at = {4, 33}, .size = {1, 15}, .tab = 8, .caption = "Interest &Rate:", .align = Align::Right});
  txtRate = &put<tk::TextBox>({.name = "txtRate", .at = {4, 49}, .size = {1, 8}, .tab = 9, .bg = tk::kWhite, .text = "0.00"});
  Label4 = &put<tk::Label>({.name = "Label4", .at = {6, 2}, .size = {1, 16}, .tab = 10, .caption = "&Term in Months:", .align = Align::Right});
  txtTerm = &put<tk::TextBox>({.name = "txtTerm", .at = {6, 19}, .size = {1, 10}, .tab = 11, .bg = tk::kWhite});
  Label5 = &put<tk::Label>({.name = "Label5", .at = {6, 31}, .size = {1, 14}, .tab = 12, .caption = "&1st Pymt due:"});
  txtPymt1 = &put<tk::TextBox>({.name = "txtPymt1", .at = {6, 44}, .size = {1, 13}, .tab = 13, .bg = tk::kWhite, .text = "mm/dd/yyyy"});
  // clang-format on
  buildOptions();
  // clang-format off
  fraPymt = &put<tk::Frame>({.name = "fraPymt", .at = {8, 31}, .size = {6, 27}, .tab = 23, .caption = "Periodic &Payment:"});
  txtPymt = &put<tk::TextBox>({.name = "txtPymt", .in = fraPymt, .at = {0, 7}, .size = {3, 12}, .tab = 24, .text = "0.00", .border = true});
  Label6 = &put<tk::Label>({.name = "Label6", .in = fraPymt, .at = {3, 2}, .size = {1, 22}, .tab = 25, .caption = "(Enter `0' to compute)", .fg = tk::kRed});
  lblOdd = &put<tk::Label>({.name = "lblOdd", .at = {14, 30}, .size = {1, 22}, .tab = 26, .caption = "Odd &Days to 1st pymt:"});
  txtOdd = &put<tk::TextBox>({.name = "txtOdd", .at = {14, 51}, .size = {1, 6}, .tab = 27, .bg = tk::kWhite, .text = "0"});
  lblStartDt = &put<tk::Label>({.name = "lblStartDt", .at = {14, 32}, .size = {1, 12}, .tab = 28, .caption = "Loan funde&d:", .visible = false});
  txtStartDt = &put<tk::TextBox>({.name = "txtStartDt", .at = {14, 44}, .size = {1, 13}, .tab = 29, .bg = tk::kWhite, .visible = false});
  chkFix = &put<tk::CheckBox>({.name = "chkFix", .at = {16, 32}, .size = {1, 25}, .tab = 30, .caption = "F&ixed Principal Pymts"});
  chkBalDue = &put<tk::CheckBox>({.name = "chkBalDue", .at = {17, 32}, .size = {1, 25}, .tab = 31, .caption = "F&ull Payout/Last Pymt", .value = 1});
  comOK = &put<tk::CommandButton>({.name = "comOK", .at = {18, 2}, .size = {3, 16}, .tab = 32, .caption = "&Okay"});
  comClr = &put<tk::CommandButton>({.name = "comClr", .at = {18, 22}, .size = {3, 16}, .tab = 33, .caption = "Clear &Values"});
  comQuit = &put<tk::CommandButton>({.name = "comQuit", .at = {18, 42}, .size = {3, 16}, .tab = 34, .caption = "&Quit", .isCancel = true});
  // clang-format on

  setKeys();
  setTextBoxHandlers();
  setOptionHandlers();
  comOK->onClick = [this] { ConfirmLoanEntry(); };
  comOK->onGotFocus = [this] {
    // The main window's Print command waits for the Okay button.
    if (!printRequested_) return;
    printRequested_ = false;
    ConfirmLoanEntry();
  };
  comClr->onClick = [this] { comClr_Click(); };
  comQuit->onClick = [this] { comQuit_Click(); };
  // From any field: F7 the loan's Truth in Lending disclosure, F8 its
  // payment plan.
  onKeyDown = [this](int& keyCode, int shift) {
    if (shift != 0) return;
    if (keyCode == tk::key::Fn(7) && showTruthInLending) {
      keyCode = 0;
      showTruthInLending();
    } else if (keyCode == tk::key::Fn(8) && showPaymentPlan) {
      keyCode = 0;
      showPaymentPlan(std::nullopt, false);
    }
  };
}

void AmortWindow::buildOptions() {
  // clang-format off
  frmFreq = &put<tk::Frame>({.name = "frmFreq", .at = {8, 2}, .size = {10, 27}, .tab = 14, .caption = "&Frequency of Payments:"});
  tk::Frame* f = frmFreq;
  optFreq[1] = &put<tk::OptionButton>({.name = "optFreq", .index = 1, .in = f, .at = {0, 4}, .size = {1, 16}, .tab = 15, .caption = "Monthly", .value = 1});
  optFreq[2] = &put<tk::OptionButton>({.name = "optFreq", .index = 2, .in = f, .at = {1, 4}, .size = {1, 16}, .tab = 16, .caption = "Quarterly"});
  optFreq[3] = &put<tk::OptionButton>({.name = "optFreq", .index = 3, .in = f, .at = {2, 4}, .size = {1, 16}, .tab = 17, .caption = "Semi-Annual"});
  optFreq[4] = &put<tk::OptionButton>({.name = "optFreq", .index = 4, .in = f, .at = {3, 4}, .size = {1, 16}, .tab = 18, .caption = "Annual"});
  Label7 = &put<tk::Label>({.name = "Label7", .in = f, .at = {4, 4}, .size = {1, 16}, .tab = 19, .caption = "... Special ...", .fg = tk::kBlue});
  optFreq[5] = &put<tk::OptionButton>({.name = "optFreq", .index = 5, .in = f, .at = {5, 4}, .size = {1, 16}, .tab = 20, .caption = "Bi-Weekly", .fg = tk::kBlue});
  optFreq[6] = &put<tk::OptionButton>({.name = "optFreq", .index = 6, .in = f, .at = {6, 4}, .size = {1, 17}, .tab = 21, .caption = "Semi-Monthly:", .fg = tk::kBlue});
  lblSMDt = &put<tk::Label>({.name = "lblSMDt", .in = f, .at = {7, 8}, .size = {1, 13}, .tab = 22, .caption = "1st && 16th", .fg = tk::kRed, .visible = false});
  // clang-format on
}

void AmortWindow::setKeys() {
  // Enter moves on through the fields in the window's own order.
  auto enterTo = [](tk::Control* from, std::function<tk::Control*()> next) { MoveOnEnter(*from, std::move(next)); };
  auto fixed = [](tk::Control* c) { return [c] { return c; }; };
  auto selectedOf = [](auto& group) {
    return [&group]() -> tk::Control* {
      for (tk::OptionButton* o : group)
        if (o && o->value()) return o;
      return nullptr;
    };
  };
  // Escape in a text box puts back the text it had when it gained the focus.
  for (const EntryFieldSpec& spec : kEntryFields)
    if (spec.text && OnEntryWindow(spec)) RestoreOnEscape(TextBoxOf(spec), savedText_);
  enterTo(txtName, selectedOf(optCalc));
  for (tk::OptionButton* o : optCalc) enterTo(o, fixed(txtAmount));
  enterTo(txtAmount, fixed(txtRate));
  enterTo(txtRate, fixed(txtTerm));
  enterTo(txtTerm, fixed(txtPymt1));
  enterTo(txtPymt1, selectedOf(optFreq));
  for (int i = 1; i <= 6; ++i) enterTo(optFreq[i], fixed(txtPymt));
  enterTo(txtPymt, [this]() -> tk::Control* { return txtOdd->visible ? txtOdd : txtStartDt; });
  enterTo(txtOdd, fixed(chkFix));
  enterTo(txtStartDt, fixed(chkFix));
  enterTo(chkFix, fixed(chkBalDue));
  enterTo(chkBalDue, fixed(comOK));
}

void AmortWindow::setTextBoxHandlers() {
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (!spec.text || !OnEntryWindow(spec)) continue;
    tk::TextBox* t = &TextBoxOf(spec);
    t->onGotFocus = [this, t] {
      // After Quit the window only closes: nothing to keep or select.
      if (t == txtName && quitting_) {
        quitting_ = false;
        return;
      }
      savedText_ = t->text();
      SelectActiveText();
    };
    t->onChange = [this] {
      if (!silent) State().unsavedInput = true;
    };
    // Leaving a field rewrites it in its picture, or checks its date.
    if (spec.kind == EntryFieldKind::Number)
      t->onLostFocus = [this, t, picture = spec.picture] { RewriteNumberField(*t, picture); };
    if (spec.kind == EntryFieldKind::Date) t->onLostFocus = [this, t, &spec] { CheckDateField(*t, spec); };
  }
  txtPymt1->onChange = [this] {
    if (!silent) State().unsavedInput = true;
    // A loan file being read sets the first due date the window works with.
    if (readingFile_)
      if (auto day = ParseDate(txtPymt1->text())) walk.serial = *day;
  };
}

// A field's check is passed over when the focus goes to a command button
// other than Okay: Clear or Quit.
bool AmortWindow::LeavingForClearOrQuit() {
  const tk::Control* next = tk::ActiveControl();
  return next && next->kind() == tk::ControlKind::CommandButton && next->caption() != "&Okay";
}

void AmortWindow::RewriteNumberField(tk::TextBox& field, std::string_view picture) {
  // A number beyond any amount is kept to be mended, unless the entry is
  // being thrown away.
  RewriteInPicture(field, picture, LeavingForClearOrQuit());
}

void AmortWindow::CheckDateField(tk::TextBox& field, const EntryFieldSpec& spec) {
  if (LeavingForClearOrQuit()) return;  // the entry is about to be thrown away
  if (auto day = ReadEntryDate(field.text())) {
    field.setText(FormatDate(*day));
    if (spec.field == EntryField::FirstDue) walk.serial = *day;
    return;
  }
  if (spec.beepOnRefusal) tk::Beep();
  tk::MsgBox(std::string(spec.refusal), tk::kOkOnly, std::string(spec.refusalTitle));
  field.setFocus();
}

PaymentFrequency AmortWindow::SelectedFrequency() const {
  int selected = 1;
  for (int i = 1; i <= 6; ++i)
    if (optFreq[i]->value()) selected = i;
  return *FrequencyFromIndex(selected);
}

DayNumber AmortWindow::FundedDate() const {
  if (auto day = ParseDate(txtStartDt->text())) return *day;
  return Today();
}

void AmortWindow::ProposeFirstDueDate(DayNumber base) {
  ProgramState& s = State();
  const PaymentFrequency f = SelectedFrequency();
  try {
    NewLoanFirstDueDate(walk, s.dueDays, base, f, LookupFrequency(f).intervalCount);
  } catch (const CalendarError&) {
    // A base at the calendar's end has no period after it: the base itself
    // stands in, a date the user can see and mend.
    TakeDate(walk, base);
  }
}

void AmortWindow::onLoad() {
  ProgramState& s = State();
  program_.Prtwhere();  // loaded hidden; it keeps its last choice from now on
  silent = true;
  if (s.LcdScheme()) RecolourForLcd(*this);
  ApplyDefaults();
  if (ReadLeadingNumber(txtPymt1->text()) == 0) ProposeFirstDueDate(FundedDate());
  picCalcInt->tag = ExactDaysSelected() ? "1" : "0";
  frmFreq->tag = std::to_string(static_cast<int>(SelectedFrequency()));
  if (SelectedFrequency() == PaymentFrequency::SemiMonthly) {
    if (s.dueDays.pairIndex == 0) s.dueDays.pairIndex = 1;
    SelectDueDays();
  }
  txtPymt1->setText(FormatDate(walk.serial));
  silent = false;
}

void AmortWindow::ApplyDefaults() {
  ProgramState& s = State();
  // The fields the preferences fill, as a new entry has them.
  const LoanEntry start = NewEntry(s.defaults);
  txtName->setText(start.name);
  txtRate->setText(start.rate);
  if (txtStartDt->text().empty()) txtStartDt->setText(start.funded);
  const auto frequency = *FrequencyFromIndex(start.frequency);
  optFreq[start.frequency]->setValue(true);
  if (frequency == PaymentFrequency::SemiMonthly) {
    if (s.dueDays.pairIndex == 0) s.dueDays.pairIndex = 1;
    SelectDueDays();
  } else {
    lblSMDt->visible = false;
  }
  if (ReadLeadingNumber(txtPymt1->text()) == 0) {
    ProposeFirstDueDate(FundedDate());
    txtPymt1->setText(FormatDate(walk.serial));
  }
  chkFix->setValue(start.fixedPrincipal);
  chkBalDue->setValue(start.fullPayout);
  const bool exact = start.ExactDays();
  optCalc[start.method]->setValue(true);
  lblOdd->setCaption(exact ? "Loan funde&d:" : "Odd &Days to 1st pymt:");
  txtOdd->setText("0");
  txtOdd->visible = !exact;
  txtStartDt->visible = exact;
  TakeHeldFields(start);
}

void AmortWindow::TakeHeldFields(const LoanEntry& from) {
  for (const EntryFieldSpec& spec : kEntryFields)
    if (!OnEntryWindow(spec)) held_.*spec.text = from.*spec.text;
}

void AmortWindow::onPaint() {
  if (handOver_) TakeCalculatorHandOver();
  // What waited for this drawing is over, taken up or not.
  handOver_.reset();
  printRequested_ = quitting_ = false;
}

void AmortWindow::RequestPrint() {
  printRequested_ = true;
  program_.Prtwhere().optPrinter->setValue(true);
  // The Okay button takes the request up when it gains the focus.
  comOK->setFocus();
  if (printRequested_) {
    // It had the focus already, or a field's check kept the focus: the
    // request is taken up now, or not at all, and never later by surprise.
    printRequested_ = false;
    if (comOK->hasFocus()) ConfirmLoanEntry();
  }
}

void AmortWindow::TakeCalculatorFigures(const CalculatorHandOver& handOver) {
  // The texts as they stand: the window rewrites them in its own pictures
  // when the user leaves its fields.
  txtAmount->setText(handOver.amount);
  txtRate->setText(handOver.rate);
  txtTerm->setText(handOver.term);
  txtPymt->setText(handOver.payment);
  lblSMDt->visible = handOver.frequency == PaymentFrequency::SemiMonthly;
  const float periodsPerYear = LookupFrequency(handOver.frequency).periodsPerYear;
  optFreq[static_cast<int>(handOver.frequency)]->setValue(true);
  // Bi-weekly and semi-monthly payments are only worked out on exact days.
  if (periodsPerYear > 12) optCalc[1]->setValue(true);
  // Funded today; the first due date follows from it when the window is drawn.
  txtPymt1->setText("");
  txtStartDt->setText(FormatDate(Today()));
  handOver_ = IntervalForPeriods(periodsPerYear);
}

void AmortWindow::TakeCalculatorHandOver() {
  ProgramState& s = State();
  if (txtStartDt->text().empty()) txtStartDt->setText(FormatDate(Today()));
  const int intervalCount = handOver_->intervalCount;
  if (intervalCount >= 13) optCalc[1]->setValue(true);
  // The semi-monthly pair before the step, which would otherwise aim at day 0.
  if (SelectedFrequency() == PaymentFrequency::SemiMonthly) {
    if (s.dueDays.pairIndex == 0) s.dueDays.pairIndex = 1;
    const bool wasSilent = silent;
    silent = true;
    SelectDueDays();
    silent = wasSilent;
  }
  try {
    NewLoanFirstDueDate(walk, s.dueDays, FundedDate(), SelectedFrequency(), intervalCount);
  } catch (const CalendarError& e) {
    tk::MsgBox(e.what(), tk::kOkOnly, "ERROR");
    return;
  }
  txtPymt1->setText(FormatDate(walk.serial));
}

bool AmortWindow::MayDiscardInput(const std::string& question) {
  if (!State().unsavedInput) return true;
  const int answer = tk::MsgBox(question, tk::kYesNoCancel, "CAUTION");
  if (answer == tk::kYes) {
    SaveLoanFile();
    return false;
  }
  return answer == tk::kNo;
}

void AmortWindow::comClr_Click() {
  if (!MayDiscardInput(kUnsavedQuestion)) return;
  ProgramState& s = State();
  s.unsavedInput = false;
  s.currentFileSpec.clear();
  keptFileValues_.clear();  // a new loan
  plan_ = {};
  silent = true;
  ApplyDefaults();
  txtName->setText("");
  txtAmount->setText("0.00");
  txtTerm->setText("");
  txtStartDt->setText(FormatDate(Today()));
  const DayNumber today = Today();
  const PaymentFrequency f = SelectedFrequency();
  if (f == PaymentFrequency::SemiMonthly) {
    // A new loan funded today: the date opening the window proposes, the
    // same however often Clear is pressed (a step from the half the last
    // date fell on would alternate between the pair's days).
    ProposeFirstDueDate(today);
    txtPymt1->setText(FormatDate(walk.serial));
  } else {
    // One period after today, aiming at the day the walk last aimed at.
    walk.baseMonth = MonthOf(today);
    walk.baseDay = DayOf(today);
    walk.year = YearOf(today);
    try {
      StepDueDate(walk, s.dueDays, f, LookupFrequency(f).intervalCount);
      txtPymt1->setText(FormatDate(walk.serial));
    } catch (const CalendarError&) {
      txtPymt1->setText(FormatDate(today));  // a nominal day past the calendar's end
    }
  }
  txtPymt->setText("0.00");
  txtOdd->setText("0");
  silent = false;
  txtName->setFocus();
}

void AmortWindow::comQuit_Click() {
  if (!MayDiscardInput(kUnsavedQuestion)) return;
  State().unsavedInput = false;
  quitting_ = true;
  txtName->setFocus();
  unload();
}

void AmortWindow::onUnload(bool& cancel) {
  ProgramState& s = State();
  if (s.unsavedInput) {
    const int answer = tk::MsgBox(kUnsavedOneLine, tk::kYesNoCancel, "CAUTION");
    if (answer != tk::kNo) {
      // The window stays open, even when Quit had already said it would
      // close (leaving a field on the way can change its text again).
      cancel = true;
      if (answer == tk::kYes)
        SaveLoanFile();
      else
        show();
      return;
    }
  }
  s.unsavedInput = false;
  s.currentFileSpec.clear();
}

}  // namespace quarlo
