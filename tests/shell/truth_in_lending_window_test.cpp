// The Truth in Lending window over the program: opened from the menu bar
// and with F7 from the entry window for the loan typed there, its figures,
// the prepaid finance charge and the disclosed APR typed on it and kept
// with the loan, the tolerance in words, its print, and F1.
#include <string>
#include <vector>

#include "cli/schedule_command.h"
#include "disclosure/disclosure_text.h"
#include "shell_fixture.h"
#include "tests/support/fake_spooler.h"

namespace {

class TruthInLendingTest : public ShellTest {
 protected:
  quarlo::TruthInLendingWindow& frmTIL() { return program.frmTIL; }

  // Appendix J (c)(1)(ii) as the entry window types it: 6,000.00 funded
  // 02/10/1978, the first of 36 monthly payments of 200.00 on 04/01/1978.
  // The entry charges interest from the funding on: exact days, at the note
  // rate that makes the payments 200.00, 11.80 (the last one comes to
  // 200.38).
  void TypeAppendixJLoan(const char* name = "APPENDIX J") {
    s.key("Alt+Z").type(name).keys({"Tab", "Right", "Tab"}).type("6000").key("Enter").type("11.80").key("Enter");
    s.type("36").key("Enter").type("04/01/1978").keys({"Enter", "Enter"}).type("200").key("Enter");
    s.type("02/10/1978").key("Enter");
  }
  // The window for the entry's loan, by `way`. 04/01/1978 is a Saturday:
  // the Okay step's checks ask each time, answered Yes.
  void OpenBy(const char* way) { s.key(way).answer(tk::kYes); }

  // The window's row, inside its frame.
  std::string Inside(int row) { return s.text(row, 1, 78); }
  bool Shows(const std::string& text) { return s.screenText().find(text) != std::string::npos; }
};

TEST_F(TruthInLendingTest, OpensFromTheMenuAndF7WithTheDisclosureOfTheEntrysLoan) {
  OnAFixedDay();
  Start();
  EXPECT_FALSE(Item("mnuTIL").enabled) << "no entry window, no loan";
  TypeAppendixJLoan();
  for (const char* way : {"Alt+G", "F7"}) {
    SCOPED_TRACE(way);
    std::vector<std::string> rows;
    OpenBy(way);
    s.then([&] {
      for (int r = 0; r < 25; ++r) rows.push_back(s.row(r));
    });
    s.key("Alt+C").run();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[1].find(" Truth in Lending "), std::string::npos);
    EXPECT_NE(rows[2].find("APPENDIX J"), std::string::npos);
    EXPECT_NE(rows[2].find("Date: 02/10/1978"), std::string::npos) << "consummation: the funded date";
    // Appendix J's APR; the finance charge the interest, the total of
    // payments 35 x 200.00 and 200.38.
    EXPECT_NE(rows[11].find("          11.82% "), std::string::npos) << rows[11];
    EXPECT_NE(rows[11].find("       $1,200.38 "), std::string::npos);
    EXPECT_NE(rows[11].find("        $6,000.00 "), std::string::npos);
    EXPECT_NE(rows[11].find("        $7,200.38 "), std::string::npos);
    ASSERT_TRUE(frmTIL().Disclosure().has_value());
    EXPECT_NE(rows[13].find(quarlo::AprcSentence(*frmTIL().Disclosure())), std::string::npos);
    EXPECT_NE(rows[16].find("         35                  $200.00      Monthly beginning 04/01/1978"),
              std::string::npos);
    EXPECT_NE(rows[17].find("          1                  $200.38      03/01/1981"), std::string::npos);
    EXPECT_NE(rows[22].find("A regular transaction: a disclosed APR is"), std::string::npos);
    EXPECT_FALSE(frmTIL().isLoaded()) << "Close";
  }
  EXPECT_EQ(s.app.activeWindow(), &Amort());
  EXPECT_EQ(Amort().HeldText(quarlo::EntryField::PrepaidFinanceCharge), "0.00") << "nothing typed on it";
}

// The Okay step's checks run first, as Okay runs them: a loan they refuse
// leaves the window closed, the box shown and the field to mend focused.
TEST_F(TruthInLendingTest, ALoanTheOkayStepRefusesOpensNothing) {
  OnAFixedDay();
  Start();
  s.keys({"Alt+Z", "Alt+A"}).type("0").key("Alt+G").answer(tk::kOk).run();
  ASSERT_GE(s.boxes().size(), 2u);
  EXPECT_EQ(s.boxes().back().request.title, "ERROR");
  EXPECT_FALSE(frmTIL().isLoaded());
  EXPECT_EQ(s.app.activeControl(), Amort().txtAmount.get());
}

