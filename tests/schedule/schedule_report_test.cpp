// The schedule report on the fake screen and printer.
//
// Golden texts: tests/schedule/golden/printed_schedule.txt is the whole byte
// stream of a printed schedule (CR LF line ends and form feeds included);
// screen_session.txt is a screen presentation, the 25 rows at every wait for
// a key. After a deliberate change of layout refresh them by running
//   QUARLO_UPDATE_GOLDEN=1 ./schedule_tests --gtest_filter='*Golden*'
// in the build folder, and read the diff before committing. A failed
// comparison leaves the actual text as <name>.actual in the build folder
// (tests/schedule).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "loan/derived_terms.h"
#include "report_fakes.h"
#include "schedule/present_schedule.h"
#include "schedule/schedule_report.h"
#include "test_loans.h"
#include "tests/support/golden.h"

namespace quarlo {
namespace {

using testing::FakeHooks;
using testing::FakePrinter;
using testing::FakeTextScreen;
using testing::MakeLoan;
using testing::TestLoan;
using Lines = std::vector<std::string>;

constexpr int kSpace = ' ';
// A key code of 0 must continue a pause just as Space does.
constexpr int kFunctionKey = 0;

// `name` is a file in the folder given by QUARLO_GOLDEN_DIR. A mismatch is recorded and the test
// goes on.
void ExpectGolden(const std::string& name, const std::string& actual) {
  EXPECT_TRUE(golden::MatchesGolden(std::filesystem::path(QUARLO_GOLDEN_DIR) / name, actual));
}

// Splits at CR LF alone, so a form feed stays inside its line. Text after the last line end is a
// line of its own, but a closing CR LF adds no empty one: "A\r\nB" and "A\r\nB\r\n" both give two
// lines.
Lines SplitLines(const std::string& bytes) {
  Lines lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  if (from < bytes.size()) lines.push_back(bytes.substr(from));
  return lines;
}

// One presentation with fakes for everything.
struct Presentation {
  // With the defaults, a run that waits for a key or asks Retry/Cancel fails its test.
  explicit Presentation(std::vector<int> keys = {}, std::vector<MessageAnswer> answers = {})
      : screen(std::move(keys)), hooks(std::move(answers)) {}

  void Show(const LoanTerms& terms, std::int16_t destination, const ReportLead& lead = {}) {
    printDestination = destination;
    lastHalf = terms.dueDays.lastHalf;
    const std::string amount = testing::AmountText(terms);
    const std::string funded = testing::FundedText(terms);
    const std::string firstDue = FormatDate(terms.firstDueDate);
    PresentSchedule(terms, {amount, funded, firstDue}, walk, lastHalf, printDestination, {&screen, &printer},
                    hooks.hooks, lead);
  }
  Lines PrintedLines() const { return SplitLines(printer.bytes); }

