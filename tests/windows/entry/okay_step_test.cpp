// The entry window's Okay: its checks as the window shows them, the values
// it derives into the fields, and the schedule on the screen and the printer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "tests/support/fake_spooler.h"
#include "tests/support/golden.h"
#include "windows/shared/busy_notices.h"
#include "windows/shared/print_destination.h"

namespace {

struct Fields {
  const char* amount = "10000";
  const char* rate = "12";
  const char* term = "12";
  const char* payment = "0";
  int frequency = 1;
  bool fixed = false;
  const char* firstDue = nullptr;  // the proposed one when null
};

class OkayTest : public EntryTest {
 protected:
  void Fill(const Fields& f) {
    Open();
    // Typed, so that leaving each field rewrites it as the user would see it.
    auto typeInto = [this](tk::TextBox* field, const char* text) {
      field->setFocus();
      s.type(text).run();
    };
    typeInto(w.txtAmount, f.amount);
    typeInto(w.txtRate, f.rate);
    typeInto(w.txtTerm, f.term);
    typeInto(w.txtPymt, f.payment);
    if (f.firstDue) typeInto(w.txtPymt1, f.firstDue);
    w.txtName->setFocus();
    s.run();
    w.optFreq[f.frequency]->setValue(true);
    w.chkFix->setValue(f.fixed ? 1 : 0);
  }
  // Okay, then the destination dialog's Cancel.
  void OkayAndCancel() {
    w.comOK->setFocus();
    s.key("Space").key("Esc").run();
  }
};

// A stopped check shows its box and puts the focus where the entry needs
// correcting; the window's other fields stay as they were.
TEST_F(OkayTest, AStoppedCheckFocusesTheFieldToCorrect) {
  struct Case {
    const char* what;
    Fields fields;
    bool exactDays;
    int answer;
    const char* title;
    const char* focused;
  } cases[] = {
      {"no amount", {.amount = "0"}, false, tk::kOk, "ERROR", "txtAmount"},
      {"no rate", {.rate = "0"}, false, tk::kOk, "ERROR", "txtRate"},
      {"term over 360", {.term = "361"}, false, tk::kOk, "ERROR", "txtTerm"},
      {"neither term nor payment", {.term = "0", .fixed = true}, false, tk::kOk, "ERROR", "txtPymt"},
      {"bi-weekly on 30-day months", {.frequency = 5}, false, tk::kOk, "CONFLICTING OPTIONS", "optCalc1"},
      {"payment below the interest", {.payment = "50"}, false, tk::kNo, "PAYMENT TOO LOW", "txtPymt"},
      {"a Saturday", {.firstDue = "03/09/1996"}, false, tk::kNo, "CONFIRM DATE", "txtPymt1"},
      {"not the normal date", {.firstDue = "03/07/1996"}, false, tk::kNo, "W A R N I N G", "txtPymt1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(c.fields);
    if (c.exactDays) w.optCalc[1]->setValue(true);
    const std::size_t boxes = s.boxes().size();
    w.comOK->setFocus();
    s.key("Space").answer(c.answer).run();
    ASSERT_EQ(s.boxes().size(), boxes + 1);
    EXPECT_EQ(s.boxes().back().request.title, c.title);
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_FALSE(Prtwhere().isVisible());
    State().unsavedInput = false;
    w.unload();
  }
}

// The box names the pair as the label and the help text show it, with one
// ampersand: the doubled one is a caption's escape, and a box shows its
// text as it stands.
TEST_F(OkayTest, ThePaymentDateConflictNamesThePairWithOneAmpersand) {
  Fill({.firstDue = "03/12/1996"});
  w.optCalc[1]->setValue(true);
  w.txtPymt1->setText("03/12/1996");
  w.optFreq[6]->setValue(true);
  quarlo::ApplyDayPair(State().dueDays, 3);
  w.comOK->setFocus();
  s.key("Space").answer(tk::kNo).run();
  ASSERT_FALSE(s.boxes().empty());
  const std::string& text = s.boxes().back().request.text;
  EXPECT_EQ(s.boxes().back().request.title, "PAYMENT DATE CONFLICT");
  EXPECT_NE(text.find("(10th & 25th)"), std::string::npos) << text;
  EXPECT_EQ(text.find("&&"), std::string::npos) << text;
  State().unsavedInput = false;
}

TEST_F(OkayTest, DerivedValuesAreShownInTheirPictures) {
  struct Case {
    Fields fields;
    const char* term;
    const char* payment;
  } cases[] = {
      {{}, "12", "888.49"},
      {{.amount = "1200", .rate = "10", .frequency = 2, .fixed = true, .firstDue = "05/06/1996"}, "12", "300.00"},
      {{.amount = "1000", .term = "0", .payment = "30", .fixed = true}, "33", "30.00"},
      {{.amount = "1000", .term = "0", .payment = "30", .frequency = 2, .fixed = true, .firstDue = "05/06/1996"},
       "100",
       "30.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payment);
    Fill(c.fields);
    OkayAndCancel();
    EXPECT_EQ(w.txtTerm->text(), c.term);
    EXPECT_EQ(w.txtPymt->text(), c.payment);
    EXPECT_TRUE(s.boxes().empty());
    EXPECT_EQ(Amort().printDestination, -1);  // cancelled: no output
    EXPECT_EQ(Focused(), "txtName");
    State().unsavedInput = false;
    w.unload();
  }
}

// A field the step rewrites shows its new text before the next box comes
// up: each box is checked on the screen while it stands, unanswered.
TEST_F(OkayTest, ARewrittenFieldShowsItsNewTextWhileTheNextBoxStands) {
  struct Case {
    const char* what;
    Fields fields;
    bool semiMonthlyOnExactDays;
    std::vector<std::string> before;  // the keys that answer the boxes before it
    const char* box;                  // the text of the box checked begins with
    quarlo::EntryField field;
    const char* shown;
    const char* after;  // the key that answers it
  } cases[] = {
      {"a term derived past 360 months",
       {.amount = "1000", .rate = "1", .term = "0", .payment = "2", .fixed = true},
       false,
       {},
       "Maximum term is 360 months!",
       quarlo::EntryField::Term,
       "500",
       "Enter"},
      {"a first due date corrected onto the day pair",
       {.term = "0", .fixed = true, .firstDue = "03/10/1996"},
       true,
       {"y"},  // correct it
       "Either Term OR Periodic Payment",
       quarlo::EntryField::FirstDue,
       "03/01/1996",
       "Enter"},
      {"the day pair applied without asking",
       {.term = "0", .fixed = true, .firstDue = "03/10/1996"},
       true,
       {},
       "1st payment date entered (03/10/1996) does",
       quarlo::EntryField::DayPair,
       "1st & 16th",
       "n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(c.fields);
    if (c.semiMonthlyOnExactDays) {
      // The first due date as typed stays: the method's switch writes the
      // walk's date into it.
      const std::string typed = w.txtPymt1->text();
      w.optCalc[1]->setValue(true);
      w.txtPymt1->setText(typed);
      w.optFreq[6]->setValue(true);
      State().dueDays = {};  // the pair never chosen
    }
    const tk::Control& field = c.field == quarlo::EntryField::DayPair
                                   ? static_cast<const tk::Control&>(*w.lblSMDt)
                                   : *w.find(std::string(quarlo::SpecOf(c.field).control));
    bool boxStood = false;
    std::string shown, screen;
    w.comOK->setFocus();
    s.key("Space");
    for (const std::string& key : c.before) s.key(key);
    s.then([&] {
      const tk::Window* box = s.app.activeWindow();
      boxStood = box->name() == "MsgBox" && box->find("lblText", 0)->caption().rfind(c.box, 0) == 0;
      const tk::Rect at = field.screenRect();
      shown = s.text(at.row, at.col, std::string(c.shown).size());
      screen = s.screenText();
    });
    s.key(c.after).run();
    EXPECT_TRUE(boxStood) << screen;
    EXPECT_EQ(shown, c.shown) << screen;
    State().unsavedInput = false;
    w.unload();
  }
}

TEST_F(OkayTest, TheScheduleOnTheScreenPausesAndGivesTheWindowBack) {
  State().defaults.companyName = "ACME LENDING";
  Fill({.term = "24"});
  std::vector<std::string> page, last;
  bool textScreen = false;
  w.comOK->setFocus();
  s.key("Space")
      .keys({"Down", "Enter"})  // Screen
      .then([&] {
        textScreen = s.app.inTextScreen();
        for (int r = 0; r < 25; ++r) page.push_back(s.row(r));
      })
      .keys({"Space", "Space"})  // the second page, then the last
      .then([&] {
        for (int r = 0; r < 25; ++r) last.push_back(s.row(r));
      })
      .key("Space");
  s.run();
  ASSERT_TRUE(textScreen);
  EXPECT_EQ(page[3], std::string(34, ' ') + "ACME LENDING");
  EXPECT_EQ(page[5], "      AMORTIZATION OF A $10000.00 LOAN AT 12.00% WITH 24 MONTHLY PAYMENTS");
  EXPECT_EQ(page[9], "                                                                      10000.00");
  EXPECT_EQ(page[10], "03/06/96         470.73           100.00            370.73             9629.27");
  EXPECT_EQ(page[23].rfind("[MORE]", 0), 0u);
  EXPECT_EQ(last[23].rfind("PRINTOUT COMPLETE", 0), 0u);
  EXPECT_FALSE(s.app.inTextScreen());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Focused(), "txtName");
  EXPECT_EQ(Amort().printDestination, 0);
  EXPECT_EQ(s.app.appearance(tk::kDesktopBack), tk::kDarkGrey);
}

TEST_F(OkayTest, EscAtThePauseEndsTheScheduleAtOnce) {
  Fill({.term = "360", .payment = "0"});
  bool sawTotals = false;
  s.backend.onPresent = [&](const tk::ScreenBuffer& screen) {
    for (int r = 0; r < 25; ++r)
      if (screen.rowText(r).find("TOTALS") != std::string::npos) sawTotals = true;
  };
  w.comOK->setFocus();
  s.key("Space").keys({"Down", "Enter"}).key("Esc").run();
  EXPECT_FALSE(sawTotals);
  EXPECT_FALSE(s.app.inTextScreen());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Focused(), "txtName");
}

// The loan the report's golden printout holds, typed into the window and
// printed to a file that already has a line in it.
TEST_F(OkayTest, PrintingToAFileAppendsTheEnginesPrintedStream) {
  State().defaults.companyName = "QUARLO LENDING COMPANY";
  Fill({.amount = "25000", .rate = "9.75", .term = "60", .payment = "528", .firstDue = "03/15/1996"});
  w.txtOdd->setText("12");
  w.chkBalDue->setValue(0);
  Put("SCHED.TXT", "EARLIER OUTPUT\r\n");
  bool noticeShown = false;
  s.backend.onPresent = [&](const tk::ScreenBuffer& screen) {
    for (int r = 0; r < 25; ++r)
      if (screen.rowUtf8(r).find("P R I N T I N G") != std::string::npos) noticeShown = true;
  };
  w.comOK->setFocus();
  s.key("Space")
      .key("Enter")                           // Printer, selected at design
      .keys({"Down", "Down", "Down", "Tab"})  // the print dialog: File:, its name
      .type(PathOf("SCHED.TXT"))
      .keys({"Alt+P", "Enter"})  // Append
      .run();
  EXPECT_TRUE(
      golden::MatchesGolden(QUARLO_GOLDEN_DIR "/printed_schedule.txt", Get("SCHED.TXT"), golden::Refresh::Never));
  EXPECT_TRUE(noticeShown);
  EXPECT_FALSE(Frmprntg().isVisible());
  EXPECT_EQ(Amort().printDestination, 0);
  EXPECT_EQ(Focused(), "txtName");
  EXPECT_TRUE(s.boxes().empty());
}

// Replace, as the dialog starts: the file holds the new printout alone,
// and the old one stayed whole until the new one was complete.
TEST_F(OkayTest, PrintingToAFileWithReplaceLeavesTheNewPrintoutAlone) {
  State().defaults.companyName = "QUARLO LENDING COMPANY";
  Fill({.amount = "25000", .rate = "9.75", .term = "60", .payment = "528", .firstDue = "03/15/1996"});
  w.txtOdd->setText("12");
  w.chkBalDue->setValue(0);
  Put("SCHED.TXT", "EARLIER OUTPUT\r\n");
  std::string duringPrinting;
  s.backend.onPresent = [&](const tk::ScreenBuffer&) {
    if (Frmprntg().isVisible()) duringPrinting = Get("SCHED.TXT");
  };
  w.comOK->setFocus();
  s.key("Space").key("Enter").keys({"Down", "Down", "Down", "Tab"}).type(PathOf("SCHED.TXT")).key("Enter").run();
  const std::string printed = golden::ReadBytes(QUARLO_GOLDEN_DIR "/printed_schedule.txt").value_or("");
  EXPECT_EQ(Get("SCHED.TXT"), printed.substr(std::string("EARLIER OUTPUT\r\n").size()));
  EXPECT_EQ(duringPrinting, "EARLIER OUTPUT\r\n");
  EXPECT_EQ(tk::FileToReplace(), "");
  EXPECT_TRUE(s.boxes().empty());
}

// Through the spooler the job is listed under the loan's name, in UTF-8.
TEST_F(OkayTest, ASpooledScheduleIsTitledWithTheLoansName) {
  const FakeSpooler spooler(dir);
  tk::SetPortTarget(1, "lp:Accounts");
  Fill({});
  w.txtName->setText("Caf\x82 Dupont");
  w.comOK->setFocus();
  s.key("Space").key("Enter").key("Enter").run();  // Printer, LPT1
  tk::SetPortTarget(1, "");
  EXPECT_TRUE(s.boxes().empty());
  const auto jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].args, (std::vector<std::string>{"-o", "document-format=text/plain", "-o", "cpi=12", "-d",
                                                    "Accounts", "-t", "quarlo: Caf\xC3\xA9 Dupont"}));
  EXPECT_NE(jobs[0].text.find("Caf\xC3\xA9 Dupont\n"), std::string::npos);
}