// The prepaid finance charge comes off the amount financed and adds to
// the finance charge; the entry window keeps it (and the disclosed APR)
// with the loan, unsaved until saved, and shows it again next time.
TEST_F(TruthInLendingTest, ThePrepaidFinanceChargeIsTypedHereAndKeptWithTheLoan) {
  OnAFixedDay();
  Start();
  TypeAppendixJLoan();
  OpenBy("Alt+G");
  s.type("120").key("Enter");
  s.then([&] {
    EXPECT_EQ(frmTIL().txtPrepaid->text(), "120.00");
    EXPECT_NE(Inside(11).find("$1,320.38"), std::string::npos) << Inside(11);
    EXPECT_NE(Inside(11).find("$5,880.00"), std::string::npos);
    EXPECT_NE(Inside(11).find("$7,200.38"), std::string::npos) << "the payments stay";
    EXPECT_TRUE(Shows("The finance charge includes a prepaid finance charge of $120.00."));
    const quarlo::LoanDisclosure& d = *frmTIL().Disclosure();
    EXPECT_GT(d.apr.rate, 0.1182L + 0.0030L) << "2% of the loan at the start of three years";
  });
  // Below 0.00: refused in a box, the field keeps the focus.
  s.keys({"Alt+F"}).type("-5").key("Tab").answer(tk::kOk);
  s.then([&] {
    EXPECT_EQ(s.boxes().back().request.text, "The prepaid finance charge must be an amount of 0.00 or more!");
    EXPECT_EQ(s.app.activeControl(), frmTIL().txtPrepaid.get());
  });
  s.key("Esc").key("Alt+C").run();
  EXPECT_TRUE(State().unsavedInput);
  EXPECT_EQ(Amort().HeldText(quarlo::EntryField::PrepaidFinanceCharge), "120.00");
  OpenBy("F7");
  s.then([&] { EXPECT_EQ(frmTIL().txtPrepaid->text(), "120.00"); }).key("Alt+C").run();
}

TEST_F(TruthInLendingTest, ADisclosedAprIsHeldToTheToleranceInWords) {
  OnAFixedDay();
  Start();
  TypeAppendixJLoan();
  struct Case {
    const char* typed;
    const char* shown;
    const char* words;
  };
  const Case cases[] = {
      {"11.9", "11.90", "Disclosed APR 11.90 is within the tolerance of 1/8 point (APR 11.82)."},
      {"11.94%", "11.94", "Disclosed APR 11.94 is within the tolerance of 1/8 point (APR 11.82)."},
      {"12", "12.00", "Disclosed APR 12.00 is outside the tolerance of 1/8 point (APR 11.82)."},
      {"", "", "A regular transaction: a disclosed APR is accurate within 1/8 point."},
  };
  OpenBy("F7");
  for (const Case& c : cases) {
    s.key("Alt+D").type(c.typed);
    if (*c.typed == '\0') s.key("Delete");
    s.key("Enter").then([&] {
      SCOPED_TRACE(c.typed);
      EXPECT_EQ(frmTIL().txtDiscApr->text(), c.shown);
      EXPECT_EQ(frmTIL().lblTolerance->caption(), c.words);
      EXPECT_NE(s.row(22).find(std::string(c.words).substr(0, 30)), std::string::npos) << s.row(22);
      EXPECT_EQ(Amort().HeldText(quarlo::EntryField::DisclosedApr), c.shown);
    });
  }
  // No rate: refused, the field keeps what was typed and the focus.
  std::size_t boxes = 0;
  s.then([&] { boxes = s.boxes().size(); });
  s.key("Alt+D").type("twelve").key("Enter").answer(tk::kOk).then([&] {
    ASSERT_EQ(s.boxes().size(), boxes + 1);
    EXPECT_EQ(s.boxes().back().request.title, "ERROR");
    EXPECT_EQ(s.app.activeControl(), frmTIL().txtDiscApr.get());
    EXPECT_EQ(Amort().HeldText(quarlo::EntryField::DisclosedApr), "");
  });
  // On the way to Close it is not checked: the window goes, the loan keeps
  // its last disclosed APR.
  s.click("cmdClose").run();
  EXPECT_FALSE(frmTIL().isLoaded());
  EXPECT_EQ(s.boxes().size(), boxes + 1);
}