  FakeTextScreen screen;
  FakePrinter printer;
  FakeHooks hooks;
  // A test can set a serial here before Show to see whether the presentation replaces it.
  DueDateWalk walk;
  std::int16_t lastHalf = 0;
  std::int16_t printDestination = 0;
};

double LevelPayment(double principal, double ratePercent, float months, PaymentFrequency f) {
  const float periods = LookupFrequency(f).periodsPerYear;
  return DerivedPayment(principal, static_cast<double>(ratePercent / 100.0L / periods), months, periods, false);
}

// Sixty payments, from March 1996 to February 2001, overrun the 44 counted lines of the first
// printer page and end on the second, so both page layouts reach the golden text.
LoanTerms PrintedLoan() {
  return MakeLoan({.principal = 25000,
                   .ratePercent = 9.75,
                   .termMonths = 60,
                   .payment = 528.00,
                   .firstDue = "03/15/1996",
                   .oddDays = 12,
                   .fullPayout = false});
}

// Thirty payments fill several screens, and interest by exact days puts the funding date into the
// heading.
LoanTerms ScreenLoan() {
  return MakeLoan({.name = "FIRST STATE SAVINGS",
                   .principal = 5000,
                   .ratePercent = 8.5,
                   .termMonths = 30,
                   .payment = LevelPayment(5000, 8.5, 30, PaymentFrequency::Monthly),
                   .method = InterestMethod::ExactDays,
                   .firstDue = "02/20/1996",
                   .funded = "01/20/1996"});
}

TEST(ScheduleReportGolden, PrintedScheduleOverTwoPages) {
  Presentation run;
  run.printer.bytes = "EARLIER OUTPUT\r\n";  // a file destination is appended to
  run.Show(PrintedLoan(), 1);
  // A search backwards from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(run.printer.bytes.rfind("EARLIER OUTPUT\r\n", 0), 0u);
  EXPECT_NE(run.printer.bytes.find("Page 2\r\n"), std::string::npos);
  EXPECT_EQ(run.printer.bytes.find("Page 3"), std::string::npos);
  // The order matters: the notice comes before the desktop is put aside, and the two are undone in
  // reverse.
  EXPECT_EQ(run.hooks.events,
            (Lines{"printing notice shown", "desktop aside", "desktop back", "printing notice closed"}));
  ExpectGolden("printed_schedule.txt", run.printer.bytes);
}

TEST(ScheduleReportGolden, ScreenWithPausesEscAndTheFinalPrompt) {
  // Both runs go into one golden text, with a title line before each.
  std::string session = "== 30 monthly payments; keys Space, a function key, Space, Space ==\n";
  {
    // Three keys answer pauses and the fourth answers the final prompt. The fake fails the test on
    // a fifth wait, and the keysLeft check below catches a missing one.
    Presentation run({kSpace, kFunctionKey, kSpace, kSpace});
    run.Show(ScreenLoan(), 0);
    EXPECT_FALSE(run.screen.keysLeft());
    // One clear serves the whole run; later screens write over the rows below the heading.
    EXPECT_EQ(run.screen.clears(), 1);
    session += run.screen.log();
    EXPECT_EQ(run.screen.Row(24).rfind("PRINTOUT COMPLETE", 0), 0u);
  }
  session += "== the same loan; Esc at the first pause ==\n";
  {
    Presentation run({kEscapeKey});
    run.Show(ScreenLoan(), 0);
    EXPECT_EQ(run.screen.waits(), 1);
    // No printing notice appears for the screen, and the desktop comes back after Esc as well.
    EXPECT_EQ(run.hooks.events, (Lines{"desktop aside", "desktop back"}));
    session += run.screen.log() + "--- at the end ---\n" + run.screen.Dump();
  }
  ExpectGolden("screen_session.txt", session);
}

TEST(ScheduleReport, HeadingLinesAndCentring) {
  struct Case {
    TestLoan loan;
    const char* nameLine;
    const char* lastLine;
  };
  // Names of 11 and 13 letters both start after 34 blanks: 40 - 5.5 is 34.5 and 40 - 6.5 is 33.5,
  // and both halves go to the even 34. An empty name still gives a line of 40 blanks. The last
  // heading line holds the odd days, the funding date for exact days, or a lone blank.
  const Case cases[] = {
      {{.name = "ABCDEFGHIJK"}, "                                  ABCDEFGHIJK", " "},
      {{.name = "ABCDEFGHIJKLM", .oddDays = 13},
       "                                  ABCDEFGHIJKLM",
       "Odd days to 1st payment = 13"},
      {{.name = "", .method = InterestMethod::ExactDays},
       "                                        ",
       "                     Loan proceeds disbursed on 01/01/1996"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLine);
    Presentation run;
    run.Show(MakeLoan(c.loan), 1);
    const Lines lines = run.PrintedLines();
    // Stops the case before the indexing below could run past the end of a short report.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "   >>> This schedule assumes that all payments are made ON the due date <<<");
    EXPECT_EQ(lines[2], c.loan.method == InterestMethod::ExactDays
                            ? "   >>>    Interest is computed using exact days between payment dates   <<<"
                            : "   >>>         Interest is computed using equal 30.42 day months        <<<");
    EXPECT_EQ(lines[3], std::string(79, '*'));
    EXPECT_EQ(lines[4], c.nameLine);
    EXPECT_EQ(lines[5], "");
    // 65 characters: 40 - 32.5 blanks, the half going to the even 8.
    EXPECT_EQ(lines[6], "        AMORTIZATION OF A $1000.00 LOAN AT 12.00% WITH 3 MONTHLY PAYMENTS");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], c.lastLine);
    EXPECT_EQ(lines[9], "Pymt Due        Payment         Interest         Principal             Balance");
    EXPECT_EQ(lines[10], std::string(66, ' ') + "     1000.00");
  }
  // The amount line is centred by the same rule.
  Presentation run;
  run.Show(MakeLoan({.principal = 100000, .ratePercent = 8.5, .termMonths = 360, .payment = 768.91}), 1);
  // This line has 68 characters, so 40 - 34 leaves 6 blanks with no half to round.
  EXPECT_EQ(run.PrintedLines()[6], "      AMORTIZATION OF A $100000.00 LOAN AT 8.50% WITH 360 MONTHLY PAYMENTS");
}

TEST(ScheduleReport, PaymentRowsAndTheTotalsBlock) {
  Presentation run;
  // A loan of 1000.00 at 1 percent a month: the first 300.00 pays 10.00 interest and 290.00
  // principal, leaving 710.00, whose interest is 7.10. After three payments 878.73 is repaid and
  // 121.27 remains, which the report names in its closing line.
  run.Show(MakeLoan({.payment = 300, .fullPayout = false}), 1);
  const Lines lines = run.PrintedLines();
  // The eleven lines skipped are the heading, the column heads and the opening balance.
  const Lines tail(lines.begin() + 11, lines.end());
  EXPECT_EQ(tail, (Lines{
                      "02/01/96         300.00            10.00            290.00              710.00",
                      "03/01/96         300.00             7.10            292.90              417.10",
                      "04/01/96         300.00             4.17            295.83              121.27",
                      "",
                      "Interest for year 1996             21.27* ",
                      "",
                      "",
                      std::string(79, '-'),
                      "",
                      "  TOTALS         900.00            21.27            878.73",
                      "",
                      "            Principal balance remaining at end of term = $121.27",
                      std::string(79, '*'),
                      "\f",
                  }));
}

TEST(ScheduleReport, LiquidatedEarlyNoteAndNoRemainderWithFullPayout) {
  Presentation run;
  // Payments of 600 clear the loan in two instead of three: 1000 + 10.00 - 600 leaves 410.00, less
  // than the next payment covers.
  run.Show(MakeLoan({.payment = 600}), 1);
  const Lines lines = run.PrintedLines();
  ASSERT_GE(lines.size(), 3u);
  // Counted from the end, where the form feed is the last line, so the number of payment rows does
  // not matter.
  EXPECT_EQ(lines[lines.size() - 3], std::string(79, '*'));
  EXPECT_EQ(lines[lines.size() - 2], "        Note: Payment schedule liquidated loan prior to specified term!");
  EXPECT_EQ(run.printer.bytes.find("Principal balance remaining"), std::string::npos);
}

