// The Payment Plan window: the entry window's plan shown and taken back,
// its checks, the Okay step's refusal of a plan, the payoff quote, its keys
// and clicks, and a planned loan saved and opened again.
#include <filesystem>
#include <string>
#include <vector>

#include "plan_fixture.h"
#include "tests/support/golden.h"

namespace {

using quarlo::PaymentPlan;

constexpr std::uint16_t kJulyAndAugust = (1 << 6) | (1 << 7);

TEST_F(PlanWindowTest, OpensOnTheEntrysPlanAndOkayTakesWhatItShows) {
  OpenEntry();
  amort.TakePaymentPlan({.extra = {12, 500}});
  State().unsavedInput = false;
  std::string extraShown, focusShown;
  s.key("F8")
      .then([&] {
        extraShown = w.txtExtraPymt->text() + " " + w.txtExtraAmt->text();
        focusShown = Focused();
      })
      .click("chkSkip", 7)
      .click("chkSkip", 8)
      .click("txtBalloon")
      .type("40")
      .key("Alt+O")
      .run();
  EXPECT_EQ(extraShown, "12 500.00");
  EXPECT_EQ(focusShown, "chkSkip1");
  EXPECT_FALSE(w.isLoaded());
  EXPECT_EQ(amort.Plan(), (PaymentPlan{.skipMonths = kJulyAndAugust, .extra = {12, 500}, .balloonPayment = 40}));
  EXPECT_TRUE(State().unsavedInput);  // a changed plan, as a changed field
  EXPECT_EQ(s.app.activeWindow(), &amort);

  // Cancel (Esc) leaves the plan as it was; Okay on the same plan is no change.
  State().unsavedInput = false;
  s.keys({"F8", "Space", "Esc"}).run();
  EXPECT_EQ(amort.Plan().skipMonths, kJulyAndAugust);
  s.keys({"F8", "Alt+O"}).run();
  EXPECT_FALSE(State().unsavedInput);
  // Clear Plan empties the fields; Okay takes the empty plan.
  s.keys({"F8", "Alt+L", "Alt+O"}).run();
  EXPECT_EQ(amort.Plan(), PaymentPlan{});
  EXPECT_TRUE(State().unsavedInput);
  EXPECT_TRUE(s.boxes().empty());
}

// Okay reads the fields in their order and stops at the first that cannot
// be a plan, with the focus on it and the entry's plan untouched.
TEST_F(PlanWindowTest, ItsChecksSayWhatIsWrongAndFocusTheFieldToMend) {
  struct Case {
    const char* what;
    std::function<void()> fill;
    const char* text;
    const char* focused;
  };
  const Case cases[] = {
      {"a payment number that is none", [&] { w.txtBalloon->setText("6a"); },
       "A payment number is a whole number from 1 to 32767!", "txtBalloon"},
      {"an amount without its payment", [&] { w.txtFromAmt->setText("100.00"); },
       "Extra principal needs a payment number of 1 or more!", "txtFromPymt"},
      {"a payment without its amount", [&] { w.txtExtraPymt->setText("3"); }, "Extra principal MUST be more than 0.00!",
       "txtExtraAmt"},
      {"every month skipped",
       [&] {
         for (int m = 1; m <= 12; ++m) w.chkSkip[m]->setValue(1);
       },
       "A payment plan cannot skip every month!", "chkSkip1"},
      {"interest only up to the balloon",
       [&] {
         w.txtBalloon->setText("4");
         w.txtIntOnly->setText("5");
       },
       "Interest only for 5 payments runs up to\r\nthe balloon (payment 4)!", "txtIntOnly"},
  };
  OpenEntry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = s.boxes().size();
    std::string focused;
    s.key("F8").then(c.fill).key("Alt+O").answer(tk::kOk).then([&] { focused = Focused(); }).click("cmdCancel").run();
    ASSERT_EQ(s.boxes().size(), before + 1);
    EXPECT_EQ(s.boxes().back().request.title, "ERROR");
    EXPECT_EQ(s.boxes().back().request.text, c.text);
    EXPECT_EQ(focused, c.focused);
    EXPECT_EQ(amort.Plan(), PaymentPlan{});
  }
}

