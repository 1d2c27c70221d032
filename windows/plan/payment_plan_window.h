// The Payment Plan window (Payplan): the payment plan of the loan on the
// entry window, and that loan's payoff quote. Shown modally over the entry
// window by F8 there, by the menu bar's Payment Plan, and by the entry's
// Okay when the loan cannot meet its plan (the focus then on the part to
// mend). Loaded afresh each time with the entry window's plan, the quote's
// day today: Okay takes the plan it shows into the entry window (a plan
// that differs is unsaved input, as a changed field is), Cancel (Esc)
// leaves the entry window's plan as it was, Clear Plan empties the fields.
// Quote checks the loan as the entry window's Okay does, with the plan the
// window shows, and quotes what pays it off on the day given, on the year
// of the preferences: a year chosen on the window is saved as that
// preference at once (windows/shared/preference_save.h).
#pragma once

#include <array>
#include <optional>

#include "entry/plan_fields.h"
#include "loan/payment_plan.h"
#include "schedule/payoff_quote.h"
#include "toolkit/window.h"

namespace quarlo {

class AmortWindow;
class ProgramContext;
struct ProgramState;

class PaymentPlanWindow : public tk::Window {
 public:
  // The plan is `entryWindow`'s; the window makes itself the entry
  // window's way to its plan.
  PaymentPlanWindow(ProgramContext& program, AmortWindow& entryWindow);
  ~PaymentPlanWindow() override;

  tk::Ref<tk::Frame> fraSkip;
  std::array<tk::Ref<tk::CheckBox>, 13> chkSkip;  // 1 .. 12, January to December
  tk::Ref<tk::Frame> fraExtra;
  tk::Ref<tk::Label> Label1;
  tk::Ref<tk::TextBox> txtExtraPymt;
  tk::Ref<tk::Label> Label2;
  tk::Ref<tk::TextBox> txtExtraAmt;
  tk::Ref<tk::Label> Label3;
  tk::Ref<tk::TextBox> txtFromPymt;
  tk::Ref<tk::Label> Label4;
  tk::Ref<tk::TextBox> txtFromAmt;
  tk::Ref<tk::Label> Label5;
  tk::Ref<tk::TextBox> txtBalloon;
  tk::Ref<tk::Label> Label6;
  tk::Ref<tk::Label> Label7;
  tk::Ref<tk::TextBox> txtIntOnly;
  tk::Ref<tk::Label> Label8;
  tk::Ref<tk::Label> Label9;
  tk::Ref<tk::Frame> fraPayoff;
  tk::Ref<tk::Label> lblAsOf;
  tk::Ref<tk::TextBox> txtAsOf;
  tk::Ref<tk::Label> lblBasis;
  std::array<tk::Ref<tk::OptionButton>, 2> optBasis;  // 0 a 365-day year, 1 a 360-day year
  tk::Ref<tk::Label> lblPayoff;
  tk::Ref<tk::Label> lblPayoffAmt;
  tk::Ref<tk::Label> lblPerDiem;
  tk::Ref<tk::Label> lblPerDiemAmt;
  tk::Ref<tk::Label> lblBalance;
  tk::Ref<tk::Label> lblBalanceAmt;
  tk::Ref<tk::Label> lblInterest;
  tk::Ref<tk::Label> lblInterestAmt;
  tk::Ref<tk::Label> lblLast;
  tk::Ref<tk::Label> lblLastDate;
  tk::Ref<tk::Label> lblDays;
  tk::Ref<tk::Label> lblDaysCount;
  tk::Ref<tk::CommandButton> cmdOK;
  tk::Ref<tk::CommandButton> cmdQuote;
  tk::Ref<tk::CommandButton> cmdClear;
  tk::Ref<tk::CommandButton> cmdCancel;

  // Shows the window modally with the entry window's plan; the focus on
  // the field of `part` (of extra principal its amount when `amount`) when
  // one is named. Returns when the window is closed.
  void ShowPlan(std::optional<PlanPart> part = std::nullopt, bool amount = false);

  // Reads and checks the fields (a box and the focus on the field to mend
  // when they do not read), takes the plan into the entry window and closes.
  void cmdOK_Click();
  // Reads the fields and the day as Okay does, checks the loan as the entry
  // window's Okay does with this plan, and shows the payoff on that day:
  // the focus goes to the field to mend when a check stops it (on the entry
  // window, the plan taken and this window closed, for a field of the loan).
  void cmdQuote_Click();
  void cmdClear_Click();
  void cmdCancel_Click();

  // What the plan's fields hold, and the fields made to show a plan.
  PlanFields Fields() const;
  void ShowFields(const PlanFields& fields);
  // The year the quote's per diem is worked on.
  DayBasis SelectedBasis() const;
  // The control of a field (for the months, the first ticked box, else
  // January's).
  tk::Control& ControlOf(PlanField field) const;

 protected:
  void build() override;
  void onLoad() override;
  void onPaint() override;

 private:
  ProgramState& State();
  void buildPlan();
  void buildPayoff();
  void setKeys();
  void setHandlers();
  // The plan the fields hold; none, with a box shown and the focus on the
  // field to mend, when they do not read.
  std::optional<PaymentPlan> ReadFields();
  void ShowQuote(const PayoffQuote& quote);
  void ClearQuote();
  void CheckAsOfDate();
  // The year of the preferences on the options, and a year the user
  // chooses saved as the preference.
  void ShowBasisInForce();
  void ChooseBasis(int choice);
  void RewriteAmountField(tk::TextBox& field);
  bool LeavingForCancel() const;

  ProgramContext& program_;
  AmortWindow& amort_;
  std::string savedText_;                // the text a text box had when it gained the focus
  tk::Ref<tk::Control> focusWhenShown_;  // the field to mend, once the window stands
  bool showingBasis_ = false;            // the options show the preference: no choice of the user's
};

}  // namespace quarlo