// Drives ScheduleReport directly, in the order a presentation needs: Start, the heading, then the
// totals. The amounts are made up to test the column widths and do not come from a loan.
TEST(ScheduleReport, TotalsTooWideForTheirColumnsGetAPercentSign) {
  FakePrinter printer;
  FakeHooks hooks;
  ScheduleReport report(printer, hooks.hooks);
  ASSERT_TRUE(report.Start());
  ASSERT_TRUE(report.WriteHeading({}));
  // The first three values go to the payment, interest and principal columns in that order. The
  // same eight whole digits fit the 13 places of the payment column but not the 12 of the interest
  // column.
  ASSERT_TRUE(report.WriteTotals({12345678.5, 12345678.90, 1234567.25, 0, false}));
  const Lines lines = SplitLines(printer.bytes);
  // Columns 11-23, 29-40 and 46-58; the interest needs ten places before the point.
  EXPECT_EQ(lines[lines.size() - 3], "  TOTALS  12,345,678.50     %12,345,678.90      1,234,567.25");
}

TEST(ScheduleReport, ShortScheduleFitsTheFirstScreen) {
  Presentation run({kSpace});
  run.Show(MakeLoan({.termMonths = 2, .payment = 507.51}), 0);
  EXPECT_EQ(run.screen.waits(), 1);
  EXPECT_EQ(run.screen.Row(11).substr(0, 8), "02/01/96");
  EXPECT_EQ(run.screen.Row(24), "PRINTOUT COMPLETE  .....  Press any key to continue ...");
}

TEST(ScheduleReport, TenPaymentsAndTheYearBlockFillTheFirstScreen) {
  // Ten rows (lines 11 to 20) and the year block's three lines reach line 23:
  // the page check pauses there, and the totals start the next screen.
  Presentation run({kSpace, kSpace});
  run.Show(MakeLoan({.termMonths = 10, .payment = 105.58}), 0);
  // One wait is the page pause and the other the final prompt.
  ASSERT_EQ(run.screen.waits(), 2);
  // Later screens begin at row 10, under the heading that stays; here that row is the blank line
  // before the dashes.
  EXPECT_EQ(run.screen.Row(10), "");
  EXPECT_EQ(run.screen.Row(11), std::string(79, '-'));
  EXPECT_EQ(run.screen.Row(13).substr(0, 8), "  TOTALS");
  EXPECT_EQ(run.screen.Row(9).substr(0, 8), "Pymt Due");  // the heading stays
}

TEST(ScheduleReport, ThirteenthRowFillsTheScreenAndTheFourteenthStartsTheNext) {
  Presentation run({kSpace, kSpace, kSpace, kSpace});
  // Due dates are 14 days apart, so the 13th is 12 * 14 = 168 days after 01/05/96, which is
  // 06/21/96, and the 14th is 07/05/96. All these rows lie in one year, so no year block takes up
  // lines between them.
  const LoanTerms terms = MakeLoan({.termMonths = 10,
                                    .payment = 50,
                                    .frequency = PaymentFrequency::BiWeekly,
                                    .method = InterestMethod::ExactDays,
                                    .firstDue = "01/05/1996",
                                    .funded = "12/22/1995"});
  run.Show(terms, 0);
  const std::string& log = run.screen.log();
  const std::size_t second = log.find("--- wait 2");
  ASSERT_NE(second, std::string::npos);
  // Cutting the log at the wait headers gives the screen as it stood at one pause.
  const std::string firstScreen = log.substr(0, second);
  const std::string secondScreen = log.substr(second, log.find("--- wait 3") - second);
  // Rows are 81 characters with the edge mark and the line end.
  auto row = [](const std::string& screen, int r) { return screen.substr(screen.find('\n') + 1 + (r - 1) * 82, 80); };
  // On the first screen row 10 holds the opening balance, which leaves rows 11 to 23 for thirteen
  // payments.
  EXPECT_EQ(row(firstScreen, 10).substr(66, 12), "     1000.00");
  EXPECT_EQ(row(firstScreen, 11).substr(0, 8), "01/05/96");
  EXPECT_EQ(row(firstScreen, 23).substr(0, 8), "06/21/96");  // the 13th payment
  EXPECT_EQ(row(firstScreen, 24),
            "[MORE] .....  Press ESC to abort, any other key to continue ..... " + std::string(14, ' '));
  // The opening balance is not repeated, so payments start one row higher than on the first
  // screen.
  EXPECT_EQ(row(secondScreen, 10).substr(0, 8), "07/05/96");  // the 14th
  EXPECT_EQ(row(secondScreen, 9).substr(0, 8), "Pymt Due");
  // The second screen ends with the year block; the rows below it that held
  // the first screen's payments are blank.
  EXPECT_EQ(row(secondScreen, 19).substr(0, 22), "Interest for year 1996");
  for (int r = 20; r <= 23; ++r) EXPECT_EQ(row(secondScreen, r), std::string(80, ' ')) << r;
}