// Print goes as the schedule goes: the print destination dialog, the
// print dialog, the printer; to a file, the bytes quarlo schedule writes
// of the same loan with --format disclosure --crlf. Through the spooler,
// a job titled with the loan's name.
TEST_F(TruthInLendingTest, PrintsAsTheScheduleDoesAndAsTheCommandWritesIt) {
  OnAFixedDay();
  Start();
  TypeAppendixJLoan("Caf\x82 Dupont");
  OpenBy("F7");
  s.then([&] { Prtwhere().optPrinter->setValue(true); });
  const std::string path = PathOf("PRINTED.TXT");
  s.key("Alt+P").key("Enter").keys({"Down", "Down", "Down", "Tab"}).type(path).keys({"Alt+R", "Enter"});
  s.key("Alt+C").run();
  const std::string printed = Get("PRINTED.TXT");
  EXPECT_TRUE(printed.starts_with("\r\nCaf\x82 Dupont"));
  EXPECT_TRUE(printed.ends_with("\r\n\f\r\n"));
  const std::vector<std::string> args = {
      "--format", "disclosure", "--crlf",       "--yes",     "--name", "Caf\xC3\xA9 Dupont", "--amount",
      "6000",     "--rate",     "11.80",        "--term",    "36",     "--first-due",        "04/01/1978",
      "--funded", "02/10/1978", "--exact-days", "--payment", "200"};
  const quarlo::cli::CommandResult r = quarlo::cli::RunScheduleCommand(args);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, printed);

  // On the screen: the disclosure, then the last prompt; any key returns.
  OpenBy("F7");
  s.then([&] { Prtwhere().optScreen->setValue(true); });
  s.key("Alt+P").key("Enter").then([&] {
    EXPECT_EQ(s.row(1), "TRUTH IN LENDING DISCLOSURE") << s.screenText();
    EXPECT_EQ(s.row(23).rfind("PRINTOUT COMPLETE", 0), 0u);
  });
  s.key("Space").then([&] { EXPECT_TRUE(frmTIL().isVisible()); }).key("Alt+C").run();

  const FakeSpooler spooler(dir);
  tk::SetPortTarget(1, "lp:Accounts");
  OpenBy("F7");
  s.then([&] { Prtwhere().optPrinter->setValue(true); });
  s.key("Alt+P").keys({"Enter", "Enter"}).key("Alt+C").run();  // Printer, LPT1
  tk::SetPortTarget(1, "");
  const auto jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].args.back(), "quarlo: Caf\xC3\xA9 Dupont");
  EXPECT_NE(jobs[0].text.find("TRUTH IN LENDING DISCLOSURE\n"), std::string::npos);
}

// The preference, set on the window: the disclosure at the head of the
// schedule report. Saved where File, Preferences saves (the user's own
// file here), it puts the disclosure on screens of its own before the
// schedule, whose screens are then as they are without it; cleared, the
// file is its six lines again and the report as it always was.
TEST_F(TruthInLendingTest, ThePreferencePutsTheDisclosureAtTheHeadOfTheSchedule) {
  OnAFixedDay();
  Start();
  TypeAppendixJLoan();
  // The report of the loan on the screen, each of its `waits` for a key
  // its screen.
  const auto report = [&](int waits) {
    std::vector<std::string> screens;
    s.then([&] { Prtwhere().optScreen->setValue(true); }).click("comOK").answer(tk::kYes).key("Enter");
    for (int wait = 0; wait < waits; ++wait) s.then([&] { screens.push_back(s.screenText()); }).key("Space");
    s.then([&] { EXPECT_EQ(s.app.activeWindow(), &Amort()) << "the report is over"; }).run();
    return screens;
  };
  const std::vector<std::string> plain = report(4);
  ASSERT_NE(plain[0].find(">>> This schedule assumes"), std::string::npos) << plain[0];

  OpenBy("F7");
  s.click("chkHead").then([&] { EXPECT_EQ(frmTIL().chkHead->value(), 1); }).key("Alt+C").run();
  EXPECT_EQ(State().defaults.disclosureAtHead, 1);
  EXPECT_NE(Get(UserPreferencesPath()).find("\r\n[values 1]\r\ndisclosure-at-head=yes\r\n"), std::string::npos);
  const std::vector<std::string> headed = report(5);
  EXPECT_NE(headed[0].find("TRUTH IN LENDING DISCLOSURE"), std::string::npos) << headed[0];
  EXPECT_NE(headed[0].find("[MORE]"), std::string::npos);
  EXPECT_EQ(headed[0].find(">>> This schedule assumes"), std::string::npos);
  ASSERT_EQ(headed.size(), plain.size() + 1);
  for (std::size_t k = 0; k < plain.size(); ++k) EXPECT_EQ(headed[k + 1], plain[k]) << "screen " << k + 1;

  OpenBy("F7");
  s.then([&] { EXPECT_EQ(frmTIL().chkHead->value(), 1) << "the preference in force"; });
  s.click("chkHead").key("Alt+C").run();
  EXPECT_EQ(State().defaults.disclosureAtHead, 0);
  EXPECT_EQ(Get(UserPreferencesPath()).find("[values"), std::string::npos);
  EXPECT_EQ(report(4), plain);
}

TEST_F(TruthInLendingTest, F1OpensItsTopic) {
  OnAFixedDay();
  Start();
  TypeAppendixJLoan();
  OpenBy("F7");
  s.key("F1").then([&] { EXPECT_EQ(frmHelpMain().caption, "Help: Truth in Lending"); });
  s.key("Esc").key("Alt+C").run();
  EXPECT_FALSE(frmTIL().isLoaded());
}

}  // namespace
