// The entry window: its layout, the defaults it starts from, the keys, the
// rewrites and date checks on leaving a field, Clear, Quit and closing, and
// the calculator's hand-over.
#include <string>
#include <vector>

#include "entry_fixture.h"

namespace {

TEST_F(EntryTest, StartsFromTheDefaultsWithTheNormalFirstDueDate) {
  State().defaults.companyName = "  Acme Lending ";
  State().defaults.defaultRate = " 9.50";
  Open();
  EXPECT_EQ(w.txtName->text(), "Acme Lending");
  EXPECT_EQ(w.txtRate->text(), "9.50");
  EXPECT_EQ(w.txtAmount->text(), "0.00");
  EXPECT_EQ(w.txtStartDt->text(), "02/06/1996");
  EXPECT_EQ(w.txtPymt1->text(), "03/06/1996");  // one month after today
  EXPECT_EQ(Amort().walk.serial, quarlo::MakeDate(1996, 3, 6));
  EXPECT_TRUE(w.optFreq[1]->value());
  EXPECT_TRUE(w.optCalc[0]->value());
  EXPECT_TRUE(w.txtOdd->visible);
  EXPECT_FALSE(w.txtStartDt->visible);
  EXPECT_FALSE(w.lblSMDt->visible);
  EXPECT_EQ(w.chkBalDue->value(), 1);
  EXPECT_FALSE(State().unsavedInput);  // the program's own filling is no change
  EXPECT_EQ(Focused(), "txtName");
}

// Every field the entry declares is a control of the window, of the kind
// the declaration says; the window reads back what it is given.
TEST_F(EntryTest, EachDeclaredFieldIsAControlOfTheWindow) {
  Open();
  for (const quarlo::EntryFieldSpec& spec : quarlo::kEntryFields) {
    SCOPED_TRACE(std::string(spec.control));
    // The day pair is the program's; the plan is typed on its own window.
    if (spec.kind == quarlo::EntryFieldKind::DayPair || spec.kind == quarlo::EntryFieldKind::PlanPart) {
      EXPECT_TRUE(spec.control.empty());
      continue;
    }
    if (!quarlo::OnEntryWindow(spec)) {
      // Typed on another window: none of the entry window's controls.
      EXPECT_EQ(w.find(std::string(spec.control)), nullptr);
      continue;
    }
    const int index = spec.kind == quarlo::EntryFieldKind::Choice ? spec.lowest : -1;
    const tk::Control* c = w.find(std::string(spec.control), index);
    ASSERT_NE(c, nullptr);
    const tk::ControlKind kind = spec.kind == quarlo::EntryFieldKind::Choice  ? tk::ControlKind::OptionButton
                                 : spec.kind == quarlo::EntryFieldKind::Check ? tk::ControlKind::CheckBox
                                                                              : tk::ControlKind::TextBox;
    EXPECT_EQ(c->kind(), kind);
    if (spec.kind == quarlo::EntryFieldKind::Choice) {
      EXPECT_NE(w.find(std::string(spec.control), spec.highest), nullptr);
    }
  }
  w.txtAmount->setText("123.00");
  w.optFreq[5]->setValue(true);
  w.optCalc[1]->setValue(true);
  w.txtStartDt->setText("01/02/1996");
  w.chkFix->setValue(1);
  const quarlo::LoanEntry e = w.Entry();
  EXPECT_EQ(e.amount, "123.00");
  EXPECT_EQ(e.frequency, 5);
  EXPECT_TRUE(e.ExactDays());
  EXPECT_EQ(e.funded, "01/02/1996");
  EXPECT_EQ(e.fixedPrincipal, 1);
  EXPECT_EQ(e.name, w.txtName->text());
}

TEST_F(EntryTest, DrawsItsControlsWhereTheTableSays) {
  Open();
  // Window at row 0, column 3 below the menu bar: inside from screen row 2, column 4.
  EXPECT_NE(s.row(1).find("Amortization Schedule"), std::string::npos);
  EXPECT_EQ(s.text(2, 4 + 2, 6), " Name:");  // right-aligned in six cells
  EXPECT_EQ(s.cell(2, 4 + 9).bg, tk::kWhite);
  EXPECT_EQ(s.text(6, 4 + 3, 12), "Loan Amount:");
  EXPECT_EQ(s.text(6, 4 + 16, 4), "0.00");
  EXPECT_EQ(s.text(8, 4 + 44, 10), "03/06/1996");
  EXPECT_EQ(s.text(3, 4 + 2, 19), "Calculate interest:");
  EXPECT_EQ(s.cell(3, 4 + 3).fg, tk::kBlue);
  EXPECT_EQ(s.text(21, 4 + 2, 16), "│     Okay     │");
  EXPECT_EQ(s.text(16, 4 + 30, 22), "Odd Days to 1st pymt:0");
}

TEST_F(EntryTest, LcdColours) {
  State().commandLine = " lcd";
  Open();
  EXPECT_EQ(w.bg, tk::kBlue);
  EXPECT_EQ(w.Label2->fg, tk::kBrown);
  EXPECT_EQ(w.txtAmount->fg, tk::kLightGrey);
  EXPECT_EQ(w.txtAmount->bg, tk::kBlue);
  EXPECT_EQ(w.comOK->bg, tk::kBlue);
}

TEST_F(EntryTest, LeavingAFieldRewritesItInItsPicture) {
  struct Case {
    tk::Ref<tk::TextBox> quarlo::AmortWindow::*field;
    const char* typed;
    const char* shown;
  } cases[] = {
      {&quarlo::AmortWindow::txtAmount, "1,000", "1.00"},  // reading stops at the comma
      {&quarlo::AmortWindow::txtAmount, "25000", "25000.00"},
      {&quarlo::AmortWindow::txtRate, "9.5", "9.50"},
      {&quarlo::AmortWindow::txtRate, "0.085", "0.09"},
      {&quarlo::AmortWindow::txtRate, "abc", "0.00"},
      {&quarlo::AmortWindow::txtPymt, "528", "528.00"},
      {&quarlo::AmortWindow::txtOdd, "12.6", "13"},
      {&quarlo::AmortWindow::txtTerm, "360.01", "360.01"},  // the term stays as typed
      {&quarlo::AmortWindow::txtPymt1, "1/5/96", "01/05/1996"},
      {&quarlo::AmortWindow::txtPymt1, "1/1/79", "01/01/1979"},  // the calendar's first short year, not 2079
      {&quarlo::AmortWindow::txtPymt1, "12/31/78", "12/31/2078"},
      {&quarlo::AmortWindow::txtPymt1, "3-15-2005", "03/15/2005"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    tk::TextBox* field = w.*c.field;
    field->setFocus();
    s.type(c.typed).key("Tab").run();
    EXPECT_EQ(field->text(), c.shown);
  }
  EXPECT_TRUE(State().unsavedInput);
  EXPECT_EQ(Amort().walk.serial, quarlo::MakeDate(2005, 3, 15));
  EXPECT_TRUE(s.boxes().empty());
}

TEST_F(EntryTest, DateFieldsRefuseWhatIsNoDateWithTheirOwnMessages) {
  w.show();
  w.optCalc[1]->setValue(true);  // the funded date shows with exact days
  s.run();
  struct Case {
    tk::Ref<tk::TextBox> quarlo::AmortWindow::*field;
    const char* typed;
    const char* title;
    const char* text;
    int beeps;
  } cases[] = {
      {&quarlo::AmortWindow::txtPymt1, "1/5/9", "WARNING", "Please use `mm/dd/yy[yy]' format!", 0},
      {&quarlo::AmortWindow::txtPymt1, "2/30/1996", "WARNING", "Please use `mm/dd/yy[yy]' format!", 0},
      {&quarlo::AmortWindow::txtStartDt, "13/01/1996", "ERROR", "Please use format 'MM/DD/YY[YY]'", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    tk::TextBox* field = w.*c.field;
    field->setFocus();
    field->select(0, static_cast<int>(field->text().size()));
    const int beeps = s.beeps();
    const std::size_t boxes = s.boxes().size();
    s.type(c.typed).answer(tk::kOk).key("Tab").run();
    ASSERT_EQ(s.boxes().size(), boxes + 1);
    EXPECT_EQ(s.boxes().back().request.title, c.title);
    EXPECT_EQ(s.boxes().back().request.text, c.text);
    EXPECT_EQ(s.beeps(), beeps + c.beeps);
    EXPECT_EQ(s.app.activeControl(), field);  // the focus stays to correct it
    EXPECT_EQ(field->text(), c.typed);
    field->setText("03/06/1996");  // corrected, so the next case may leave it
  }
}

TEST_F(EntryTest, ANumberBeyondAnyAmountIsRefusedWithOverflow) {
  Open();
  for (tk::TextBox* field : std::initializer_list<tk::TextBox*>{w.txtAmount, w.txtRate, w.txtPymt, w.txtOdd}) {
    SCOPED_TRACE(field->name());
    field->setFocus();
    field->select(0, static_cast<int>(field->text().size()));
    const int beeps = s.beeps();
    const std::size_t boxes = s.boxes().size();
    s.type("-1e999").answer(tk::kOk).key("Tab").run();
    ASSERT_EQ(s.boxes().size(), boxes + 1);
    EXPECT_EQ(s.boxes().back().request.title, "ERROR");
    EXPECT_EQ(s.boxes().back().request.text, "Overflow");
    EXPECT_EQ(s.beeps(), beeps + 1);
    EXPECT_EQ(s.app.activeControl(), field);  // the focus stays to correct it
    EXPECT_EQ(field->text(), "-1e999");
    field->setText("1");  // corrected, so the next case may leave it
  }
  // Clear throws the entry away: nothing to refuse.
  w.txtAmount->setFocus();
  s.type("1e999").run();
  const std::size_t boxes = s.boxes().size();
  w.comClr->setFocus();
  s.run();
  EXPECT_EQ(s.boxes().size(), boxes);
  EXPECT_EQ(w.txtAmount->text(), "1e999");
}

TEST_F(EntryTest, LeavingADateForClearOrQuitChecksNothing) {
  Open();
  w.txtPymt1->setFocus();
  s.type("junk").run();
  w.comClr->setFocus();  // as a click on Clear moves the focus first
  s.run();
  EXPECT_TRUE(s.boxes().empty());
  EXPECT_EQ(w.txtPymt1->text(), "junk");
}

TEST_F(EntryTest, EnterMovesThroughTheFieldsInTheWindowsOrder) {
  Open();
  std::vector<std::string> seen;
  for (int i = 0; i < 11; ++i) {
    s.key("Enter").run();
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"optCalc0", "txtAmount", "txtRate", "txtTerm", "txtPymt1", "optFreq1",
                                            "txtPymt", "txtOdd", "chkFix", "chkBalDue", "comOK"}));
  EXPECT_TRUE(s.boxes().empty());  // each Enter was spent on moving
}

TEST_F(EntryTest, WithExactDaysEnterInThePaymentGoesToTheFundedDate) {
  Open();
  w.optCalc[1]->setFocus();
  s.key("Space").run();
  w.txtPymt->setFocus();
  s.key("Enter").run();
  EXPECT_EQ(Focused(), "txtStartDt");
  s.key("Enter").run();
  EXPECT_EQ(Focused(), "chkFix");
}

TEST_F(EntryTest, EscapePutsBackTheTextTheFieldHadAndSelectsIt) {
  Open();
  w.txtAmount->setFocus();
  s.type("12345").key("Esc").run();
  EXPECT_EQ(w.txtAmount->text(), "0.00");
  EXPECT_EQ(w.txtAmount->selLength(), 4);
  EXPECT_TRUE(w.isVisible());  // Escape in a field is not Quit
  EXPECT_EQ(Focused(), "txtAmount");
  s.key("Tab").run();
  EXPECT_EQ(w.txtRate->selLength(), static_cast<int>(w.txtRate->text().size()));  // selected on entry
}

TEST_F(EntryTest, ClearAndQuitAskFirstWhenInputIsUnsaved) {
  struct Case {
    const char* button;
    int answer;
    bool changed;  // the window was cleared or closed
  } cases[] = {{"comClr", tk::kCancel, false},
               {"comClr", tk::kNo, true},
               {"comQuit", tk::kCancel, false},
               {"comQuit", tk::kNo, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.answer));
    Open();
    w.txtAmount->setText("5000");
    ASSERT_TRUE(State().unsavedInput);
    const std::size_t boxes = s.boxes().size();
    s.answer(c.answer);
    if (std::string(c.button) == "comClr")
      w.comClr->userClick();
    else
      w.comQuit->userClick();
    s.run();
    ASSERT_EQ(s.boxes().size(), boxes + 1);  // Quit's closing asks nothing more
    EXPECT_EQ(s.boxes().back().request.title, "CAUTION");
    EXPECT_EQ(s.boxes().back().request.text, "You have not saved your current input.\r\nDo you want to do so now?");
    EXPECT_EQ(s.boxes().back().request.buttons, tk::kYesNoCancel);
    if (std::string(c.button) == "comClr") {
      EXPECT_EQ(w.txtAmount->text(), c.changed ? "0.00" : "5000");
    } else {
      EXPECT_EQ(w.isLoaded(), !c.changed);
      EXPECT_EQ(State().entryWindowOpen(), !c.changed);
    }
    EXPECT_EQ(State().unsavedInput, !c.changed);
    State().unsavedInput = false;  // so that the window closes without asking
    if (w.isLoaded()) w.unload();
  }
}