TEST(ScheduleReport, AYearLineOnTheLastRowLeavesNoEmptyLineAfterThePause) {
  Presentation run({kSpace, kSpace, kSpace, kSpace});
  // The eleven payments of 1996 take rows 11 to 21, the blank line row 22 and the year line row
  // 23. The blank line that normally follows is dropped at the pause, so January stands in row 10
  // of the next screen and not in row 11.
  run.Show(MakeLoan({.termMonths = 24, .payment = 47.08, .firstDue = "02/15/1996"}), 0);
  const std::string& log = run.screen.log();
  const std::size_t second = log.find("--- wait 2");
  ASSERT_NE(second, std::string::npos);
  // `from` is an offset into the log: the first line end after it closes the wait header, and the
  // rows follow at 82 characters apiece.
  auto row = [&](std::size_t from, int r) { return log.substr(log.find('\n', from) + 1 + (r - 1) * 82, 80); };
  EXPECT_EQ(row(0, 21).substr(0, 8), "12/15/96");
  EXPECT_EQ(row(0, 22), std::string(80, ' '));
  EXPECT_EQ(row(0, 23).substr(0, 22), "Interest for year 1996");
  EXPECT_EQ(row(second, 10).substr(0, 8), "01/15/97");
  EXPECT_EQ(row(second, 11).substr(0, 8), "02/15/97");
}

TEST(ScheduleReport, EscAtAPauseEndsAtOnce) {
  Presentation run({kEscapeKey});
  LoanTerms terms = MakeLoan({.termMonths = 24, .payment = 47.08});
  // A serial that differs from the first due date, so that the last check proves the walk was
  // written.
  run.walk.serial = 123;
  run.Show(terms, 0);
  EXPECT_EQ(run.screen.waits(), 1);
  EXPECT_EQ(run.screen.Row(24).rfind("[MORE]", 0), 0u);
  EXPECT_EQ(run.screen.log().find("TOTALS"), std::string::npos);
  EXPECT_EQ(run.printDestination, 0);
  // An aborted schedule also leaves the walk at the first due date, not at the payment where it
  // stopped.
  EXPECT_EQ(run.walk.serial, terms.firstDueDate);
}

TEST(ScheduleReport, PrinterPagesCarry44RowsThen52) {
  Presentation run;
  const LoanTerms terms = MakeLoan(
      {.principal = 100000, .ratePercent = 8.5, .termMonths = 360, .payment = 768.91, .firstDue = "01/15/1996"});
  run.Show(terms, 1);
  std::vector<Lines> pages;
  for (std::size_t from = 0;;) {
    const std::size_t feed = run.printer.bytes.find('\f', from);
    // After the last form feed `feed` is npos, and substr cuts the huge count down to the text
    // that is left.
    pages.push_back(SplitLines(run.printer.bytes.substr(from, feed - from)));
    // The closing form feed is followed by at most its own CR LF, three bytes in all, and must not
    // open another page.
    if (feed == std::string::npos || feed + 3 >= run.printer.bytes.size()) break;
    from = feed + 1;
  }
  // The payment rows alone need eight pages: 44 on the first leave 316, just over six pages of 52.
  // The year blocks add more.
  ASSERT_GE(pages.size(), 8u);
  // Page 1: the feed line, eight heading lines, the column heads and the
  // opening balance, then 44 counted lines.
  EXPECT_EQ(pages[0].size(), 11u + 44u);
  // The last page is left out because its length depends on where the totals end.
  for (std::size_t p = 1; p + 1 < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    const Lines& page = pages[p];
    ASSERT_EQ(page.size(), 4u + 52u);
    EXPECT_EQ(page[0], "");  // the rest of the form feed line
    EXPECT_EQ(page[1], "");
    const std::string number = std::to_string(p + 1);
    // The name is filled up to 72 characters, which puts "Page" in column 73.
    EXPECT_EQ(page[2], terms.name + std::string(72 - terms.name.size(), ' ') + "Page " + number);
    EXPECT_EQ(page[3].substr(0, 8), "Pymt Due");
  }
}

TEST(ScheduleReport, ASeventyCharacterNameLeavesTwoBlanksBeforePage) {
  Presentation run;
  const std::string name(70, 'N');
  // Sixty rows pass the 44 lines of the first page, so a second page heading is written.
  run.Show(MakeLoan({.name = name.c_str(), .termMonths = 60, .payment = 22.25}), 1);
  const std::size_t at = run.printer.bytes.find("Page 2");
  ASSERT_NE(at, std::string::npos);
  // The line starts right after the last CR LF before the match, and at + 6 is the end of "Page
  // 2".
  const std::size_t lineStart = run.printer.bytes.rfind("\r\n", at) + 2;
  EXPECT_EQ(run.printer.bytes.substr(lineStart, at + 6 - lineStart), name + "  Page 2");
  EXPECT_EQ(at - lineStart, 72u);  // "Page" in column 73
}

TEST(ScheduleReport, PrinterNotReadyRetryWritesTheFailedOutputAgain) {
  const LoanTerms terms = MakeLoan({});
  Presentation clean;
  clean.Show(terms, 1);

  Presentation run({}, {MessageAnswer::Retry, MessageAnswer::Retry});
  // Retries count as attempts: write 5 fails, its repeat is write 6 and fails too, and write 7
  // gets through. Equal bytes with the undisturbed run show that nothing was lost or doubled.
  run.printer.writeFailures[5] = {PrinterFailureKind::NotReady, "Device timeout", ""};
  run.printer.writeFailures[6] = {PrinterFailureKind::NotReady, "Out of paper", ""};
  run.Show(terms, 1);
  EXPECT_EQ(run.printer.bytes, clean.printer.bytes);
  // The box for a printer that is not ready has fixed words; the description, such as "Out of
  // paper", does not appear in it.
  EXPECT_EQ(
      run.hooks.events,
      (Lines{"printing notice shown", "desktop aside", "bell", "box ERROR [Retry/Cancel] The Printer is not ready!",
             "bell", "box ERROR [Retry/Cancel] The Printer is not ready!", "desktop back", "printing notice closed"}));
}

