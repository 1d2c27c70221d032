// The calculator's Copy into the entry window: opening it, the question
// when it holds unsaved input, the figures and frequency it receives and
// the interval it takes up once when it is drawn.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calculator_fixture.h"

namespace {

class CopyTest : public CalculatorTest {
 protected:
  // Opens the calculator and solves 10000 at 12% over 12 months for the payment.
  void OpenAndSolve() {
    Open();
    Solve("10000", "12", "12", "0");
    ASSERT_EQ(w.txtPymt->text(), "888.49");
  }
  // Copy as the user presses it; `after` scripts what follows in the
  // boxes and dialogs it brings up.
  void PressCopy(const std::function<void()>& after = {}) {
    w.cmdCopy->setFocus();
    s.key("Space");
    if (after) after();
    s.run();
  }
  // Opens the entry window as the Amortization command does.
  void OpenEntryWindow() {
    amort.show();
    s.run();
  }
};

TEST_F(CopyTest, OpensTheClosedEntryWindowWithTheFiguresAndBringsItToTheFront) {
  State().defaults.companyName = " Acme Lending ";
  OpenAndSolve();
  ASSERT_FALSE(amort.isLoaded());
  PressCopy();
  ASSERT_TRUE(amort.isVisible());
  EXPECT_EQ(s.app.activeWindow(), &amort);
  EXPECT_TRUE(w.isVisible());                        // the calculator stays open behind it
  EXPECT_EQ(amort.txtName->text(), "Acme Lending");  // the rest from the defaults
  EXPECT_EQ(amort.txtAmount->text(), "10000.00");
  EXPECT_EQ(amort.txtRate->text(), "12.00");
  EXPECT_EQ(amort.txtTerm->text(), "12");
  EXPECT_EQ(amort.txtPymt->text(), "888.49");
  EXPECT_TRUE(amort.optFreq[1]->value());
  EXPECT_EQ(amort.txtStartDt->text(), "02/06/1996");  // funded today
  EXPECT_EQ(amort.txtPymt1->text(), "03/06/1996");    // a month on, proposed when it was drawn
  EXPECT_EQ(HandOverText(amort.PendingHandOver()), "");
  EXPECT_TRUE(State().entryWindowOpen());
  EXPECT_TRUE(State().unsavedInput);  // the copied figures are not saved anywhere yet
  EXPECT_TRUE(s.boxes().empty());
  // The calculator took its focus back to the amount before the entry window came up.
  EXPECT_EQ(w.activeControl(), w.txtLnAmt);
}

// The texts go over as the calculator shows them, not re-read: a solved
// term of 360.01 months stays 360.01 until the entry window's own rules
// see it.
TEST_F(CopyTest, CopiesTheFieldTextsAsTheyStand) {
  Open();
  Solve("100000", "8.5", "0", "768.91");
  PressCopy();
  EXPECT_EQ(amort.txtAmount->text(), "100000.00");
  EXPECT_EQ(amort.txtRate->text(), "8.50");
  EXPECT_EQ(amort.txtTerm->text(), "360.01");
  EXPECT_EQ(amort.txtPymt->text(), "768.91");
}

// Each frequency hands over its interval, which the entry window takes up
// once: the first due date one interval after today.
TEST_F(CopyTest, EachFrequencyHandsOverItsIntervalOnce) {
  struct Case {
    int frequency;
    const char* tag;
    const char* firstDue;
    bool exactDays;
  } cases[] = {
      {1, "LNCALCm 01", "03/06/1996", false}, {2, "LNCALCm 03", "05/06/1996", false},
      {3, "LNCALCm 06", "08/06/1996", false}, {4, "LNCALCm 12", "02/06/1997", false},
      {5, "LNCALCww14", "02/20/1996", true},  {6, "LNCALCd 15", "03/01/1996", true},  // the 1st & 16th
  };
  OpenAndSolve();
  OpenEntryWindow();
  // The hand-over as it stands when the calculator takes its focus back,
  // just before the entry window is shown and takes it up.
  std::string tagBeforeShown;
  w.txtLnAmt->onGotFocus = [this, &tagBeforeShown, previous = w.txtLnAmt->onGotFocus] {
    tagBeforeShown = HandOverText(amort.PendingHandOver());
    previous();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    amort.optCalc[0]->setValue(true);
    amort.txtPymt1->setText("07/07/1997");
    State().unsavedInput = false;  // no question this time
    w.optFreq[c.frequency]->setValue(true);
    tagBeforeShown.clear();
    PressCopy();
    EXPECT_EQ(tagBeforeShown, c.tag);
    EXPECT_EQ(HandOverText(amort.PendingHandOver()), "");
    EXPECT_TRUE(amort.optFreq[c.frequency]->value());
    EXPECT_EQ(amort.optCalc[1]->value(), c.exactDays);
    EXPECT_EQ(amort.txtStartDt->visible, c.exactDays);  // the funded date shows with exact days
    EXPECT_EQ(amort.lblSMDt->visible, c.frequency == 6);
    EXPECT_EQ(amort.txtStartDt->text(), "02/06/1996");
    EXPECT_EQ(amort.txtPymt1->text(), c.firstDue);
    // Drawn again: the hand-over is not taken up a second time.
    amort.txtPymt1->setText("07/07/1997");
    amort.refresh();
    EXPECT_EQ(amort.txtPymt1->text(), "07/07/1997");
  }
  EXPECT_EQ(amort.lblSMDt->caption(), "1st && 16th");
  EXPECT_TRUE(s.boxes().empty());  // the due days were applied without asking
}

// A semi-monthly Copy proposes the date the entry window proposes itself
// for a loan funded today (the pair's first day a month on, more than six
// days after funding), however often it is made and whatever the window
// did before.
TEST_F(CopyTest, TheSameSemiMonthlyCopyAlwaysGivesOneFirstDueDate) {
  std::vector<std::string> proposed;
  auto copy = [&] {
    State().unsavedInput = false;  // no question
    PressCopy();
    proposed.push_back(amort.txtPymt1->text());
  };
  OpenAndSolve();
  w.optFreq[6]->setValue(true);
  copy();  // the entry window closed, no pair ever chosen
  copy();
  copy();
  // Opened afresh with semi-monthly preferences, the window proposes the same.
  State().unsavedInput = false;
  amort.unload();
  State().defaults.defaultFrequency = 6;
  State().defaults.defaultMethod = 1;
  OpenEntryWindow();
  proposed.push_back(amort.txtPymt1->text());
  copy();
  EXPECT_EQ(proposed, std::vector<std::string>(5, "03/01/1996"));
  EXPECT_EQ(amort.lblSMDt->caption(), "1st && 16th");
  EXPECT_TRUE(s.boxes().empty());
}

TEST_F(CopyTest, AsksFirstWhenTheEntryWindowHoldsUnsavedInput) {
  struct Case {
    int answer;
    bool copied;
  } cases[] = {{tk::kCancel, false}, {tk::kNo, true}, {tk::kYes, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    OpenAndSolve();
    OpenEntryWindow();
    amort.txtAmount->setText("5000");
    ASSERT_TRUE(State().unsavedInput);
    const std::size_t boxes = s.boxes().size();
    s.answer(c.answer);
    bool saveDialogShown = false;
    PressCopy([&] {
      // Yes: the save dialog, where the loan gets a name.
      if (c.answer == tk::kYes) s.then([&] { saveDialogShown = s.showing("Save As"); }).type("BEFORE").key("Enter");
    });
    ASSERT_EQ(s.boxes().size(), boxes + 1);
    const auto& box = s.boxes().back().request;
    EXPECT_EQ(box.title, "CAUTION");
    EXPECT_EQ(box.text, "You have not saved your current Amortization\r\ninput.  Do you want to do so now?");
    EXPECT_EQ(box.buttons, tk::kYesNoCancel);
    EXPECT_EQ(amort.txtAmount->text(), c.copied ? "10000.00" : "5000");
    EXPECT_EQ(amort.txtPymt->text(), c.copied ? "888.49" : "0.00");
    if (c.answer == tk::kYes) {
      EXPECT_TRUE(saveDialogShown);
      // The loan as it was is in the file; the figures wait for the next Copy.
      EXPECT_NE(Get("BEFORE.qrl").find("5000"), std::string::npos);
      EXPECT_EQ(Get("BEFORE.qrl").find("888.49"), std::string::npos);
      EXPECT_FALSE(State().unsavedInput);
      PressCopy();
      EXPECT_EQ(amort.txtAmount->text(), "10000.00");
      EXPECT_EQ(s.boxes().size(), boxes + 1);  // nothing unsaved this time: no question
    } else {
      // No lets the copy overwrite the entry, which is then unsaved again.
      EXPECT_TRUE(State().unsavedInput);
    }
    State().unsavedInput = false;
    amort.unload();
    w.unload();
  }
}

// A loan file that cannot be written: the save reports it and the figures
// are still not copied.
TEST_F(CopyTest, AFailedSaveFromTheQuestionCopiesNothing) {
  OpenAndSolve();
  OpenEntryWindow();
  amort.txtAmount->setText("5000");
  std::filesystem::create_directory(dir / "BEFORE.qrl");  // a folder of that name cannot be replaced
  s.answer(tk::kYes).answer(tk::kOk);
  PressCopy([this] { s.type("BEFORE").key("Enter"); });
  EXPECT_EQ(amort.txtAmount->text(), "5000");
  EXPECT_TRUE(State().unsavedInput);
  ASSERT_GE(s.boxes().size(), 2u);
  EXPECT_EQ(s.boxes().front().request.title, "CAUTION");
  EXPECT_NE(s.boxes().back().request.text.find("BEFORE.qrl"), std::string::npos);
}

}  // namespace