// A plan the loan cannot meet stops the entry's Okay with its box and opens
// the Payment Plan window at the part to mend.
TEST_F(PlanWindowTest, TheEntrysOkayRefusingThePlanOpensItAtThePartToMend) {
  OpenEntry();
  TypeLoan("10000", "12", "12");
  struct Case {
    PaymentPlan plan;
    const char* focused;
  } cases[] = {
      {{.balloonPayment = 13}, "txtBalloon"},
      {{.extraFrom = {2, 20000}}, "txtFromAmt"},  // more than the loan: its amount
      {{.extra = {14, 50}}, "txtExtraPymt"},
  };
  for (const Case& c : cases) {
    amort.TakePaymentPlan(c.plan);
    std::string focused;
    amort.comOK->setFocus();
    s.key("Space").answer(tk::kOk).then([&] { focused = Focused(); }).click("cmdCancel").run();
    EXPECT_EQ(s.boxes().back().request.title, "ERROR");
    EXPECT_EQ(focused, c.focused);
  }
  EXPECT_EQ(s.boxes().size(), 3u);
}

// 15,000.00 at 8% whose first six payments are interest alone, due from
// 03/06/1996: 25 days after the payment of 03/06, on a 360-day year, the
// payoff is 15,083.33 with a per diem of 3.33.
TEST_F(PlanWindowTest, QuoteShowsWhatPaysTheLoanOffOnTheDay) {
  OpenEntry();
  TypeLoan("15000", "8", "12");
  std::vector<std::string> shown;
  const auto read = [&] {
    for (tk::Label* l : {w.lblPayoffAmt.get(), w.lblPerDiemAmt.get(), w.lblBalanceAmt.get(), w.lblInterestAmt.get(),
                         w.lblLast.get(), w.lblLastDate.get(), w.lblDaysCount.get()})
      shown.push_back(l->caption());
  };
  s.key("F8")
      .click("txtIntOnly")
      .type("6")
      .key("Alt+A")
      .type("3/31/96")
      .click("optBasis", 1)
      .key("Alt+Q")
      .then(read)
      .key("Alt+N")  // a field changed: the quote shown is gone
      .type("2")
      .then(read)
      .key("Esc")  // restores the field
      .click("cmdCancel")
      .run();
  const std::vector<std::string> quoted = {"15,083.33",     "3.33",       "15,000.00", "83.33",
                                           "Last payment:", "03/06/1996", "25"};
  ASSERT_EQ(shown.size(), 14u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 7), quoted);
  EXPECT_EQ(std::vector<std::string>(shown.begin() + 7, shown.end()),
            (std::vector<std::string>{"", "", "", "", "Last payment:", "", ""}));
  EXPECT_TRUE(s.boxes().empty());
  EXPECT_EQ(amort.Plan(), PaymentPlan{});  // a quote takes nothing; Cancel left the plan
  // The entry's Okay step derived the payment on the way, into its field.
  EXPECT_EQ(amort.txtPymt->text(), "2558.66");

  // Before the first payment, from the day interest starts: ten days at
  // 15,000 x 0.08 / 360 (the year chosen above stays the preference).
  shown.clear();
  s.keys({"F8", "Alt+A"}).type("2/16/96").keys({"Alt+Q"}).then(read).click("cmdCancel").run();
  EXPECT_EQ(shown[0], "15,033.33");
  EXPECT_EQ(shown[4], "Interest from:");
  EXPECT_EQ(shown[5], "02/06/1996");
}

// The year of the quote is a preference: chosen on the window it is saved
// where File, Preferences saves (here the user's own file, there being
// none in the current directory), and the window opens on it from then on;
// the default, 365 days, is no value of the file. A save that fails is
// told, and the year in force stands again.
TEST_F(PlanWindowTest, TheYearChosenForTheQuoteIsThePreferenceFromNowOn) {
  OpenEntry();
  const std::string own = "config/quarlo/QRLPREFS.INI";
  int shown = -1;
  s.key("F8").click("optBasis", 1).click("cmdCancel").run();
  EXPECT_EQ(State().defaults.payoffBasis, 1);
  EXPECT_NE(Get(own).find("\r\n[values 1]\r\npayoff-basis=360\r\n"), std::string::npos);
  s.key("F8").then([&] { shown = w.optBasis[1]->value() ? 360 : 365; }).click("optBasis", 0).click("cmdCancel").run();
  EXPECT_EQ(shown, 360);
  EXPECT_EQ(State().defaults.payoffBasis, 0);
  EXPECT_EQ(Get(own).find("[values"), std::string::npos);
  EXPECT_TRUE(s.boxes().empty());

  std::filesystem::remove(PathOf(own));
  std::filesystem::create_directory(PathOf(own));  // the save cannot replace it
  s.key("F8").click("optBasis", 1).answer(tk::kOk).then([&] { shown = w.optBasis[1]->value() ? 360 : 365; });
  s.click("cmdCancel").run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "Error During Save");
  EXPECT_EQ(shown, 365);
  EXPECT_EQ(State().defaults.payoffBasis, 0);
}