TEST(ScheduleReport, PrinterNotReadyCancelKeepsWhatWasPrinted) {
  Presentation run({}, {MessageAnswer::Cancel});
  run.printer.writeFailures[5] = {PrinterFailureKind::NotReady, "Device timeout", ""};
  // Set to a value other than the first due date, so the check below shows that a cancelled report
  // sets the walk too.
  run.walk.serial = 0;
  const LoanTerms terms = MakeLoan({});
  run.Show(terms, 1);
  // The four writes before the failing fifth stay on the paper.
  EXPECT_EQ(SplitLines(run.printer.bytes).size(), 4u);
  EXPECT_EQ(run.printer.closes, 0);  // abandoned: a spooler is handed nothing
  EXPECT_EQ(run.printer.abandons, 1);
  EXPECT_EQ(run.printDestination, 0);
  EXPECT_EQ(run.walk.serial, terms.firstDueDate);
  EXPECT_EQ(run.hooks.events.back(), "printing notice closed");
}

// A spooler takes or refuses the whole report when it is closed: its
// refusal is the printer not ready, with its own words below; Retry hands
// the whole report over again, Cancel drops it.
TEST(ScheduleReport, ASpoolerThatRefusesTheReportIsNotReadyWithItsWords) {
  // The parts are the kind, a description and the destination's own words. For this kind the box
  // shows the words under its fixed text and leaves "Device fault" out.
  const PrinterFailure refused{PrinterFailureKind::NotReady, "Device fault",
                               "lp: Error - The printer or class does not exist."};
  const std::string box =
      "box ERROR [Retry/Cancel] The Printer is not ready!\r\nlp: Error - The printer or class does not exist.";
  Presentation retried({}, {MessageAnswer::Retry});
  retried.printer.closeFailures[1] = refused;
  retried.Show(MakeLoan({}), 1);
  // The refused close and its repeat; after a successful retry nothing is abandoned.
  EXPECT_EQ(retried.printer.closes, 2);
  EXPECT_EQ(retried.printer.abandons, 0);
  EXPECT_EQ(retried.hooks.events,
            (Lines{"printing notice shown", "desktop aside", "bell", box, "desktop back", "printing notice closed"}));

  Presentation cancelled({}, {MessageAnswer::Cancel});
  cancelled.printer.closeFailures[1] = refused;
  cancelled.Show(MakeLoan({}), 1);
  EXPECT_EQ(cancelled.printer.closes, 1);
  EXPECT_EQ(cancelled.printer.abandons, 1);
  EXPECT_EQ(cancelled.printDestination, 0);

  // Any other failure at the close shows its description, the words, and ends.
  Presentation full;
  full.printer.closeFailures[1] = {PrinterFailureKind::Other, "Disk full", "SCHED.TXT: the disk is full"};
  full.Show(MakeLoan({}), 1);
  // The box is the fourth event, after the notice, the desktop and the bell. It has just an OK
  // button, so this run needs no scripted answer.
  EXPECT_EQ(full.hooks.events[3],
            "box ERROR [OK] Disk full\r\nSCHED.TXT: the disk is full\r\nReturning to program ...");
  EXPECT_EQ(full.printer.abandons, 1);
}

