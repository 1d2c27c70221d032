/*
 * Shows the lending disclosure of the entry window's loan in a modal window and works it out again
 * as the user changes the prepaid charge or the disclosed APR. Open() copies the loan's terms into
 * terms_ and makes a trial run before the window comes up; onLoad() then fills the fields. A field
 * being left tests its text on a copy of the entry, stores it in the entry window if accepted, and
 * calls Recompute(), which reads it back from there. Recompute() leaves its result in disclosure_,
 * empty when there is none, for Show() to display and Print to send out.
 */
#include "windows/disclosure/truth_in_lending_window.h"

#include <exception>
#include <functional>

#include "disclosure/apr_tolerance.h"
#include "disclosure/disclosure_text.h"
#include "entry/entry_disclosure.h"
#include "schedule/number_picture.h"
#include "schedule/present_schedule.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/preference_save.h"
#include "windows/shared/program_context.h"
#include "windows/shared/report_presentation.h"

namespace quarlo {
namespace {

// The order is that of the frames built below and of the figures Show() writes: lblBoxFigure[2],
// say, must receive the amount financed. Change them together.
constexpr const DisclosureBox* kBoxes[4] = {&kAprBox, &kFinanceChargeBox, &kAmountFinancedBox, &kTotalOfPaymentsBox};

std::string Joined(const std::vector<std::string>& sentences) {
  std::string text;
  // The space goes in front of a sentence only once there is text, so "A." and "B." give "A. B."
  // and an empty list gives an empty string.
  for (const std::string& sentence : sentences) text += (text.empty() ? "" : " ") + sentence;
  return text;
}

}  // namespace

TruthInLendingWindow::TruthInLendingWindow(ProgramContext& program, AmortWindow& entryWindow)
    : tk::Window("frmTIL"), program_(program), amort_(entryWindow) {
  // The entry window opens this one through the hook, which holds a bare `this`. The destructor
  // empties it, so the entry window must outlive this object.
  amort_.showTruthInLending = [this] { Open(); };
}

TruthInLendingWindow::~TruthInLendingWindow() { amort_.showTruthInLending = nullptr; }

ProgramState& TruthInLendingWindow::State() { return program_.state; }

void TruthInLendingWindow::build() {
  using tk::Align;
  // The payment schedule's list comes last in the tab order: the fields to
  // type come first.
  // clang-format off
  declare({.caption = "Truth in Lending", .at = {0, 0}, .size = {24, 80}, .bg = tk::kLightGrey, .fg = tk::kBlack,
           .helpTopic = "Truth in Lending"});
  lblName = &put<tk::Label>({.name = "lblName", .at = {0, 1}, .size = {1, 58}, .tab = 0});
  lblDate = &put<tk::Label>({.name = "lblDate", .at = {0, 60}, .size = {1, 17}, .tab = 1, .align = Align::Right});
  // clang-format on
  buildBoxes();
  // clang-format off
  lblAprc = &put<tk::Label>({.name = "lblAprc", .at = {11, 1}, .size = {1, 76}, .tab = 18});
  // Tabs 30 to 32 follow Close's 28 although these rows stand higher on the screen. 29 is free:
  // the numbers must differ but need not be consecutive.
  Label1 = &put<tk::Label>({.name = "Label1", .at = {12, 1}, .size = {1, 30}, .tab = 30, .caption = "Your payment &schedule will be:"});
  lblHeads = &put<tk::Label>({.name = "lblHeads", .at = {13, 1}, .size = {1, 76}, .tab = 31, .caption = std::string(kPaymentScheduleHeads)});
  lstSchedule = &put<tk::ListBox>({.name = "lstSchedule", .at = {14, 1}, .size = {3, 76}, .tab = 32});
  lblNotes = &put<tk::Label>({.name = "lblNotes", .at = {17, 1}, .size = {1, 76}, .tab = 19});
  Label2 = &put<tk::Label>({.name = "Label2", .at = {18, 1}, .size = {1, 24}, .tab = 20, .caption = "Prepaid &finance charge:"});
  txtPrepaid = &put<tk::TextBox>({.name = "txtPrepaid", .at = {18, 26}, .size = {1, 13}, .tab = 21, .bg = tk::kWhite});
  Label3 = &put<tk::Label>({.name = "Label3", .at = {18, 42}, .size = {1, 15}, .tab = 22, .caption = "&Disclosed APR:", .align = Align::Right});
  txtDiscApr = &put<tk::TextBox>({.name = "txtDiscApr", .at = {18, 58}, .size = {1, 9}, .tab = 23, .bg = tk::kWhite});
  Label4 = &put<tk::Label>({.name = "Label4", .at = {18, 68}, .size = {1, 1}, .tab = 24, .caption = "%"});
  chkHead = &put<tk::CheckBox>({.name = "chkHead", .at = {19, 1}, .size = {1, 44}, .tab = 25, .caption = "Disclosure at the &head of each schedule"});
  lblTolerance = &put<tk::Label>({.name = "lblTolerance", .at = {20, 1}, .size = {2, 44}, .tab = 26});
  cmdPrint = &put<tk::CommandButton>({.name = "cmdPrint", .at = {19, 46}, .size = {3, 15}, .tab = 27, .caption = "&Print"});
  cmdClose = &put<tk::CommandButton>({.name = "cmdClose", .at = {19, 62}, .size = {3, 15}, .tab = 28, .caption = "&Close", .isCancel = true});
  // clang-format on
  setKeys();
  chkHead->onClick = [this] { chkHead_Click(); };
  cmdPrint->onClick = [this] { cmdPrint_Click(); };
  cmdClose->onClick = [this] { cmdClose_Click(); };
}

void TruthInLendingWindow::buildBoxes() {
  // clang-format off
  fraBox[0] = &put<tk::Frame>({.name = "fraBox", .index = 0, .at = {1, 0}, .size = {10, 19}, .tab = 2});
  // This title takes two rows and its text four, the other titles one and their texts five. All
  // end above row 6, so the figures line up on row 7.
  lblBoxTitle[0] = &put<tk::Label>({.name = "lblBoxTitle", .index = 0, .in = fraBox[0], .at = {0, 0}, .size = {2, 17}, .tab = 3});
  lblBoxText[0] = &put<tk::Label>({.name = "lblBoxText", .index = 0, .in = fraBox[0], .at = {2, 0}, .size = {4, 17}, .tab = 4});
  lblBoxFigure[0] = &put<tk::Label>({.name = "lblBoxFigure", .index = 0, .in = fraBox[0], .at = {7, 0}, .size = {1, 16}, .tab = 5, .align = tk::Align::Right});
  fraBox[1] = &put<tk::Frame>({.name = "fraBox", .index = 1, .at = {1, 19}, .size = {10, 19}, .tab = 6});
  lblBoxTitle[1] = &put<tk::Label>({.name = "lblBoxTitle", .index = 1, .in = fraBox[1], .at = {0, 0}, .size = {1, 17}, .tab = 7});
  lblBoxText[1] = &put<tk::Label>({.name = "lblBoxText", .index = 1, .in = fraBox[1], .at = {1, 0}, .size = {5, 17}, .tab = 8});
  lblBoxFigure[1] = &put<tk::Label>({.name = "lblBoxFigure", .index = 1, .in = fraBox[1], .at = {7, 0}, .size = {1, 16}, .tab = 9, .align = tk::Align::Right});
  fraBox[2] = &put<tk::Frame>({.name = "fraBox", .index = 2, .at = {1, 38}, .size = {10, 20}, .tab = 10});
  lblBoxTitle[2] = &put<tk::Label>({.name = "lblBoxTitle", .index = 2, .in = fraBox[2], .at = {0, 0}, .size = {1, 18}, .tab = 11});
  lblBoxText[2] = &put<tk::Label>({.name = "lblBoxText", .index = 2, .in = fraBox[2], .at = {1, 0}, .size = {5, 18}, .tab = 12});
  lblBoxFigure[2] = &put<tk::Label>({.name = "lblBoxFigure", .index = 2, .in = fraBox[2], .at = {7, 0}, .size = {1, 17}, .tab = 13, .align = tk::Align::Right});
  fraBox[3] = &put<tk::Frame>({.name = "fraBox", .index = 3, .at = {1, 58}, .size = {10, 20}, .tab = 14});
  lblBoxTitle[3] = &put<tk::Label>({.name = "lblBoxTitle", .index = 3, .in = fraBox[3], .at = {0, 0}, .size = {1, 18}, .tab = 15});
  lblBoxText[3] = &put<tk::Label>({.name = "lblBoxText", .index = 3, .in = fraBox[3], .at = {1, 0}, .size = {5, 18}, .tab = 16});
  lblBoxFigure[3] = &put<tk::Label>({.name = "lblBoxFigure", .index = 3, .in = fraBox[3], .at = {7, 0}, .size = {1, 17}, .tab = 17, .align = tk::Align::Right});
  // clang-format on
  for (std::size_t b = 0; b < fraBox.size(); ++b) {
    lblBoxTitle[b]->setCaption(std::string(kBoxes[b]->title));
    lblBoxText[b]->setCaption(std::string(kBoxes[b]->explanation));
  }
}

void TruthInLendingWindow::setKeys() {
  for (tk::TextBox* t : {txtPrepaid.get(), txtDiscApr.get()}) {
    t->onGotFocus = [this, t] {
      savedText_ = t->text();
      SelectActiveText();
    };
    RestoreOnEscape(*t, savedText_);
  }
  MoveOnEnter(*txtPrepaid, [this] { return txtDiscApr.get(); });
  MoveOnEnter(*txtDiscApr, [this] { return cmdPrint.get(); });
  // Enter has no check of its own: it moves the focus, and losing the focus runs the check, as it
  // does for Tab.
  txtPrepaid->onLostFocus = [this] { LeavePrepaid(); };
  txtDiscApr->onLostFocus = [this] { LeaveDisclosedApr(); };
}

void TruthInLendingWindow::recolourForLcd() {
  bg = tk::kBlue;
  fg = tk::kBrown;
  // Goes through the window's own control list, so a control added in build() is recoloured
  // without a change here. Buttons keep their text colour.
  for (const auto& c : controls()) {
    c->bg = tk::kBlue;
    const bool typed = c->kind() == tk::ControlKind::TextBox || c->kind() == tk::ControlKind::ListBox;
    if (c->kind() != tk::ControlKind::CommandButton) c->fg = typed ? tk::kLightGrey : tk::kBrown;
  }
}

void TruthInLendingWindow::Open() {
  if (!amort_.CompleteLoan()) return;
  // Copied only after CompleteLoan() has succeeded. The window works on this copy from here on;
  // only the entry's options are read anew.
  terms_ = amort_.terms;
  // A schedule that cannot be made (a due date past the calendar's end)
  // has no disclosure: said as the report says it.
  try {
    // The result is dropped: the call is there to throw before the window opens. A refused option
    // does not stop the opening, as Recompute() shows the refusal in the notes line.
    DiscloseLoan(terms_, DisclosureOptionsOf(amort_.Entry()).options);
  } catch (const std::exception& failure) {
    tk::Beep();
    tk::MsgBox(std::string(failure.what()) + tk::NL + "Returning to program ...", tk::kOkOnly, "ERROR");
    return;
  }
  showModal();
}

void TruthInLendingWindow::onLoad() {
  if (State().LcdScheme()) recolourForLcd();
  // The boxes start from the texts the entry window holds, the source Recompute() also works from,
  // so boxes and figures agree.
  txtPrepaid->setText(amort_.HeldText(EntryField::PrepaidFinanceCharge));
  txtDiscApr->setText(amort_.HeldText(EntryField::DisclosedApr));
  ShowHeadInForce();
  Recompute();
}

void TruthInLendingWindow::ShowHeadInForce() {
  // Tells chkHead_Click() that the program, not the user, is setting the box.
  showingHead_ = true;
  chkHead->setValue(State().defaults.disclosureAtHead != 0 ? 1 : 0);
  showingHead_ = false;
}

void TruthInLendingWindow::chkHead_Click() {
  // The preference from now on, saved as File, Preferences saves; a save
  // that fails is told, and the box shows the preference in force again.
  const auto value = static_cast<std::int16_t>(chkHead->value());
  // The flag matters when the stored value is neither 0 nor 1: a 2 is shown as 1, which would
  // otherwise look like a change and be saved. A value equal to the stored one needs no saving.
  if (showingHead_ || value == State().defaults.disclosureAtHead) return;
  if (!SavePreference(State(), &ProgramDefaults::disclosureAtHead, value)) ShowHeadInForce();
}

void TruthInLendingWindow::Recompute() {
  const EntryDisclosureOptions read = DisclosureOptionsOf(amort_.Entry());
  // Emptied first, so that a refusal or an exception leaves no earlier figures to show or print.
  disclosure_.reset();
  if (!read.refused) {
    try {
      disclosure_ = DiscloseLoan(terms_, read.options);
    } catch (const std::exception&) {
      // Worked out once before the window opened: it does not fail now.
    }
  }
  Show();
  // Has to follow Show(), which blanks the notes line when there is no disclosure.
  if (read.refused) lblNotes->setCaption(read.refusal);
}

void TruthInLendingWindow::Show() {
  lblName->setCaption(terms_.name);
  // Cleared before the test below, so old rows neither remain without a disclosure nor pile up
  // with each recomputation.
  lstSchedule->clear();
  if (!disclosure_) {
    for (const auto& figure : lblBoxFigure) figure->setCaption("");
    lblDate->setCaption("");
    lblAprc->setCaption("");
    lblNotes->setCaption("");
    lblTolerance->setCaption("");
    return;
  }
  const LoanDisclosure& d = *disclosure_;
  lblDate->setCaption("Date: " + FormatDate(d.consummation));
  lblBoxFigure[0]->setCaption(RateText(d.apr));
  lblBoxFigure[1]->setCaption(MoneyText(d.financeCharge));
  lblBoxFigure[2]->setCaption(MoneyText(d.amountFinanced));
  lblBoxFigure[3]->setCaption(MoneyText(d.totalOfPayments));
  lblAprc->setCaption(AprcSentence(d));
  for (const PaymentSeries& line : d.paymentSchedule) lstSchedule->addItem(PaymentScheduleLine(line));
  lblNotes->setCaption(Joined(DisclosureNotes(d)));
  // The one line serves two uses: the sentence on the disclosed APR when there is one, otherwise
  // the general one on tolerance.
  lblTolerance->setCaption(DisclosedAprSentence(d).value_or(ToleranceSentence(d)));
}

// A field's check is passed over on the way to Close: the window goes.
bool TruthInLendingWindow::LeavingForClose() {
  // While a focus-lost handler runs, the active control is already the one about to gain the
  // focus. If that is Close, the typed text is not stored and the entry window keeps its earlier
  // one.
  const tk::Control* next = tk::ActiveControl();
  return next && next->name() == "cmdClose";
}

void TruthInLendingWindow::LeavePrepaid() {
  if (LeavingForClose()) return;
  const auto shown = FieldTextInPicture(txtPrepaid->text(), SpecOf(EntryField::PrepaidFinanceCharge).picture);
  // Tried on a copy, so a refused text never reaches the entry window.
  LoanEntry entry = amort_.Entry();
  if (shown) entry.prepaidFinanceCharge = *shown;
  const EntryDisclosureOptions read = DisclosureOptionsOf(entry);
  // Without a picture text the copy still has its old charge, so that case needs its own test. A
  // refusal over another field does not hold the user here; Recompute() puts it in the notes.
  if (!shown || read.refused == EntryField::PrepaidFinanceCharge) {
    tk::Beep();
    tk::MsgBox(shown ? read.refusal : tk::ErrorDescription(tk::RuntimeError::Overflow), tk::kOkOnly, "ERROR");
    // Sending the focus back from inside the focus-lost handler keeps the next control from
    // gaining it.
    txtPrepaid->setFocus();
    return;
  }
  txtPrepaid->setText(*shown);
  // Stored before Recompute(), which reads the entry window and not the box.
  amort_.SetHeldText(EntryField::PrepaidFinanceCharge, *shown);
  Recompute();
}

void TruthInLendingWindow::LeaveDisclosedApr() {
  if (LeavingForClose()) return;
  LoanEntry entry = amort_.Entry();
  entry.disclosedApr = txtDiscApr->text();
  const EntryDisclosureOptions read = DisclosureOptionsOf(entry);
  if (read.refused == EntryField::DisclosedApr) {
    tk::Beep();
    tk::MsgBox(read.refusal, tk::kOkOnly, "ERROR");
    txtDiscApr->setFocus();
    return;
  }
  // Refers into `read`, which lives to the end of the method. No rate gives an empty text, which
  // clears both the box and the held value.
  const std::optional<double>& rate = read.options.disclosedApr;
  const std::string shown = rate ? DisclosedRateText(*rate) : "";
  txtDiscApr->setText(shown);
  amort_.SetHeldText(EntryField::DisclosedApr, shown);
  Recompute();
}

void TruthInLendingWindow::cmdPrint_Click() {
  if (!disclosure_) {
    tk::Beep();
    return;
  }
  std::int16_t destination = static_cast<std::int16_t>(program_.Prtwhere().Ask());
  // A negative answer means no destination, and nothing is printed.
  if (destination >= 0) {
    const std::vector<std::string> lines = DisclosureLines(*disclosure_, terms_.name);
    // Must live through the PresentLines() call, which uses its devices and hooks.
    ReportPresentation presentation(program_, destination, terms_.name);
    PresentLines({lines, terms_.name}, destination, presentation.devices(), presentation.hooks());
  }
  // Reached whether or not anything was printed, so the focus ends on Print in both cases.
  cmdPrint->setFocus();
}

}  // namespace quarlo
