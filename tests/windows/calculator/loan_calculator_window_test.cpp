// The calculator window: its layout and start values, the keys, the
// rewrites on leaving a field, Calc through the window, Clear and Quit.
#include <functional>
#include <string>
#include <vector>

#include "calculator_fixture.h"

namespace {

TEST_F(CalculatorTest, DrawsItsControlsWhereTheTableSays) {
  Open();
  EXPECT_NE(s.row(3).find("LOAN CALCULATOR"), std::string::npos);
  // The instruction line with its grave accent and apostrophe, in yellow.
  EXPECT_EQ(s.text(ScreenRow(0), ScreenCol(2), 39), "Enter `0' for the Variable to Calculate");
  EXPECT_EQ(s.cell(ScreenRow(0), ScreenCol(2)).fg, tk::kYellow);
  EXPECT_EQ(s.text(ScreenRow(2), ScreenCol(12), 11), "Loan Amount");
  EXPECT_EQ(s.text(ScreenRow(4), ScreenCol(3), 20), "Annual Interest Rate");
  EXPECT_EQ(s.text(ScreenRow(6), ScreenCol(9), 14), "Term in Months");
  EXPECT_EQ(s.text(ScreenRow(8), ScreenCol(7), 16), "Periodic Payment");
  for (int r : {2, 4, 6, 8}) {
    SCOPED_TRACE(r);
    // Past the text (the amount's is selected, so drawn reversed).
    EXPECT_EQ(s.cell(ScreenRow(r), ScreenCol(32)).bg, tk::kWhite);
    EXPECT_EQ(s.cell(ScreenRow(r), ScreenCol(39)).bg, tk::kWhite);  // 13 cells wide
    EXPECT_EQ(s.cell(ScreenRow(r), ScreenCol(40)).bg, tk::kLightGrey);
  }
  EXPECT_EQ(s.text(ScreenRow(2), ScreenCol(27), 4), "0.00");
  EXPECT_EQ(s.text(ScreenRow(6), ScreenCol(27), 2), "0 ");
  EXPECT_NE(s.row(ScreenRow(10)).find("Frequency of Payments"), std::string::npos);
  // The options inside the frame's border: Special in blue on the second row.
  const std::string first = s.text(ScreenRow(11), ScreenCol(1), 42);
  for (const char* caption : {"Mthly", "Qtrly", "SemiAnn", "Annual"})
    EXPECT_NE(first.find(caption), std::string::npos) << caption;
  EXPECT_EQ(s.text(ScreenRow(12), ScreenCol(2), 8), "Special:");
  EXPECT_EQ(s.cell(ScreenRow(12), ScreenCol(2)).fg, tk::kBlue);
  const std::string second = s.text(ScreenRow(12), ScreenCol(1), 42);
  EXPECT_NE(second.find("Bi-Weekly"), std::string::npos);
  EXPECT_NE(second.find("Semi-Monthly"), std::string::npos);
  const std::string buttons = s.text(ScreenRow(15), ScreenCol(0), 44);
  for (const char* caption : {"Calc", "Clear", "Copy", "Quit"})
    EXPECT_NE(buttons.find(caption), std::string::npos) << caption;
}

TEST_F(CalculatorTest, TabGoesThroughTheFieldsTheChosenFrequencyAndTheButtons) {
  Open();
  std::vector<std::string> seen{Focused()};
  for (int i = 0; i < 9; ++i) {
    s.key("Tab").run();
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"txtLnAmt", "txtRate", "txtMonths", "txtPymt", "optFreq1", "cmdCalc",
                                            "cmdClear", "cmdCopy", "cmdQuit", "txtLnAmt"}));
}