TEST(ScheduleReport, OtherFailuresShowTheirDescriptionAndEnd) {
  struct Case {
    const char* title;
    int failedOpen;  // attempt that fails, 0 none
    int failedWrite;
    TestLoan loan;
    std::string message;
  };
  // The last case fails without any help from the printer: three monthly payments from 11/15/2078
  // would reach 01/15/2079, past the end of the calendar.
  const Case cases[] = {
      {"a write", 0, 3, {}, "Disk full\r\nReturning to program ..."},
      {"the opening", 1, 0, {}, "Disk full\r\nReturning to program ..."},
      {"generation",
       0,
       0,
       {.firstDue = "11/15/2078"},
       "A due date falls after 12/31/2078, past the end of the calendar\r\n"
       "Returning to program ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Presentation run;
    const PrinterFailure diskFull{PrinterFailureKind::Other, "Disk full", ""};
    // A 0 adds no entry, and attempts without an entry succeed.
    if (c.failedOpen) run.printer.openFailures[c.failedOpen] = diskFull;
    if (c.failedWrite) run.printer.writeFailures[c.failedWrite] = diskFull;
    run.Show(MakeLoan(c.loan), 1);
    // Whatever the source of the failure, the user sees one OK box and the desktop and notice are
    // put back.
    EXPECT_EQ(run.hooks.events, (Lines{"printing notice shown", "desktop aside", "bell", "box ERROR [OK] " + c.message,
                                       "desktop back", "printing notice closed"}));
    EXPECT_EQ(run.printer.bytes.find("TOTALS"), std::string::npos);
    // The report is abandoned and not closed, even when the opening itself failed.
    EXPECT_EQ(run.printer.closes, 0);
    EXPECT_EQ(run.printer.abandons, 1);
    EXPECT_EQ(run.printDestination, 0);
  }
}

TEST(ScheduleReport, AnIncompleteRecordIsAnErrorAndNoScheduleIsShown) {
  LoanTerms terms = MakeLoan({});
  terms.termMonths = 0;
  const std::string box =
      "box ERROR [OK] The loan terms are not complete:\r\ntermMonths is 0 or above 360\r\n"
      "Returning to program ...";
  Presentation onScreen;
  onScreen.Show(terms, 0);
  EXPECT_EQ(onScreen.hooks.events, (Lines{"desktop aside", "bell", box, "desktop back"}));
  // No heading was written, so the record is checked before the first output of the schedule.
  EXPECT_EQ(onScreen.screen.Dump().find("AMORTIZATION"), std::string::npos);
  EXPECT_EQ(onScreen.printDestination, 0);

  Presentation printed;
  printed.Show(terms, 1);
  // The box is the same as on the screen; the printer route adds its notice around it and gives
  // the printer up.
  EXPECT_EQ(printed.hooks.events,
            (Lines{"printing notice shown", "desktop aside", "bell", box, "desktop back", "printing notice closed"}));
  EXPECT_EQ(printed.printer.bytes.find("AMORTIZATION"), std::string::npos);
  EXPECT_EQ(printed.printer.abandons, 1);
  EXPECT_EQ(printed.printDestination, 0);
}

TEST(ScheduleReport, APrinterThatIsNotReadyToOpenCanBeRetried) {
  Presentation run({}, {MessageAnswer::Retry});
  // Just the first attempt fails, so the retry is the second open and the report runs through to
  // its totals.
  run.printer.openFailures[1] = {PrinterFailureKind::NotReady, "Device unavailable", ""};
  run.Show(MakeLoan({}), 1);
  EXPECT_EQ(run.printer.opens, 2);
  EXPECT_NE(run.printer.bytes.find("TOTALS"), std::string::npos);
}

// A loan with a plan of every kind: 30 payments in 36 months from 02/01/1996
// (July and August skipped three times), named on three lines.
LoanTerms PlannedLoan() {
  return MakeLoan({.principal = 10000,
                   .termMonths = 36,
                   .payment = 350,
                   .plan = {.skipMonths = (1 << 6) | (1 << 7),
                            .extra = {2, 500},
                            .extraFrom = {10, 100},
                            .balloonPayment = 30,
                            .interestOnlyPayments = 1}});
}

const Lines kPlannedLoanNames = {
    "  Payment plan: no payments in Jul, Aug; extra principal 500.00 with payment 2;",
    " extra principal 100.00 with every payment from 10 on; balloon with payment 30;",
    "                      interest only for the first payment",
};

TEST(ScheduleReport, APlanIsNamedUnderTheHeadingBetweenItsParts) {
  Presentation run;
  run.Show(MakeLoan({.termMonths = 12, .payment = 100, .plan = {.skipMonths = (1 << 6) | (1 << 7)}}), 1);
  const Lines lines = run.PrintedLines();
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[6], "       AMORTIZATION OF A $1000.00 LOAN AT 12.00% WITH 10 MONTHLY PAYMENTS");
  EXPECT_EQ(lines[7], "                      Payment plan: no payments in Jul, Aug");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], " ");
  EXPECT_EQ(lines[10].substr(0, 8), "Pymt Due");
  EXPECT_EQ(lines[11], std::string(66, ' ') + "     1000.00");
  EXPECT_EQ(lines[12].substr(0, 8), "02/01/96");

  Presentation planned;
  planned.Show(PlannedLoan(), 1);
  const Lines heading = planned.PrintedLines();
  EXPECT_EQ(heading[6], "      AMORTIZATION OF A $10000.00 LOAN AT 12.00% WITH 30 MONTHLY PAYMENTS");
  EXPECT_EQ(Lines(heading.begin() + 7, heading.begin() + 10), kPlannedLoanNames);
  EXPECT_EQ(heading[12].substr(0, 8), "Pymt Due");
}

// The plan's lines belong to the heading: a printed first page keeps its 56
// counted lines with that many fewer rows, and on the screen the rows start
// below them on every page.
TEST(ScheduleReport, APlansLinesAreCountedWithTheHeading) {
  Presentation printed;
  LoanTerms long360 = MakeLoan({.principal = 100000, .ratePercent = 8.5, .termMonths = 360, .payment = 768.91});
  long360.plan.extra = {2, 500};
  long360.plan.extraFrom = {10, 100};
  long360.plan.balloonPayment = 300;
  long360.plan.interestOnlyPayments = 1;
  long360.plan.skipMonths = (1 << 6) | (1 << 7);
  printed.Show(long360, 1);
  const std::string& bytes = printed.printer.bytes;
  const Lines first = SplitLines(bytes.substr(0, bytes.find('\f')));
  EXPECT_EQ(first.size(), 11u + 44u);  // as without a plan
  EXPECT_EQ(first[8], "              extra principal 100.00 with every payment from 10 on;");
  EXPECT_EQ(first[9], "          balloon with payment 300; interest only for the first payment");
  EXPECT_EQ(first[12].substr(0, 8), "Pymt Due");
  EXPECT_EQ(first[13], std::string(66, ' ') + "   100000.00");
  EXPECT_EQ(first[14].substr(0, 8), "02/01/96");
  // 41 lines below the opening balance: 35 rows and two year blocks.
  EXPECT_EQ(first[54].substr(0, 8), "12/01/98");

  Presentation run({kSpace, kSpace, kSpace, kSpace, kSpace, kSpace});
  run.Show(PlannedLoan(), 0);
  const std::string& log = run.screen.log();
  const std::size_t second = log.find("--- wait 2");
  ASSERT_NE(second, std::string::npos);
  auto row = [&](std::size_t from, int r) {
    std::string text = log.substr(log.find('\n', from) + 1 + (r - 1) * 82, 80);
    return text.erase(text.find_last_not_of(' ') + 1);
  };
  for (int r = 0; r < 3; ++r) EXPECT_EQ(row(0, 7 + r), kPlannedLoanNames[r]);
  EXPECT_EQ(row(0, 12).substr(0, 8), "Pymt Due");
  EXPECT_EQ(row(0, 13), std::string(66, ' ') + "    10000.00");
  EXPECT_EQ(row(0, 14).substr(0, 8), "02/01/96");
  EXPECT_EQ(row(0, 23).substr(0, 8), "11/01/96");  // July and August among them, skipped
  for (int r = 0; r < 3; ++r) EXPECT_EQ(row(second, 7 + r), kPlannedLoanNames[r]);
  EXPECT_EQ(row(second, 12).substr(0, 8), "Pymt Due");
  EXPECT_EQ(row(second, 13).substr(0, 8), "12/01/96");
}

