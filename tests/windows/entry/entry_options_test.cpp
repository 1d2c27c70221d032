// The frequency and interest-method options and the semi-monthly due days.
#include <string>
#include <vector>

#include "entry_fixture.h"

namespace {

using quarlo::MakeDate;

// The expected question is compared whole, so its wording and every line break must match what the
// window shows.
const std::string kConflict =
    "Bi-weekly and Semi-monthly payment schedules\r\nREQUIRE that interest be calculated using exact\r\n"
    "number of days.\r\n\r\nDo you want to reset the calculation method to\r\n'Exact Days' now?";

// Space on an option that has the focus selects it. The test goes to exact days and back, checking
// after each switch which of the two fields shows and what their shared label reads.
TEST_F(EntryTest, TheMethodSwitchTradesTheOddDaysForTheFundedDate) {
  Open();
  w.txtOdd->setText("15");
  w.optCalc[1]->setFocus();
  s.key("Space").run();
  EXPECT_TRUE(w.txtStartDt->visible);
  EXPECT_FALSE(w.txtOdd->visible);
  EXPECT_EQ(w.lblOdd->caption(), "Loan funde&d:");
  // The odd days are filled again while their field is hidden, so that the 0 expected below must
  // come from the switch back and not from the first one.
  w.txtOdd->setText("15");
  w.optCalc[0]->setFocus();
  s.key("Space").run();
  EXPECT_FALSE(w.txtStartDt->visible);
  EXPECT_TRUE(w.txtOdd->visible);
  EXPECT_EQ(w.txtOdd->text(), "0");  // any change of method starts the odd days again
  EXPECT_EQ(w.lblOdd->caption(), "Odd &Days to 1st pymt:");
}

TEST_F(EntryTest, LeavingTheMethodOptionsMarksAChangedMethodAsUnsaved) {
  Open();
  w.optCalc[0]->setFocus();
  s.key("Tab").run();
  EXPECT_FALSE(State().unsavedInput);  // the method is the one the window opened with
  w.optCalc[0]->setFocus();
  // Right moves the choice from the first method to the second inside the group. Only Tab then
  // leaves the group, which is when the change is noted.
  s.keys({"Right", "Tab"}).run();
  EXPECT_TRUE(State().unsavedInput);
  EXPECT_EQ(w.picCalcInt->tag, "1");
}

TEST_F(EntryTest, ArrowsInsideTheFrequenciesAskNothingLeavingThemAsksForExactDays) {
  Open();
  w.optFreq[1]->setFocus();
  // Four steps down from index 1 end at index 5, with the choice following the focus.
  s.keys({"Down", "Down", "Down", "Down"}).run();  // Monthly .. Bi-Weekly
  EXPECT_TRUE(w.optFreq[5]->value());
  EXPECT_TRUE(s.boxes().empty());
  s.answer(tk::kNo).key("Tab").run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "CONFLICTING OPTIONS");
  EXPECT_EQ(s.boxes()[0].request.text, kConflict);
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kYesNo);
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_EQ(Focused(), "optFreq5");  // declined: back on the frequency
  EXPECT_TRUE(w.optCalc[0]->value());
  // The frequency went from 1 to 5, so the input counts as changed although the method was not
  // switched.
  EXPECT_TRUE(State().unsavedInput);
}

// The window opens with 02/06/1996 as the funded date and 03/06/1996 as the first payment. That is
// 29 days and not 14, so a reminder follows the switch to exact days.
TEST_F(EntryTest, YesSwitchesToExactDaysThenRemindsForBiWeekly) {
  Open();
  w.optFreq[5]->setFocus();
  s.key("Space").answer(tk::kYes).answer(tk::kOk).key("Tab").run();
  EXPECT_EQ(TitlesFrom(0), (std::vector<std::string>{"CONFLICTING OPTIONS", "REMINDER"}));
  EXPECT_EQ(s.boxes()[1].request.text, "Please verify 1st payment date.");
  EXPECT_TRUE(w.optCalc[1]->value());
  EXPECT_TRUE(w.txtStartDt->visible);
  EXPECT_FALSE(w.txtOdd->visible);
  EXPECT_EQ(Focused(), "txtPymt");
}

