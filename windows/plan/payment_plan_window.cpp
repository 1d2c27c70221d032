/*
 * Lets the user edit a loan's payment plan and ask for a payoff quote on it. The entry window
 * opens it through a hook that the constructor installs; each opening loads the window afresh from
 * the entry window's plan. Okay and Quote both read the fields through ReadFields, which reports a
 * refusal itself. Okay hands the plan back with TakePaymentPlan, while Quote first has the entry
 * window check the loan with that plan and then shows the payoff. Handlers on the fields that bear
 * on a quote blank it when they change.
 */
#include "windows/plan/payment_plan_window.h"

#include <exception>
#include <functional>
#include <string>

#include "loan/calendar.h"
#include "loan/entry_date.h"
#include "loan/plan_text.h"
#include "schedule/number_picture.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/preference_save.h"
#include "windows/shared/program_context.h"

namespace quarlo {
namespace {

// The first due date's check: the as-of day is typed as it is.
constexpr const char* kDateRefusal = "Please use `mm/dd/yy[yy]' format!";

// The quote's amounts as the schedule's heading words them.
std::string Amount(double amount) { return FormatNumber(amount, "##,###,##0.00"); }

}  // namespace

PaymentPlanWindow::PaymentPlanWindow(ProgramContext& program, AmortWindow& entryWindow)
    : tk::Window("Payplan"), program_(program), amort_(entryWindow) {
  // The hook holds a bare pointer to this window, so the destructor takes it out again. The
  // destructor reaches through amort_ to do so, which means the entry window must outlive this
  // one.
  amort_.showPaymentPlan = [this](std::optional<PlanPart> part, bool amount) { ShowPlan(part, amount); };
}

PaymentPlanWindow::~PaymentPlanWindow() { amort_.showPaymentPlan = nullptr; }

ProgramState& PaymentPlanWindow::State() { return program_.state; }

void PaymentPlanWindow::build() {
  // Forgets a field asked for in an earlier load before the controls are put anew. ShowPlan sets
  // the pointer only after load, so its request is not lost here.
  focusWhenShown_ = nullptr;
  // clang-format off
  declare({.caption = "Payment Plan", .at = {1, 3}, .size = {22, 74}, .bg = tk::kLightGrey, .fg = tk::kBlack,
           .helpTopic = "Payment Plan"});
  // clang-format on
  buildPlan();
  buildPayoff();
  // clang-format off
  cmdOK = &put<tk::CommandButton>({.name = "cmdOK", .at = {17, 2}, .size = {3, 14}, .tab = 47, .caption = "&Okay"});
  cmdQuote = &put<tk::CommandButton>({.name = "cmdQuote", .at = {17, 20}, .size = {3, 14}, .tab = 48, .caption = "&Quote"});
  cmdClear = &put<tk::CommandButton>({.name = "cmdClear", .at = {17, 38}, .size = {3, 14}, .tab = 49, .caption = "C&lear Plan"});
  cmdCancel = &put<tk::CommandButton>({.name = "cmdCancel", .at = {17, 56}, .size = {3, 14}, .tab = 50, .caption = "&Cancel", .isCancel = true});
  // clang-format on
  setKeys();
  // Must stay below the code that puts the controls: setKeys and setHandlers reach into both
  // frames and the buttons.
  setHandlers();
}

void PaymentPlanWindow::buildPlan() {
  // Slot 0 is blank so that the month number serves as the index.
  static constexpr const char* kMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // clang-format off
  fraSkip = &put<tk::Frame>({.name = "fraSkip", .at = {0, 2}, .size = {4, 68}, .tab = 0, .caption = "Months &skipped every year:"});
  // clang-format on
  for (int m = 1; m <= 12; ++m) {
    // Two rows of six, 11 columns apart. August (m = 8) gives row 7 / 6 = 1 and column 2 + 1 * 11
    // = 13; December ends the second row at column 57.
    const int row = (m - 1) / 6, col = 2 + (m - 1) % 6 * 11;
    // The index is the month number, so chkSkip[0] is not put and loops over the boxes start at 1.
    // The tab numbers 1 to 12 fill the gap between the two frames' 0 and 13.
    chkSkip[m] = &put<tk::CheckBox>({.name = "chkSkip",
                                     .index = m,
                                     .in = fraSkip,
                                     .at = {row, col},
                                     .size = {1, 9},
                                     .tab = m,
                                     .caption = kMonths[m]});
  }
  // clang-format off
  fraExtra = &put<tk::Frame>({.name = "fraExtra", .at = {4, 2}, .size = {4, 68}, .tab = 13, .caption = "Extra principal:"});
  tk::Frame* x = fraExtra;
  Label1 = &put<tk::Label>({.name = "Label1", .in = x, .at = {0, 1}, .size = {1, 22}, .tab = 14, .caption = "O&nce, with payment:", .align = tk::Align::Right});
  txtExtraPymt = &put<tk::TextBox>({.name = "txtExtraPymt", .in = x, .at = {0, 24}, .size = {1, 7}, .tab = 15, .bg = tk::kWhite});
  Label2 = &put<tk::Label>({.name = "Label2", .in = x, .at = {0, 34}, .size = {1, 8}, .tab = 16, .caption = "amount:", .align = tk::Align::Right});
  txtExtraAmt = &put<tk::TextBox>({.name = "txtExtraAmt", .in = x, .at = {0, 43}, .size = {1, 13}, .tab = 17, .bg = tk::kWhite});
  Label3 = &put<tk::Label>({.name = "Label3", .in = x, .at = {1, 1}, .size = {1, 22}, .tab = 18, .caption = "Every payment &from:", .align = tk::Align::Right});
  txtFromPymt = &put<tk::TextBox>({.name = "txtFromPymt", .in = x, .at = {1, 24}, .size = {1, 7}, .tab = 19, .bg = tk::kWhite});
  Label4 = &put<tk::Label>({.name = "Label4", .in = x, .at = {1, 34}, .size = {1, 8}, .tab = 20, .caption = "amount:", .align = tk::Align::Right});
  txtFromAmt = &put<tk::TextBox>({.name = "txtFromAmt", .in = x, .at = {1, 43}, .size = {1, 13}, .tab = 21, .bg = tk::kWhite});
  // From here on the controls lie on the window itself, with rows counted from its top and not
  // from the frame's.
  Label5 = &put<tk::Label>({.name = "Label5", .at = {8, 2}, .size = {1, 24}, .tab = 22, .caption = "&Balloon with payment:", .align = tk::Align::Right});
  txtBalloon = &put<tk::TextBox>({.name = "txtBalloon", .at = {8, 27}, .size = {1, 7}, .tab = 23, .bg = tk::kWhite});
  Label6 = &put<tk::Label>({.name = "Label6", .at = {8, 36}, .size = {1, 33}, .tab = 24, .caption = "(it pays all that is left)"});
  Label7 = &put<tk::Label>({.name = "Label7", .at = {9, 2}, .size = {1, 24}, .tab = 25, .caption = "&Interest only payments:", .align = tk::Align::Right});
  txtIntOnly = &put<tk::TextBox>({.name = "txtIntOnly", .at = {9, 27}, .size = {1, 7}, .tab = 26, .bg = tk::kWhite});
  Label8 = &put<tk::Label>({.name = "Label8", .at = {9, 36}, .size = {1, 33}, .tab = 27, .caption = "(the first ones: interest alone)"});
  Label9 = &put<tk::Label>({.name = "Label9", .at = {10, 2}, .size = {1, 68}, .tab = 28, .caption = "(A blank or 0 leaves a part out of the plan)", .fg = tk::kRed, .align = tk::Align::Centre});
  // clang-format on
}

void PaymentPlanWindow::buildPayoff() {
  // clang-format off
  fraPayoff = &put<tk::Frame>({.name = "fraPayoff", .at = {11, 2}, .size = {6, 68}, .tab = 29, .caption = "Payoff Quote:"});
  tk::Frame* f = fraPayoff;
  lblAsOf = &put<tk::Label>({.name = "lblAsOf", .in = f, .at = {0, 1}, .size = {1, 7}, .tab = 30, .caption = "&As of:", .align = tk::Align::Right});
  txtAsOf = &put<tk::TextBox>({.name = "txtAsOf", .in = f, .at = {0, 9}, .size = {1, 13}, .tab = 31, .bg = tk::kWhite});
  lblBasis = &put<tk::Label>({.name = "lblBasis", .in = f, .at = {0, 25}, .size = {1, 8}, .tab = 32, .caption = "&Year of:", .align = tk::Align::Right});
  // The array position is the choice that ChooseBasis stores: 0 for 365 days, 1 for 360. The value
  // set here is only a start, as onLoad selects the year in force.
  optBasis[0] = &put<tk::OptionButton>({.name = "optBasis", .index = 0, .in = f, .at = {0, 34}, .size = {1, 14}, .tab = 33, .caption = "365 days", .value = 1});
  optBasis[1] = &put<tk::OptionButton>({.name = "optBasis", .index = 1, .in = f, .at = {0, 50}, .size = {1, 14}, .tab = 34, .caption = "360 days"});
  lblPayoff = &put<tk::Label>({.name = "lblPayoff", .in = f, .at = {1, 1}, .size = {1, 14}, .tab = 35, .caption = "Payoff:"});
  lblPayoffAmt = &put<tk::Label>({.name = "lblPayoffAmt", .in = f, .at = {1, 15}, .size = {1, 14}, .tab = 36, .align = tk::Align::Right});
  lblPerDiem = &put<tk::Label>({.name = "lblPerDiem", .in = f, .at = {1, 34}, .size = {1, 14}, .tab = 37, .caption = "Per diem:"});
  lblPerDiemAmt = &put<tk::Label>({.name = "lblPerDiemAmt", .in = f, .at = {1, 48}, .size = {1, 14}, .tab = 38, .align = tk::Align::Right});
  lblBalance = &put<tk::Label>({.name = "lblBalance", .in = f, .at = {2, 1}, .size = {1, 14}, .tab = 39, .caption = "Balance:"});
  lblBalanceAmt = &put<tk::Label>({.name = "lblBalanceAmt", .in = f, .at = {2, 15}, .size = {1, 14}, .tab = 40, .align = tk::Align::Right});
  lblInterest = &put<tk::Label>({.name = "lblInterest", .in = f, .at = {2, 34}, .size = {1, 14}, .tab = 41, .caption = "Interest:"});
  lblInterestAmt = &put<tk::Label>({.name = "lblInterestAmt", .in = f, .at = {2, 48}, .size = {1, 14}, .tab = 42, .align = tk::Align::Right});
  // ShowQuote changes this caption when no payment precedes the as-of day, and ClearQuote puts it
  // back.
  lblLast = &put<tk::Label>({.name = "lblLast", .in = f, .at = {3, 1}, .size = {1, 14}, .tab = 43, .caption = "Last payment:"});
  lblLastDate = &put<tk::Label>({.name = "lblLastDate", .in = f, .at = {3, 15}, .size = {1, 14}, .tab = 44, .align = tk::Align::Right});
  lblDays = &put<tk::Label>({.name = "lblDays", .in = f, .at = {3, 34}, .size = {1, 14}, .tab = 45, .caption = "Days:"});
  lblDaysCount = &put<tk::Label>({.name = "lblDaysCount", .in = f, .at = {3, 48}, .size = {1, 14}, .tab = 46, .align = tk::Align::Right});
  // clang-format on
}

void PaymentPlanWindow::setKeys() {
  // Enter moves on through the fields, as on the entry window; Escape in a
  // text box puts back what it held when it gained the focus.
  auto enterTo = [](tk::Control* from, tk::Control* next) { MoveOnEnter(*from, [next] { return next; }); };
  // Enter on a month leaves the whole group and does not step to the next month.
  for (int m = 1; m <= 12; ++m) enterTo(chkSkip[m], txtExtraPymt);
  enterTo(txtExtraPymt, txtExtraAmt);
  enterTo(txtExtraAmt, txtFromPymt);
  enterTo(txtFromPymt, txtFromAmt);
  enterTo(txtFromAmt, txtBalloon);
  enterTo(txtBalloon, txtIntOnly);
  // The plan's path ends at Okay. The payoff part has a path of its own, from the as-of day
  // through the year to Quote.
  enterTo(txtIntOnly, cmdOK);
  // The target is worked out when Enter is pressed, so the focus lands on the year selected at
  // that moment.
  MoveOnEnter(*txtAsOf, [this]() -> tk::Control* { return optBasis[1]->value() ? optBasis[1] : optBasis[0]; });
  for (tk::OptionButton* o : optBasis) enterTo(o, cmdQuote);
  // One savedText_ serves all seven boxes. This works because onGotFocus, set in setHandlers,
  // refills it with the box's own text each time a box gains the focus.
  for (tk::TextBox* t : {txtExtraPymt.get(), txtExtraAmt.get(), txtFromPymt.get(), txtFromAmt.get(), txtBalloon.get(),
                         txtIntOnly.get(), txtAsOf.get()})
    RestoreOnEscape(*t, savedText_);
}

void PaymentPlanWindow::setHandlers() {
  for (tk::TextBox* t : {txtExtraPymt.get(), txtExtraAmt.get(), txtFromPymt.get(), txtFromAmt.get(), txtBalloon.get(),
                         txtIntOnly.get(), txtAsOf.get()}) {
    t->onGotFocus = [this, t] {
      savedText_ = t->text();
      SelectActiveText();
    };
    // A quote shown is of the plan and the day it was asked for.
    t->onChange = [this] { ClearQuote(); };
  }
  for (int m = 1; m <= 12; ++m) chkSkip[m]->onClick = [this] { ClearQuote(); };
  // The index is captured by value, so each button keeps its own choice after the loop ends.
  for (int i = 0; i < 2; ++i)
    optBasis[i]->onClick = [this, i] {
      ClearQuote();
      ChooseBasis(i);
    };
  // Amounts are rewritten only on leaving the field, so the text does not shift under the user's
  // typing. The payment numbers get no such rewrite and stay as typed until ReadFields.
  txtExtraAmt->onLostFocus = [this] { RewriteAmountField(*txtExtraAmt); };
  txtFromAmt->onLostFocus = [this] { RewriteAmountField(*txtFromAmt); };
  txtAsOf->onLostFocus = [this] { CheckAsOfDate(); };
  cmdOK->onClick = [this] { cmdOK_Click(); };
  cmdQuote->onClick = [this] { cmdQuote_Click(); };
  cmdClear->onClick = [this] { cmdClear_Click(); };
  cmdCancel->onClick = [this] { cmdCancel_Click(); };
}

// Fills the window from three sources: the plan from the entry window, the year from the
// preferences and the as-of day from today's date. ClearQuote comes last, so the window opens
// without a quote whatever the earlier settings set off.
void PaymentPlanWindow::onLoad() {
  if (State().LcdScheme()) RecolourForLcd(*this);
  ShowFields(FieldsOfPlan(amort_.Plan()));
  ShowBasisInForce();
  txtAsOf->setText(FormatDate(Today()));
  ClearQuote();
}

void PaymentPlanWindow::onPaint() {
  // The field to mend takes the focus once the window stands.
  if (!focusWhenShown_) return;
  tk::Control* field = focusWhenShown_;
  // Cleared before the focus moves, so the request is served once. Later paints find null and
  // leave the focus where the user has taken it.
  focusWhenShown_ = nullptr;
  field->setFocus();
}

// With a part given, the focus goes to that part's field, and `amount` tells FieldOfPart whether
// its amount is meant. Without one, no field is asked for.
void PaymentPlanWindow::ShowPlan(std::optional<PlanPart> part, bool amount) {
  // Loaded afresh, so it shows the plan the entry window holds now.
  unload();
  load();
  // Belongs between load and showModal: build resets the pointer and creates the controls it may
  // name, and onPaint needs it once the window is up.
  if (part) focusWhenShown_ = &ControlOf(FieldOfPart(*part, amount));
  showModal();
}

// Gathers the raw texts without judging them; ReadPlanFields does the checking. Months count from
// 1 on the window and from 0 in PlanFields, so January's box goes to slot 0.
PlanFields PaymentPlanWindow::Fields() const {
  PlanFields fields;
  for (int m = 1; m <= 12; ++m) fields.skipMonths[m - 1] = chkSkip[m]->value() != 0;
  fields.extraPayment = txtExtraPymt->text();
  fields.extraAmount = txtExtraAmt->text();
  fields.extraFromPayment = txtFromPymt->text();
  fields.extraFromAmount = txtFromAmt->text();
  fields.balloonPayment = txtBalloon->text();
  fields.interestOnlyPayments = txtIntOnly->text();
  return fields;
}

// The reverse of Fields, with the same shift of one between box and slot. onLoad uses it for the
// plan in force and Clear Plan for a blank one.
void PaymentPlanWindow::ShowFields(const PlanFields& fields) {
  for (int m = 1; m <= 12; ++m) chkSkip[m]->setValue(fields.skipMonths[m - 1] ? 1 : 0);
  txtExtraPymt->setText(fields.extraPayment);
  txtExtraAmt->setText(fields.extraAmount);
  txtFromPymt->setText(fields.extraFromPayment);
  txtFromAmt->setText(fields.extraFromAmount);
  txtBalloon->setText(fields.balloonPayment);
  txtIntOnly->setText(fields.interestOnlyPayments);
}

void PaymentPlanWindow::ShowBasisInForce() {
  // While the flag is up, ChooseBasis returns at once. A click handler set off by setValue
  // therefore cannot save the preference again.
  showingBasis_ = true;
  // The stored number is turned into a DayBasis and back, so the index comes from a known basis
  // and not straight from the preference.
  optBasis[ChoiceOfDayBasis(DayBasisOfChoice(State().defaults.payoffBasis))]->setValue(true);
  showingBasis_ = false;
}

void PaymentPlanWindow::ChooseBasis(int choice) {
  // The year chosen is the preference from now on, saved as File,
  // Preferences saves; a save that fails is told, and the year in force
  // stands again.
  if (showingBasis_ || choice == State().defaults.payoffBasis) return;
  if (!SavePreference(State(), &ProgramDefaults::payoffBasis, static_cast<std::int16_t>(choice))) ShowBasisInForce();
}

// Reads the button and not the preference, so a quote uses the year the user sees selected.
// Anything but a set 360 button counts as 365 days.
DayBasis PaymentPlanWindow::SelectedBasis() const {
  return optBasis[1]->value() ? DayBasis::Days360 : DayBasis::Days365;
}

tk::Control& PaymentPlanWindow::ControlOf(PlanField field) const {
  switch (field) {
    case PlanField::SkipMonths:
      // A refusal about the skipped months names no single month, so the focus goes to the first
      // one ticked, or to January when none is. With March and July ticked it is March.
      for (int m = 1; m <= 12; ++m)
        if (chkSkip[m]->value()) return *chkSkip[m];
      return *chkSkip[1];
    case PlanField::ExtraPayment:
      return *txtExtraPymt;
    case PlanField::ExtraAmount:
      return *txtExtraAmt;
    case PlanField::ExtraFromPayment:
      return *txtFromPymt;
    case PlanField::ExtraFromAmount:
      return *txtFromAmt;
    case PlanField::BalloonPayment:
      return *txtBalloon;
    case PlanField::InterestOnlyPayments:
      return *txtIntOnly;
  }
  // Reached only by a value that no case above takes; the function must still return a control.
  return *chkSkip[1];
}

// Returns the plan, or nothing once the refusal has been shown and the focus set on the field at
// fault. Callers can therefore simply return on an empty result.
std::optional<PaymentPlan> PaymentPlanWindow::ReadFields() {
  auto read = ReadPlanFields(Fields());
  if (const auto* plan = std::get_if<PaymentPlan>(&read)) return *plan;
  const PlanFieldRefusal& refusal = std::get<PlanFieldRefusal>(read);
  tk::Beep();
  tk::MsgBox(refusal.text, tk::kOkOnly, "ERROR");
  ControlOf(refusal.field).setFocus();
  return std::nullopt;
}

void PaymentPlanWindow::cmdOK_Click() {
  const std::optional<PaymentPlan> plan = ReadFields();
  // A refused plan leaves the window open with everything the user typed.
  if (!plan) return;
  amort_.TakePaymentPlan(*plan);
  unload();
}

// Checks in order the plan, the as-of day and the loan, and stops at the first that fails, so the
// user has one thing to mend at a time.
void PaymentPlanWindow::cmdQuote_Click() {
  const std::optional<PaymentPlan> plan = ReadFields();
  if (!plan) return;
  // The day is read again from the text, since CheckAsOfDate keeps no result and passes over its
  // check when the user is heading for Cancel.
  const std::optional<DayNumber> asOf = ReadEntryDate(txtAsOf->text());
  if (!asOf) {
    tk::MsgBox(kDateRefusal, tk::kOkOnly, "WARNING");
    txtAsOf->setFocus();
    return;
  }
  const LoanEntryOutcome outcome = amort_.CheckLoan(*plan);
  if (!outcome.complete) {
    if (outcome.focus == EntryField::Plan) {
      // Relies on CheckLoan giving a planPart whenever it points the focus at the plan.
      ControlOf(FieldOfPart(*outcome.planPart, outcome.planAmount)).setFocus();
      return;
    }
    // A field of the loan: it is mended on the entry window, and the plan
    // as it reads goes with the loan, as Okay would take it.
    amort_.TakePaymentPlan(*plan);
    // This modal window goes before the entry window is asked to focus a field. The outcome is a
    // local copy, so it is still good after the unload.
    unload();
    amort_.FocusFieldToMend(outcome);
    return;
  }
  try {
    // QuotePayoff finishes before ShowQuote starts, so a failure in it leaves no half-written
    // quote on the labels.
    ShowQuote(QuotePayoff(amort_.terms, *asOf, SelectedBasis()));
  } catch (const std::exception& failure) {
    // A day before interest starts, or a schedule that fails on the way.
    tk::Beep();
    tk::MsgBox(failure.what(), tk::kOkOnly, "ERROR");
    txtAsOf->setFocus();
  }
}

// Clears the plan fields only; the as-of day and the year stay. Nothing is handed to the entry
// window here, so Cancel straight afterwards leaves its plan as it was.
void PaymentPlanWindow::cmdClear_Click() {
  ShowFields(PlanFields{});
  chkSkip[1]->setFocus();
}

void PaymentPlanWindow::cmdCancel_Click() { unload(); }

void PaymentPlanWindow::ShowQuote(const PayoffQuote& quote) {
  lblPayoffAmt->setCaption(Amount(quote.payoff));
  lblPerDiemAmt->setCaption(Amount(quote.perDiem));
  lblBalanceAmt->setCaption(Amount(quote.balance));
  lblInterestAmt->setCaption(Amount(quote.interest));
  // Before the first payment there is no last payment to name, so the date shown is introduced as
  // the day interest runs from.
  lblLast->setCaption(quote.beforeFirstPayment ? "Interest from:" : "Last payment:");
  lblLastDate->setCaption(FormatDate(quote.lastPayment));
  lblDaysCount->setCaption(std::to_string(quote.days));
}

// Blanks the six values and restores the one caption that ShowQuote may change. The tests for null
// let it run while the labels have not been put.
void PaymentPlanWindow::ClearQuote() {
  for (tk::Label* value : {lblPayoffAmt.get(), lblPerDiemAmt.get(), lblBalanceAmt.get(), lblInterestAmt.get(),
                           lblLastDate.get(), lblDaysCount.get()})
    if (value) value->setCaption("");
  if (lblLast) lblLast->setCaption("Last payment:");
}

// A field's check is passed over when the user is leaving the window.
bool PaymentPlanWindow::LeavingForCancel() const { return tk::ActiveControl() == cmdCancel.get(); }

// Runs as the field loses the focus, and counts on the toolkit already naming Cancel as the active
// control when the user goes there. A day that can be read is rewritten in the standard form;
// otherwise the user is brought back to the field.
void PaymentPlanWindow::CheckAsOfDate() {
  if (LeavingForCancel()) return;
  if (const std::optional<DayNumber> day = ReadEntryDate(txtAsOf->text())) {
    txtAsOf->setText(FormatDate(*day));
    return;
  }
  tk::MsgBox(kDateRefusal, tk::kOkOnly, "WARNING");
  txtAsOf->setFocus();
}

void PaymentPlanWindow::RewriteAmountField(tk::TextBox& field) {
  // Holds for an empty text as well as for one of spaces, so a part left out stays blank and is
  // not given an amount.
  if (field.text().find_first_not_of(' ') == std::string::npos) return;  // no amount: no part
  RewriteInPicture(field, kPlanAmountPicture, LeavingForCancel());
}

}  // namespace quarlo