// Lines before the schedule (a loan's disclosure): "LEAD 1", "LEAD 2" ...
Lines LeadLines(int count) {
  Lines lines;
  for (int k = 1; k <= count; ++k) lines.push_back("LEAD " + std::to_string(k));
  return lines;
}

// The printed pages, split at their form feeds.
std::vector<Lines> PrintedPages(const std::string& bytes) {
  std::vector<Lines> pages;
  for (std::size_t from = 0;;) {
    const std::size_t feed = bytes.find('\f', from);
    pages.push_back(SplitLines(bytes.substr(from, feed - from)));
    if (feed == std::string::npos || feed + 3 >= bytes.size()) break;
    from = feed + 1;
  }
  return pages;
}

// On the screen the lead takes screens of its own, paused as the schedule
// is; the schedule then starts on a fresh screen, each of its screens as
// without the lead. Esc at a pause of the lead ends the presentation.
TEST(ScheduleReportLead, OnTheScreenTheScheduleFollowsOnAFreshScreenAsWithoutIt) {
  const LoanTerms terms = ScreenLoan();
  Presentation plain({kSpace, kSpace, kSpace, kSpace});
  plain.Show(terms, 0);
  const Lines lead = LeadLines(30);
  Presentation led({kSpace, kSpace, kSpace, kSpace, kSpace, kSpace});
  led.Show(terms, 0, {lead, terms.name});
  EXPECT_FALSE(led.screen.keysLeft());
  const std::string& log = led.screen.log();
  const std::size_t third = log.find("--- wait 3:");
  ASSERT_NE(third, std::string::npos);
  EXPECT_EQ(log.substr(third), [&] {
    // The plain presentation's waits, numbered on from the lead's two.
    std::string shifted = plain.screen.log();
    for (int wait = 4; wait >= 1; --wait) {
      const std::string from = "--- wait " + std::to_string(wait) + ":";
      shifted.replace(shifted.find(from), from.size(), "--- wait " + std::to_string(wait + 2) + ":");
    }
    return shifted;
  }());
  // The first screen: the 23 lines that fill it; the second, the other 7.
  const std::string first = log.substr(0, log.find("--- wait 2:"));
  EXPECT_NE(first.find("LEAD 23 "), std::string::npos);
  EXPECT_NE(first.find("[MORE]"), std::string::npos);
  const std::string second = log.substr(log.find("--- wait 2:"), third - log.find("--- wait 2:"));
  EXPECT_EQ(second.find("LEAD 23 "), std::string::npos);
  EXPECT_NE(second.find("\nLEAD 30 "), std::string::npos);
  EXPECT_EQ(second.find("Pymt Due"), std::string::npos);

  Presentation stopped({kEscapeKey});
  stopped.Show(terms, 0, {lead, terms.name});
  EXPECT_EQ(stopped.screen.waits(), 1);
  EXPECT_EQ(stopped.screen.log().find(">>>"), std::string::npos);
  EXPECT_EQ(stopped.printDestination, 0);
}

// On the printer the lead stands at the head of the first page, counted
// with it: an empty line after it, then the heading, and page 1 carries as
// many rows fewer. Later pages are as without it.
TEST(ScheduleReportLead, OnThePrinterItIsCountedWithTheFirstPage) {
  const LoanTerms terms = MakeLoan(
      {.principal = 100000, .ratePercent = 8.5, .termMonths = 360, .payment = 768.91, .firstDue = "01/15/1996"});
  Presentation plain;
  plain.Show(terms, 1);
  const Lines lead = LeadLines(20);
  Presentation led;
  led.Show(terms, 1, {lead, terms.name});
  const std::vector<Lines> plainPages = PrintedPages(plain.printer.bytes);
  const std::vector<Lines> pages = PrintedPages(led.printer.bytes);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), plainPages[0].size()) << "a full page";
  EXPECT_EQ(pages[0][0], "");
  EXPECT_EQ(Lines(pages[0].begin() + 1, pages[0].begin() + 21), lead);
  EXPECT_EQ(pages[0][21], "");
  EXPECT_EQ(pages[0][22], plainPages[0][1]) << "the heading's first line";
  // The rows the lead took from page 1 start page 2, which is otherwise as
  // the plain report's page 2 is laid out.
  const std::size_t headOfPlain = plainPages[0].size() - 44;
  EXPECT_EQ(Lines(pages[0].begin() + 22, pages[0].end()),
            Lines(plainPages[0].begin() + 1, plainPages[0].begin() + 1 + (pages[0].size() - 22)));
  EXPECT_EQ(headOfPlain, 11u);
  for (std::size_t p = 1; p + 1 < pages.size(); ++p) {
    ASSERT_EQ(pages[p].size(), 4u + 52u) << "page " << p + 1;
    EXPECT_EQ(pages[p][2], terms.name + std::string(72 - terms.name.size(), ' ') + "Page " + std::to_string(p + 1));
  }
  EXPECT_EQ(led.printer.bytes.substr(led.printer.bytes.find("  TOTALS")),
            plain.printer.bytes.substr(plain.printer.bytes.find("  TOTALS")));
}