TEST_F(OkayTest, APrinterThatIsNotThereOffersRetryAndCancelReturnsToTheWindow) {
  tk::SetPortTarget(1, PathOf("no-such-dir/lp"));
  Fill({});
  w.comOK->setFocus();
  s.key("Space").key("Enter").key("Enter").answer(tk::kCancel).run();  // Printer, LPT1
  tk::SetPortTarget(1, "");
  ASSERT_EQ(s.boxes().size(), 1u);
  // Below the message, where the port points and why it failed.
  EXPECT_EQ(s.boxes()[0].request.text,
            "The Printer is not ready!\r\n" + PathOf("no-such-dir/lp") + ": No such file or directory");
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kRetryCancel);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Amort().printDestination, 0);
}

// A port whose reader stops reading: the schedule waits for it with the
// keyboard live. Esc gives the printout up and says how far it came; a
// printer that takes nothing for the time-out is not ready, and Cancel
// there ends the printout too. Ctrl+C meanwhile only rings the bell.
class StalledPortTest : public OkayTest {
 protected:
  void SetUp() override {
    OkayTest::SetUp();
    ASSERT_EQ(::mkfifo(PathOf("PRINTER.FIFO").c_str(), 0600), 0);
    reader_ = ::open(PathOf("PRINTER.FIFO").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0);
    ASSERT_GE(::fcntl(reader_, F_SETPIPE_SZ, 4096), 0);  // far less than the report
    tk::SetPortTarget(1, PathOf("PRINTER.FIFO"));
  }
  void TearDown() override {
    tk::SetPortTarget(1, "");
    tk::SetPrintTimeout(0);
    ::close(reader_);
    OkayTest::TearDown();
  }
  int reader_ = -1;
};