TEST_F(CalculatorTest, StartsFromTheDefaultRateAndFrequencyEveryTimeItOpens) {
  State().defaults.defaultRate = "  9.50 ";
  State().defaults.defaultFrequency = 2;
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Open();
    EXPECT_EQ(w.txtLnAmt->text(), "0.00");
    EXPECT_EQ(w.txtRate->text(), "9.50");
    EXPECT_EQ(w.txtMonths->text(), "0");
    EXPECT_EQ(w.txtPymt->text(), "0.00");
    EXPECT_EQ(w.SelectedFrequency(), 2);
    EXPECT_EQ(Focused(), "txtLnAmt");
    EXPECT_EQ(w.txtLnAmt->selLength(), 4);  // selected on entry
    // Figures typed now are not there at the next opening.
    TypeInto(w.txtLnAmt, "5000");
    w.optFreq[4]->setValue(true);
    w.cmdQuit->userClick();
    s.run();
    ASSERT_FALSE(w.isLoaded());
  }
}

TEST_F(CalculatorTest, LcdColours) {
  State().commandLine = "LCD";
  Open();
  EXPECT_EQ(w.bg, tk::kBlue);
  EXPECT_EQ(w.fg, tk::kBrown);
  for (tk::Label* l :
       std::initializer_list<tk::Label*>{w.Label1, w.lblLnAmt, w.lblRate, w.lblMonths, w.lblPymt, w.Label2}) {
    EXPECT_EQ(l->bg, tk::kBlue) << l->name();
    EXPECT_EQ(l->fg, tk::kBrown) << l->name();
  }
  for (tk::TextBox* t : std::initializer_list<tk::TextBox*>{w.txtLnAmt, w.txtRate, w.txtMonths, w.txtPymt}) {
    EXPECT_EQ(t->bg, tk::kBlue) << t->name();
    EXPECT_EQ(t->fg, tk::kLightGrey) << t->name();
  }
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(w.optFreq[i]->bg, tk::kBlue) << i;
    EXPECT_EQ(w.optFreq[i]->fg, tk::kLightGrey) << i;
  }
  EXPECT_EQ(w.fraFreq->bg, tk::kBlue);
  for (tk::CommandButton* b : std::initializer_list<tk::CommandButton*>{w.cmdCalc, w.cmdClear, w.cmdCopy, w.cmdQuit})
    EXPECT_EQ(b->bg, tk::kBlue);
  EXPECT_EQ(s.cell(ScreenRow(4), ScreenCol(32)).bg, tk::kBlue);
}

TEST_F(CalculatorTest, LeavingAFieldRewritesItInItsPicture) {
  struct Case {
    tk::Ref<tk::TextBox> quarlo::LoanCalculatorWindow::*field;
    const char* typed;
    const char* shown;
  } cases[] = {
      {&quarlo::LoanCalculatorWindow::txtLnAmt, "25000", "25000.00"},
      {&quarlo::LoanCalculatorWindow::txtLnAmt, "1,000", "1.00"},  // reading stops at the comma
      {&quarlo::LoanCalculatorWindow::txtLnAmt, "abc", "0.00"},    // no number reads as 0
      {&quarlo::LoanCalculatorWindow::txtRate, "12%", "12.00"},
      {&quarlo::LoanCalculatorWindow::txtRate, "8.5%%", "8.50"},
      {&quarlo::LoanCalculatorWindow::txtRate, "0.085", "0.09"},
      {&quarlo::LoanCalculatorWindow::txtMonths, "360.01", "360"},  // a fractional term shows rounded
      {&quarlo::LoanCalculatorWindow::txtMonths, "12.6", "13"},
      {&quarlo::LoanCalculatorWindow::txtPymt, "888.494", "888.49"},
      {&quarlo::LoanCalculatorWindow::txtPymt, " 50", "50.00"},
      // Too large for any picture: left as typed for Calc to refuse.
      {&quarlo::LoanCalculatorWindow::txtLnAmt, "1e999", "1e999"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    tk::TextBox* field = w.*c.field;
    TypeInto(field, c.typed);
    s.key("Tab").run();
    EXPECT_EQ(field->text(), c.shown);
  }
  EXPECT_TRUE(s.boxes().empty());  // fields are never checked on leaving them
}

TEST_F(CalculatorTest, EscapePutsBackTheTextTheFieldHadAndSelectsIt) {
  Open();
  TypeInto(w.txtRate, "7.25");
  s.key("Tab").run();
  w.txtLnAmt->setFocus();
  s.type("12345").key("Esc").run();
  EXPECT_EQ(w.txtLnAmt->text(), "0.00");
  EXPECT_EQ(w.txtLnAmt->selStart(), 0);
  EXPECT_EQ(w.txtLnAmt->selLength(), 4);
  EXPECT_TRUE(w.isVisible());  // Escape in a field is not Quit
  // Each field keeps the text it had on entry: the rate came back in its picture.
  w.txtRate->setFocus();
  s.type("99").key("Esc").run();
  EXPECT_EQ(w.txtRate->text(), "7.25");
  EXPECT_EQ(w.txtRate->selLength(), 4);
}

// Enter runs down the fields to the chosen frequency and from there to
// Calc, which Enter presses.
TEST_F(CalculatorTest, EnterLeadsThroughTheFieldsAndTheFrequencyToCalc) {
  Open();
  w.optFreq[2]->setValue(true);
  std::vector<std::string> seen;
  for (const char* typed : {"10000", "12", "36", "0", ""}) {
    s.type(typed).key("Enter").run();
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"txtRate", "txtMonths", "txtPymt", "optFreq2", "cmdCalc"}));
  EXPECT_EQ(w.txtPymt->text(), "0.00");  // nothing solved yet
  s.key("Enter").run();
  EXPECT_EQ(w.txtPymt->text(), "1004.62");  // 12 quarterly payments of a 3-year loan at 12%
  EXPECT_EQ(w.txtMonths->text(), "36");
  EXPECT_EQ(Focused(), "txtLnAmt");
  EXPECT_TRUE(s.boxes().empty());
}