TEST_F(EntryTest, ClearStartsAnewFromTheDefaultsAndToday) {
  State().defaults.companyName = "Acme";
  Open();
  w.txtName->setText("Borrower");
  w.txtAmount->setText("9000");
  w.txtTerm->setText("36");
  w.txtPymt1->setText("04/01/1996");
  w.txtPymt->setText("300");
  w.txtOdd->setText("4");
  s.answer(tk::kNo);
  w.comClr->userClick();
  s.run();
  EXPECT_EQ(w.txtName->text(), "");
  EXPECT_EQ(w.txtAmount->text(), "0.00");
  EXPECT_EQ(w.txtTerm->text(), "");
  EXPECT_EQ(w.txtPymt->text(), "0.00");
  EXPECT_EQ(w.txtOdd->text(), "0");
  EXPECT_EQ(w.txtStartDt->text(), "02/06/1996");
  // A month after today, on the day the walk last aimed at (the 1st typed above
  // set the walk's date, not its nominal day: that stays the 6th).
  EXPECT_EQ(w.txtPymt1->text(), "03/06/1996");
  EXPECT_FALSE(State().unsavedInput);
  EXPECT_EQ(Focused(), "txtName");
}

// Semi-monthly, whatever half the last due date fell on: a loan funded
// today is not proposed a payment due before it, nor one within six days
// of it (the pair's first day more than six days on, as opening proposes).
TEST_F(EntryTest, ClearNeverProposesASemiMonthlyPaymentDueBeforeToday) {
  struct Case {
    int today;             // in February 1996
    const char* firstDue;  // Clear's proposal
  } cases[] = {{6, "03/01/1996"}, {16, "03/01/1996"}, {20, "03/01/1996"}, {25, "03/16/1996"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    quarlo::SetTodayOverride(quarlo::MakeDate(1996, 2, c.today));
    State().defaults.defaultFrequency = 6;
    State().defaults.defaultMethod = 1;
    Open();
    // The last first due date fell on the pair's first day.
    quarlo::ApplyDayPair(State().dueDays, 1);
    State().dueDays.lastHalf = 1;
    State().unsavedInput = false;
    w.comClr->userClick();
    s.run();
    EXPECT_EQ(w.txtStartDt->text(), quarlo::FormatDate(quarlo::MakeDate(1996, 2, c.today)));
    EXPECT_EQ(w.txtPymt1->text(), c.firstDue);
    w.unload();
  }
}

// Clear starts a new loan funded today: semi-monthly, it proposes the date
// opening the window proposes, on every press (it once alternated between
// the pair's days, 01/16 and 02/01).
TEST_F(EntryTest, ClearProposesWhatOpeningProposesSemiMonthly) {
  quarlo::SetTodayOverride(quarlo::MakeDate(1996, 1, 15));
  State().defaults.defaultFrequency = 6;
  State().defaults.defaultMethod = 1;
  Open();
  ASSERT_EQ(w.txtPymt1->text(), "02/01/1996");
  for (int press = 1; press <= 3; ++press) {
    SCOPED_TRACE(press);
    w.comClr->userClick();
    s.run();
    EXPECT_EQ(w.txtStartDt->text(), "01/15/1996");
    EXPECT_EQ(w.txtPymt1->text(), "02/01/1996");
    EXPECT_EQ(Amort().walk.serial, quarlo::MakeDate(1996, 2, 1));
  }
}

// A funded date at the calendar's end leaves no first due date a period
// later to propose: Clear still starts anew from today.
TEST_F(EntryTest, ClearAfterAFundedDateAtTheCalendarsEndStartsFromToday) {
  Open();
  w.optCalc[1]->setFocus();
  s.key("Space").run();
  w.txtStartDt->setFocus();
  s.type("12/15/2078").key("Tab").run();
  w.txtPymt1->setFocus();
  s.type("x").run();  // not a date: Clear proposes one
  s.answer(tk::kNo);
  w.comClr->userClick();
  s.run();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.txtStartDt->text(), "02/06/1996");
  // A month after today, aiming at the funded date's day, as the defaults
  // applied on the way last aimed.
  EXPECT_EQ(w.txtPymt1->text(), "03/15/1996");
  ASSERT_EQ(s.boxes().size(), 1u);  // only the unsaved-input question
  EXPECT_EQ(s.boxes()[0].request.title, "CAUTION");
}