TEST_F(StalledPortTest, EscGivesThePrintoutUpAndSaysHowFarItCame) {
  Fill({.amount = "100000", .rate = "8.5", .term = "360"});
  w.comOK->setFocus();
  const int beeps = s.beeps();
  s.keysWhileWaiting({"Ctrl+C", "Esc"});
  s.key("Space").key("Enter").key("Enter").answer(tk::kOk).run();  // Printer, LPT1
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "CANCELLED");
  EXPECT_TRUE(std::regex_match(s.boxes()[0].request.text,
                               std::regex("The printout was cancelled\\.\r\n.*PRINTER\\.FIFO: took [0-9,]+ of "
                                          "[0-9]{2},[0-9]{3} bytes")))
      << s.boxes()[0].request.text;
  EXPECT_EQ(s.beeps(), beeps + 1) << "Ctrl+C while it waits";
  EXPECT_FALSE(Frmprntg().isVisible());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Amort().printDestination, 0);
  EXPECT_EQ(Focused(), "txtName");
}

TEST_F(StalledPortTest, APrinterThatTakesNothingForTheTimeOutIsNotReady) {
  tk::SetPrintTimeout(1);
  Fill({.amount = "100000", .rate = "8.5", .term = "360"});
  w.comOK->setFocus();
  s.key("Space").key("Enter").key("Enter").answer(tk::kCancel).run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "ERROR");
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kRetryCancel);
  EXPECT_TRUE(std::regex_match(s.boxes()[0].request.text,
                               std::regex("The Printer is not ready!\r\n.*PRINTER\\.FIFO: took [0-9,]+ of "
                                          "[0-9]{2},[0-9]{3} bytes,\r\nthen nothing for 1 second")))
      << s.boxes()[0].request.text;
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Amort().printDestination, 0);
}

}  // namespace
