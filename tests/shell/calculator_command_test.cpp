// The Loan Calculator command, the calculator beside the entry window with
// the menu bar following both, and the exit closing it.
#include <functional>
#include <optional>
#include <string>

#include "loan/calendar.h"
#include "shell_fixture.h"
#include "windows/calculator/loan_calculator_window.h"
#include "windows/entry/amort_window.h"

namespace {

class CalculatorCommandTest : public ShellTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
    quarlo::SetTodayOverride(quarlo::MakeDate(1996, 2, 6));
  }
  void TearDown() override {
    quarlo::SetTodayOverride(std::nullopt);
    ShellTest::TearDown();
  }

  std::string Focused() const {
    const tk::Control* c = s.app.activeControl();
    return c ? c->name() : "";
  }

  quarlo::LoanCalculatorWindow& calc = program.Lncalc;
  quarlo::AmortWindow& amort = program.Amort;
};

// The title "Loan Calculator" on the menu bar, from column 22.
constexpr int kCalcTitleCol = 24;

TEST_F(CalculatorCommandTest, OpensTheCalculatorAndIsGreyedExactlyWhileItIsOpen) {
  Start();
  s.click(0, kCalcTitleCol).run();
  ASSERT_TRUE(calc.isVisible());
  EXPECT_EQ(s.app.activeWindow(), &calc);
  EXPECT_EQ(Focused(), "txtLnAmt");
  EXPECT_TRUE(State().calculatorOpen());
  EXPECT_FALSE(Item("mnuCalc").enabled);
  EXPECT_EQ(s.cell(0, 22).fg, 8);  // drawn greyed
  EXPECT_TRUE(Item("mnuAmort").enabled);
  EXPECT_FALSE(Item("mnuFileSave").enabled);

  // Chosen again while open: the command does nothing, the figures stay.
  s.type("5000").keys({"Alt+L", "Enter", "Esc"}).run();
  EXPECT_EQ(calc.txtLnAmt->text(), "5000");

  // Each way of closing gives the command back.
  struct Case {
    const char* how;
    std::function<void()> close;
  } cases[] = {
      {"Quit by its access key", [this] { s.key("Alt+Q"); }},
      {"the close box", [this] { s.click(3, 31); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (!calc.isLoaded()) s.key("Alt+L").run();
    ASSERT_TRUE(calc.isVisible());
    c.close();
    s.run();
    EXPECT_FALSE(calc.isLoaded());
    EXPECT_FALSE(State().calculatorOpen());
    EXPECT_TRUE(Item("mnuCalc").enabled);
    EXPECT_EQ(s.app.activeWindow(), &main);
  }
  s.key("Alt+L").run();
  EXPECT_EQ(calc.txtLnAmt->text(), "0.00");  // a new opening starts afresh
}

// Solve, Copy, and move between the two windows and the menu bar with the
// keyboard and the mouse.
TEST_F(CalculatorCommandTest, CopyOpensTheEntryWindowAndBothStayWithinReach) {
  Start();
  s.key("Alt+L").type("10000").key("Enter").type("12").key("Enter").type("12").key("Enter").type("0");
  s.keys({"Enter", "Enter", "Enter"}).run();  // to the frequency, to Calc, and Calc
  ASSERT_EQ(calc.txtPymt->text(), "888.49");
  s.key("Alt+O").run();  // Copy
  ASSERT_TRUE(amort.isVisible());
  EXPECT_EQ(s.app.activeWindow(), &amort);
  EXPECT_EQ(amort.txtPymt->text(), "888.49");
  EXPECT_TRUE(State().entryWindowOpen());
  EXPECT_FALSE(Item("mnuAmort").enabled);
  EXPECT_FALSE(Item("mnuCalc").enabled);
  EXPECT_TRUE(Item("mnuFileSave").enabled);
  EXPECT_TRUE(Item("mnuFileSaveAs").enabled);
  EXPECT_TRUE(Item("mnuFilePrint").enabled);

  // F6 goes over to the calculator and back, with the focus where it was.
  s.key("F6").run();
  EXPECT_EQ(s.app.activeWindow(), &calc);
  EXPECT_EQ(Focused(), "txtLnAmt");
  EXPECT_NE(s.row(3).find("LOAN CALCULATOR"), std::string::npos);  // drawn in front
  s.key("F6").run();
  EXPECT_EQ(s.app.activeWindow(), &amort);

  // The calculator's amount, where it shows to the right of the entry window.
  s.click("txtLnAmt").run();
  EXPECT_EQ(s.app.activeWindow(), &calc);
  EXPECT_EQ(Focused(), "txtLnAmt");
  s.click("txtAmount").run();  // the entry window's amount
  EXPECT_EQ(s.app.activeWindow(), &amort);
  EXPECT_EQ(Focused(), "txtAmount");
  s.key("Alt+F").run();
  EXPECT_TRUE(s.app.menuOpen());
  EXPECT_NE(s.cell(3, 2).fg, 8);  // Save, for the entry window
  s.keys({"Esc", "Esc"}).run();
  ASSERT_FALSE(s.app.menuOpen());

  // Quit in the calculator leaves the entry window as it is.
  s.click("txtLnAmt").run();
  EXPECT_EQ(s.app.activeWindow(), &calc);
  s.key("Alt+Q").run();
  EXPECT_FALSE(calc.isLoaded());
  EXPECT_TRUE(amort.isVisible());
  EXPECT_EQ(s.app.activeWindow(), &amort);
  EXPECT_TRUE(Item("mnuCalc").enabled);
  EXPECT_FALSE(Item("mnuAmort").enabled);
}

TEST_F(CalculatorCommandTest, TheExitClosesTheCalculator) {
  Start();
  s.key("Alt+L").run();
  ASSERT_TRUE(calc.isVisible());
  const std::size_t boxes = s.boxes().size();
  s.keys({"Alt+F", "x", "y"}).run();
  EXPECT_EQ(s.boxes().size(), boxes);  // nothing to save
  EXPECT_FALSE(main.isLoaded());
  EXPECT_FALSE(calc.isLoaded());
  EXPECT_FALSE(State().calculatorOpen());
}

TEST_F(CalculatorCommandTest, TheExitClosesTheCalculatorAndTheEntryWindowItCopiedInto) {
  Start();
  s.keys({"Alt+L", "Alt+O"}).run();
  ASSERT_TRUE(amort.isVisible());
  ASSERT_TRUE(State().unsavedInput);
  const std::size_t boxes = s.boxes().size();
  s.answer(tk::kNo).keys({"Alt+F", "x", "y"}).run();
  ASSERT_EQ(s.boxes().size(), boxes + 1);
  EXPECT_EQ(s.boxes().back().request.title, "CAUTION");
  EXPECT_FALSE(main.isLoaded());
  EXPECT_FALSE(calc.isLoaded());
  EXPECT_FALSE(amort.isLoaded());
  EXPECT_FALSE(State().calculatorOpen());
  EXPECT_FALSE(State().entryWindowOpen());
}

}  // namespace