// A lead longer than a page turns it with the name and the page number;
// the heading goes to the next page rather than leave no room for a row.
TEST(ScheduleReportLead, ALongLeadTurnsThePageAndTheHeadingStaysWhole) {
  const LoanTerms terms = MakeLoan({.termMonths = 60, .payment = 22.25});
  const std::string pageTwo = terms.name + std::string(72 - terms.name.size(), ' ') + "Page 2";
  struct Case {
    int leadLines;
    std::size_t headingPage;  // 0 the first
    std::size_t headingLine;
  };
  // The page counts 2 lines before the lead, so 54 of it fill page 1 and
  // lead line 55 stands on page 2 under its heading of 4 lines. 40 lines
  // and the empty one after them count 43: the heading (9), the opening
  // balance and a row come to 54, and fit. 50 count 53: the heading goes
  // over.
  const Case cases[] = {{60, 1, 4 + 6 + 1}, {40, 0, 1 + 40 + 1}, {50, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leadLines);
    Presentation run;
    run.Show(terms, 1, {LeadLines(c.leadLines), terms.name});
    const std::vector<Lines> pages = PrintedPages(run.printer.bytes);
    ASSERT_GT(pages.size(), c.headingPage);
    const Lines& page = pages[c.headingPage];
    ASSERT_GT(page.size(), c.headingLine);
    EXPECT_EQ(page[c.headingLine], "   >>> This schedule assumes that all payments are made ON the due date <<<");
    if (c.headingPage == 1) {
      EXPECT_EQ(page[2], pageTwo);
      EXPECT_EQ(page[3], "") << "no column heads above the lead";
      EXPECT_LE(pages[0].size(), 56u);
    }
    for (const Lines& p : pages) EXPECT_LE(p.size(), 56u);
  }
}

// Lines alone, as the Truth in Lending window prints its disclosure: the
// screen's last prompt, or the printer's form feed; the walk is left alone.
TEST(PresentSchedule, LinesAlone) {
  const Lines lead = LeadLines(3);
  FakeTextScreen screen({kSpace});
  FakePrinter printer;
  FakeHooks hooks;
  std::int16_t destination = 0;
  PresentLines({lead, "NAME"}, destination, {&screen, &printer}, hooks.hooks);
  EXPECT_EQ(screen.waits(), 1);
  EXPECT_EQ(screen.Row(1), "LEAD 1");
  EXPECT_EQ(screen.Row(24).rfind("PRINTOUT COMPLETE", 0), 0u);
  destination = 1;
  PresentLines({lead, "NAME"}, destination, {&screen, &printer}, hooks.hooks);
  EXPECT_EQ(printer.bytes, "\r\nLEAD 1\r\nLEAD 2\r\nLEAD 3\r\n\f\r\n");
  EXPECT_EQ(destination, 0);
  EXPECT_EQ(hooks.events, (Lines{"desktop aside", "desktop back", "printing notice shown", "desktop aside",
                                 "desktop back", "printing notice closed"}));
}

TEST(PresentSchedule, OnlyScreenOrPrinterPresentAnything) {
  Presentation run;
  run.walk.serial = 5;
  // A destination of -1 is neither screen nor printer. Nothing is shown, the value is not reset to
  // 0 as after a real presentation, and the walk keeps its serial.
  run.Show(MakeLoan({}), -1);
  EXPECT_EQ(run.printDestination, -1);
  EXPECT_TRUE(run.hooks.events.empty());
  EXPECT_EQ(run.walk.serial, 5);
}

TEST(PresentSchedule, TheWalkTakesTheFirstDueDateFieldBack) {
  const LoanTerms terms = MakeLoan({});
  FakePrinter printer;
  FakeHooks hooks;
  DueDateWalk walk;
  std::int16_t lastHalf = 0;
  std::int16_t destination = 1;
  // The text deliberately disagrees with the terms, whose payments all fall in 1996, so 03/17/1997
  // can reach the walk only from the field. The screen may be null because the printer is the
  // destination.
  PresentSchedule(terms, {"1000.00", "", "03/17/1997"}, walk, lastHalf, destination, {nullptr, &printer}, hooks.hooks);
  EXPECT_EQ(FormatDate(walk.serial), "03/17/1997");
  EXPECT_EQ(destination, 0);

  // The first call reset the destination to 0, so the printer must be chosen again.
  destination = 1;
  PresentSchedule(terms, {"1000.00", "", "not a date"}, walk, lastHalf, destination, {nullptr, &printer}, hooks.hooks);
  // An unreadable field leaves the walk where the schedule left it.
  EXPECT_EQ(FormatDate(walk.serial), "05/01/1996");
  // Neither field texts nor devices are given here, and the call throws instead of presenting
  // anything.
  EXPECT_THROW(PresentSchedule(terms, {}, walk, lastHalf, destination, {}, hooks.hooks), std::invalid_argument);
}

}  // namespace
}  // namespace quarlo