TEST_F(EntryTest, ClosingAsksOnOneLineAndCancelKeepsTheWindow) {
  Open();
  w.txtAmount->setText("5000");
  s.answer(tk::kCancel);
  EXPECT_FALSE(w.unload());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.text, "You have not saved your current input.  Do you want to do so now?");
  s.answer(tk::kNo);
  EXPECT_TRUE(w.unload());
  EXPECT_FALSE(State().entryWindowOpen());
  EXPECT_FALSE(State().unsavedInput);
}

// The calculator fills the fields and leaves its interval with the window,
// which takes it up when it is drawn next.
TEST_F(EntryTest, TheCalculatorsHandOverProposesTheFirstDueDateOnce) {
  Open();
  struct Case {
    int frequency;
    const char* tag;
    const char* firstDue;
    bool exact;
  } cases[] = {{1, "LNCALCm 01", "03/06/1996", false},
               {2, "LNCALCm 03", "05/06/1996", false},
               {5, "LNCALCww14", "02/20/1996", true},
               {6, "LNCALCd 15", "03/01/1996", true}};  // pair 1: the 1st of March is more than 6 days on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    w.optCalc[0]->setValue(true);
    w.optFreq[c.frequency]->setValue(true);
    w.txtPymt1->setText("");
    w.txtStartDt->setText("");
    State().dueDays = {};
    State().dueDays.pairIndex = 0;
    w.TakeCalculatorFigures({w.txtAmount->text(), w.txtRate->text(), w.txtTerm->text(), w.txtPymt->text(),
                             *quarlo::FrequencyFromIndex(c.frequency)});
    // The drawing itself picks exact days and a funded date where they lack.
    w.optCalc[0]->setValue(true);
    w.txtStartDt->setText("");
    ASSERT_EQ(HandOverText(w.PendingHandOver()), c.tag);
    w.refresh();
    EXPECT_EQ(HandOverText(w.PendingHandOver()), "");
    EXPECT_EQ(w.txtStartDt->text(), "02/06/1996");
    EXPECT_EQ(w.txtPymt1->text(), c.firstDue);
    EXPECT_EQ(w.optCalc[1]->value(), c.exact);
    if (c.frequency == 6) {
      EXPECT_EQ(State().dueDays.pairIndex, 1);
      EXPECT_TRUE(w.lblSMDt->visible);
    }
    // Drawn again: nothing more happens.
    w.txtPymt1->setText("07/07/1997");
    w.refresh();
    EXPECT_EQ(w.txtPymt1->text(), "07/07/1997");
  }
  EXPECT_TRUE(s.boxes().empty());  // the due days were applied without asking
}

}  // namespace

namespace {

// At 24 rows the entry window, which reaches the 23rd row below the menu
// bar, keeps its place; only the last row of its shadow falls off.
TEST_F(EntryTest, AtTwentyFourRowsTheWindowStaysWhereItIs) {
  Open();
  const tk::Rect before = w.outerRect();
  s.resize(24).run();
  EXPECT_EQ(w.outerRect().row, before.row);
  EXPECT_EQ(w.outerRect().height, before.height);
  EXPECT_EQ(s.text(21, 4 + 2, 16), "│     Okay     │");
  EXPECT_EQ(s.text(23, 3, 1), "╚");  // its bottom border, on the last row shown
}

}  // namespace