// Calc as the user reaches it: the figures typed into the fields (each
// rewritten on leaving it), the frequency chosen, the button clicked.
TEST_F(CalculatorTest, CalcSolvesForTheFieldEnteredAsZero) {
  struct Case {
    const char* what;
    const char* amount;
    const char* rate;
    const char* term;
    const char* payment;
    int frequency;
    // The four fields afterwards: amount, rate, term, payment.
    const char* results[4];
    const char* failure;  // the message, when it cannot be solved
  } cases[] = {
      {"the payment", "10000", "12", "12", "0", 1, {"10000.00", "12.00", "12", "888.49"}, nullptr},
      {"the term", "10000", "12", "0", "888.49", 1, {"10000.00", "12.00", "12", "888.49"}, nullptr},
      {"the rate", "10000", "0", "12", "888.49", 1, {"10000.00", "12.00", "12", "888.49"}, nullptr},
      {"the amount", "0", "12", "12", "888.49", 1, {"10000.02", "12.00", "12", "888.49"}, nullptr},
      {"a long term", "100000", "8.5", "0", "768.91", 1, {"100000.00", "8.50", "360.01", "768.91"}, nullptr},
      {"all four given", "100000", "8.5", "360", "768.91", 1, {"100000.00", "8.50", "360", "768.91"}, nullptr},
      {"bi-weekly", "10000", "9", "60", "0", 5, {"10000.00", "9.00", "60", "95.66"}, nullptr},
      {"a rate typed with %", "10000", "12%", "12", "0", 1, {"10000.00", "12.00", "12", "888.49"}, nullptr},
      {"a payment below the interest",
       "10000",
       "12",
       "0",
       "50",
       1,
       {"10000.00", "12.00", "0", "50.00"},
       "Interest due EXCEEDS monthly payment!"},
      {"two unknowns",
       "0",
       "12",
       "12",
       "0",
       1,
       {"0.00", "12.00", "12", "0.00"},
       "You MUST enter values before calculating!"},
      {"an amount too large",
       "1e999",
       "12",
       "12",
       "0",
       1,
       {"1e999", "12.00", "12", "0.00"},
       "You MUST enter values before calculating!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    TypeInto(w.txtLnAmt, c.amount);
    TypeInto(w.txtRate, c.rate);
    TypeInto(w.txtMonths, c.term);
    TypeInto(w.txtPymt, c.payment);
    w.optFreq[c.frequency]->setValue(true);
    const std::size_t boxes = s.boxes().size();
    const int beeps = s.beeps();
    if (c.failure) s.answer(tk::kOk);
    w.cmdCalc->setFocus();
    s.key("Space").run();
    EXPECT_EQ(w.txtLnAmt->text(), c.results[0]);
    EXPECT_EQ(w.txtRate->text(), c.results[1]);
    EXPECT_EQ(w.txtMonths->text(), c.results[2]);
    EXPECT_EQ(w.txtPymt->text(), c.results[3]);
    EXPECT_EQ(Focused(), "txtLnAmt");
    if (c.failure) {
      ASSERT_EQ(s.boxes().size(), boxes + 1);
      const auto& box = s.boxes().back().request;
      EXPECT_EQ(box.text, c.failure);
      EXPECT_EQ(box.title, "E R R O R   M E S S A G E");
      EXPECT_EQ(box.buttons, tk::kOkOnly);
      EXPECT_EQ(s.beeps(), beeps + 1);
    } else {
      EXPECT_EQ(s.boxes().size(), boxes);
      EXPECT_EQ(s.beeps(), beeps);
    }
    w.unload();
  }
}

// The rate's "%" goes before the solver reads it, and stays gone when the
// calculation fails; the other fields keep their texts.
TEST_F(CalculatorTest, AFailedCalcKeepsTheFieldsButNotTheRatesPercentSign) {
  Open();
  w.cmdCalc->setFocus();
  s.run();
  w.txtLnAmt->setText("0");
  w.txtRate->setText("12%");
  w.txtPymt->setText("0");
  s.answer(tk::kOk);
  w.cmdCalc_Click();
  s.run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(w.txtRate->text(), "12");
  EXPECT_EQ(w.txtLnAmt->text(), "0");
  EXPECT_EQ(w.txtPymt->text(), "0");
}

TEST_F(CalculatorTest, LeavingTheTermAfterASolvedFractionShowsItRounded) {
  Open();
  Solve("100000", "8.5", "0", "768.91");
  ASSERT_EQ(w.txtMonths->text(), "360.01");
  w.txtMonths->setFocus();
  s.key("Tab").run();
  EXPECT_EQ(w.txtMonths->text(), "360");
}

TEST_F(CalculatorTest, ClearPutsBackTheStartValuesAndTheDefaultFrequency) {
  State().defaults.defaultRate = "10.25";
  State().defaults.defaultFrequency = 3;
  Open();
  TypeInto(w.txtLnAmt, "5000");
  TypeInto(w.txtRate, "7");
  TypeInto(w.txtMonths, "24");
  TypeInto(w.txtPymt, "200");
  w.optFreq[3]->setFocus();
  s.key("Right").run();  // to Annual
  ASSERT_EQ(w.SelectedFrequency(), 4);
  w.cmdClear->setFocus();
  s.key("Space").run();
  EXPECT_EQ(w.txtLnAmt->text(), "0.00");
  EXPECT_EQ(w.txtRate->text(), "10.25");
  EXPECT_EQ(w.txtMonths->text(), "0");
  EXPECT_EQ(w.txtPymt->text(), "0.00");
  EXPECT_EQ(w.SelectedFrequency(), 3);
  EXPECT_EQ(Focused(), "txtLnAmt");
  EXPECT_EQ(w.txtLnAmt->selLength(), 4);
}

// Quit, Escape away from the fields (Quit is the cancel button) and the
// close box all close the window and clear its flag.
TEST_F(CalculatorTest, QuitEscapeAndTheCloseBoxCloseTheWindow) {
  struct Case {
    const char* how;
    std::function<void()> close;
  } cases[] = {
      {"Quit",
       [this] {
         w.cmdQuit->setFocus();
         s.key("Space");
       }},
      {"Escape on a button",
       [this] {
         w.cmdCopy->setFocus();
         s.key("Esc");
       }},
      {"Escape on an option",
       [this] {
         w.optFreq[1]->setFocus();
         s.key("Esc");
       }},
      {"the close box", [this] { s.click(3, 31); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Open();
    ASSERT_TRUE(State().calculatorOpen());
    c.close();
    s.run();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(State().calculatorOpen());
  }
  EXPECT_TRUE(s.boxes().empty());
}

}  // namespace