TEST_F(PlanWindowTest, AQuoteTheLoanRefusesGoesToTheFieldToMend) {
  OpenEntry();
  TypeLoan("15000", "8", "12");
  // A day before interest starts: said, and the day is to mend.
  std::string focused;
  s.key("F8").key("Alt+A").type("01/01/1996").key("Alt+Q").answer(tk::kOk).then([&] { focused = Focused(); });
  s.click("cmdCancel").run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.text, "A payoff on 01/01/1996 is before the loan's interest starts on 02/06/1996!");
  EXPECT_EQ(focused, "txtAsOf");

  // A loan the entry's checks refuse: the field is the entry window's, and
  // the plan goes with it as Okay would take it.
  amort.txtAmount->setText("0.00");
  s.key("F8").click("chkSkip", 12).key("Alt+Q").answer(tk::kOk).run();
  EXPECT_EQ(s.boxes().back().request.text, "Loan Amount MUST contain a value!");
  EXPECT_FALSE(w.isLoaded());
  EXPECT_EQ(Focused(), "txtAmount");
  EXPECT_EQ(amort.Plan().skipMonths, 1 << 11);
}

// As on the entry window: Enter moves on, the access keys reach the
// fields, Escape restores a text box and otherwise cancels, a leaving amount
// is rewritten in its picture, and the mouse ticks a month.
TEST_F(PlanWindowTest, KeysAndClicksWorkAsOnTheEntryWindow) {
  OpenEntry();
  std::vector<std::string> seen;
  const auto note = [&] { seen.push_back(Focused()); };
  std::string amount, restored;
  int september = 0;
  s.key("F8")
      .key("Enter")
      .then(note)  // from the months to the first field
      .type("5")
      .key("Enter")
      .type("250.5")
      .key("Enter")
      .then(note)
      .then([&] { amount = w.txtExtraAmt->text(); })  // rewritten as it was left
      .key("Alt+B")
      .then(note)
      .key("Enter")
      .then(note)
      .type("9")
      .key("Esc")
      .then([&] { restored = w.txtIntOnly->text(); })
      .key("Alt+S")
      .then(note)
      .click("chkSkip", 9)
      .then([&] { september = w.chkSkip[9]->value(); })
      .key("Alt+Y")
      .then(note)
      .key("Esc")  // outside a text box: Cancel
      .run();
  EXPECT_EQ(seen, (std::vector<std::string>{"txtExtraPymt", "txtFromPymt", "txtBalloon", "txtIntOnly", "chkSkip1",
                                            "optBasis0"}));
  EXPECT_EQ(amount, "250.50");
  EXPECT_EQ(restored, "");
  EXPECT_EQ(september, 1);
  EXPECT_FALSE(w.isLoaded());
  EXPECT_EQ(amort.Plan(), PaymentPlan{});
}

TEST_F(PlanWindowTest, WithTheLcdWordItTakesTheLcdColours) {
  State().commandLine = "lcd";
  OpenEntry();
  int bg = -1;
  s.key("F8").then([&] { bg = w.bg; }).key("Esc").run();
  EXPECT_EQ(bg, tk::kBlue);
}

// A loan with a plan, saved from the windows, is the golden file; opened
// again, its plan is the one the Payment Plan window shows.
TEST_F(PlanWindowTest, APlannedLoanSavedAndOpenedAgainKeepsItsPlan) {
  OpenEntry();
  amort.txtName->setText("SEASONAL FARM LOAN");
  TypeLoan("75000", "8.75", "48");
  amort.txtPymt1->setText("03/15/1996");
  s.key("F8").click("chkSkip", 7).click("chkSkip", 8).click("txtFromPymt").type("30");
  s.click("txtFromAmt").type("100").key("Alt+O").run();
  ASSERT_TRUE(amort.WriteLoanFile(PathOf("SEASON.QRL")));
  EXPECT_TRUE(
      golden::MatchesGolden(std::filesystem::path(QUARLO_FILES_GOLDEN_DIR) / "loan-plan.qrl", Get("SEASON.QRL")));

  s.answer(tk::kNo);
  amort.comClr->userClick();
  s.run();
  EXPECT_EQ(amort.Plan(), PaymentPlan{});  // Clear Values starts a loan without one
  ASSERT_TRUE(amort.ReadLoanFile(PathOf("SEASON.QRL")));
  s.run();
  EXPECT_FALSE(State().unsavedInput);
  std::vector<int> ticked;
  std::string from;
  s.key("F8")
      .then([&] {
        for (int m = 1; m <= 12; ++m)
          if (w.chkSkip[m]->value()) ticked.push_back(m);
        from = w.txtFromPymt->text() + " " + w.txtFromAmt->text();
      })
      .key("Esc")
      .run();
  EXPECT_EQ(ticked, (std::vector<int>{7, 8}));
  EXPECT_EQ(from, "30 100.00");
}

}  // namespace