// Two weeks from 03/01/1996 is 03/15/1996, which passes silently; 03/16/1996 is 15 days on and
// brings the reminder.
TEST_F(EntryTest, BiWeeklyWithExactDaysRemindsOnlyWhenTheFirstPaymentIsNotTwoWeeksOn) {
  struct Case {
    const char* firstDue;
    bool reminded;
  } cases[] = {{"03/15/1996", false}, {"03/16/1996", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstDue);
    Open();
    w.optCalc[1]->setValue(true);
    w.txtStartDt->setText("03/01/1996");
    w.txtPymt1->setFocus();
    s.type(c.firstDue).run();
    w.optFreq[5]->setFocus();  // leaving the date checks and keeps it
    const std::size_t boxes = s.boxes().size();
    if (c.reminded) s.answer(tk::kOk);
    s.key("Space").key("Tab").run();
    EXPECT_EQ(s.boxes().size(), boxes + (c.reminded ? 1 : 0));
    if (c.reminded) {
      EXPECT_EQ(s.boxes().back().request.title, "REMINDER");
      EXPECT_EQ(Focused(), "txtPymt");
    }
    // With the flag still set, unload would ask about unsaved input, and the next case needs the
    // window closed to open it afresh.
    State().unsavedInput = false;
    w.unload();
  }
}

// The list runs from 1 to 4, so 7 is refused with a beep and the box returns holding it. The
// second answer, 3, is taken and sets the 10th and 25th.
TEST_F(EntryTest, TheDueDaysBoxRefusesAnUnknownPairAndOffersItAgain) {
  Open();
  w.optCalc[1]->setValue(true);
  w.optFreq[6]->setFocus();
  s.key("Space").answerInput("7").answerInput("3").key("Tab").run();
  ASSERT_EQ(s.boxes().size(), 2u);
  const auto& first = s.boxes()[0].request;
  EXPECT_TRUE(first.isInput);
  EXPECT_EQ(first.title, "PAYMENT DUE DATES");
  EXPECT_EQ(first.text,
            "Select the dates on which semi-monthly payments will be made:\r\n\r\n"
            "1.  1st & 16th\r\n2.  5th & 20th\r\n3.  10th & 25th\r\n4.  15th & 30th\r\n\r\n"
            "(* Verify 1st pymt date after making selection)");
  EXPECT_EQ(first.defaultText, "1");
  EXPECT_EQ(s.boxes()[1].request.defaultText, "7");  // the rejected answer, to correct
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_EQ(State().dueDays.pairIndex, 3);
  EXPECT_EQ(State().dueDays.firstDay, 10);
  EXPECT_EQ(State().dueDays.secondDay, 25);
  EXPECT_TRUE(w.lblSMDt->visible);
  // The caption doubles the ampersand because a single one marks an access key; on the screen the
  // pair takes one cell, which leaves a blank in the twelfth.
  EXPECT_EQ(s.text(18, 4 + 2 + 1 + 8, 12), "10th & 25th ");  // one ampersand on the screen
  EXPECT_EQ(Focused(), "txtPymt");
}

// An empty answer stands for Cancel. The pair is set to 2 beforehand so that a fall back to the
// box's usual proposal of 1 would show.
TEST_F(EntryTest, CancellingTheDueDaysBoxChangesNothing) {
  Open();
  State().dueDays.pairIndex = 2;
  w.optCalc[1]->setValue(true);
  w.optFreq[6]->setFocus();
  s.key("Space").answerInput("").key("Tab").run();
  EXPECT_EQ(State().dueDays.pairIndex, 2);
  EXPECT_FALSE(w.lblSMDt->visible);
  EXPECT_EQ(Focused(), "optFreq6");
}

// The method question must come first, since the due days are asked for only once exact days are
// on; answer 4 then picks the 15th and 30th.
TEST_F(EntryTest, SemiMonthlyWithThirtyDayMonthsAsksForExactDaysThenForTheDays) {
  Open();
  w.optFreq[6]->setFocus();
  s.key("Space").answer(tk::kYes).answerInput("4").key("Tab").run();
  EXPECT_EQ(TitlesFrom(0), (std::vector<std::string>{"CONFLICTING OPTIONS", "PAYMENT DUE DATES"}));
  EXPECT_TRUE(w.optCalc[1]->value());
  EXPECT_EQ(State().dueDays.pairIndex, 4);
  EXPECT_EQ(w.lblSMDt->caption(), "15th && 30th");
}

TEST_F(EntryTest, LeavingSemiMonthlyForAnotherFrequencyHidesTheDays) {
  Open();
  w.optCalc[1]->setValue(true);
  w.optFreq[6]->setFocus();
  s.key("Space").answerInput("2").key("Tab").run();
  // The label has to be showing here, or finding it hidden at the end would prove nothing.
  ASSERT_TRUE(w.lblSMDt->visible);
  w.optFreq[6]->setFocus();
  s.keys({"Up", "Tab"}).answer(tk::kOk).run();  // Bi-Weekly: its reminder
  EXPECT_FALSE(w.lblSMDt->visible);
}

}  // namespace
