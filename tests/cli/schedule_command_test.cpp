// "quarlo schedule": the window's printout to the byte, the CSV rows with
// the report's figures, and every way a loan, its file, the output or an
// option is refused.
#include "cli/schedule_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_messages.h"
#include "cli/schedule_csv.h"
#include "files/preferences.h"
#include "loan/calendar.h"
#include "tests/cli/cli_loans.h"
#include "tests/support/fake_spooler.h"
#include "tests/support/program_day.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/printer.h"
#include "toolkit/spooler_text.h"

namespace quarlo::cli {
namespace {

using quarlo::testing::CliLoan;
using quarlo::testing::CliLoans;
using quarlo::testing::Fields;
using quarlo::testing::WindowPrinterBytes;
using Args = std::vector<std::string>;

// Stands right after the text of a question in the expected error output. Cases that leave out
// --yes and run into a question end with it, so a question that is asked counts as a refusal.
constexpr const char* kAnsweredNo = "quarlo: answered No (--yes answers Yes)\n";

// The printer's bytes as lines of a text file here: line feeds, no form feeds.
std::string AsPlatformText(std::string bytes) {
  // The input has to end in CR LF, since each pass looks for the next line end and steps two bytes
  // past it. PC characters are copied as they are, not turned into UTF-8, so this form suits loans
  // whose report is plain ASCII.
  std::string text;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    const std::string line = bytes.substr(start, end - start);
    // A form feed alone on its line goes together with its line end. "ROW
    // 44\r\n\f\r\n\r\nNAME\r\n" becomes "ROW 44\n\nNAME\n": the empty line after the ejected page
    // stays.
    if (line != "\f") text += line + "\n";
    start = end + 2;
  }
  return text;
}

// Keeps empty parts, so a text that ends in the separator gives a last part that is empty:
// "a\r\nb\r\n" gives "a", "b" and "". An empty text gives one empty part. The separator must not
// be empty, or the search would never move forward.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    // At the last part `end` is npos, so the count passed to substr runs past the text and takes
    // all that is left. That is why the part is stored before this check.
    if (end == std::string::npos) return parts;
    start = end + separator.size();
  }
}

// The options that type the same fields into a new entry window.
Args OptionsOf(const files::LoanFileFields& f) {
  // Indexed by the frequency number of the loan file, which runs from 1 to 6. The empty name at 0
  // keeps the numbers and the names in step.
  static const char* const frequencies[] = {"",       "monthly",   "quarterly",   "semi-annual",
                                            "annual", "bi-weekly", "semi-monthly"};
  Args args = {"--name", f.name, "--amount", f.amount, "--rate", f.rate};
  // An empty term cannot be passed on as an option, because an empty value is refused as not being
  // a number. Leaving the option out leaves the field empty instead.
  if (!f.term.empty()) args.insert(args.end(), {"--term", f.term});
  args.insert(args.end(),
              {"--frequency", frequencies[f.frequency], "--pair", std::to_string(f.pairIndex), "--first-due",
               f.firstDueDate, "--payment", f.payment, "--odd-days", f.oddDays, "--funded", f.fundedDate});
  // Each yes-or-no field is typed in one form or the other, never left out, so that neither a
  // default nor a preference can decide it.
  args.push_back(f.interestMethod == 1 ? "--exact-days" : "--thirty-day-months");
  args.push_back(f.fixedPrincipal == 1 ? "--fixed-principal" : "--no-fixed-principal");
  args.push_back(f.fullPayout == 1 ? "--full-payout" : "--no-full-payout");
  return args;
}

// Takes its first list by value and returns the longer copy, so a shared base such as `loan` stays
// unchanged from case to case. What is added comes last, and where an option then stands twice the
// tests count on the later one.
Args Joined(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The commands run inside the test process and name their files without a folder, so the scratch
// directory has to be the current one. The expected dates rest on the program's day being
// 02/06/1996: a monthly loan without a first due date starts on 03/06/1996.
class ScheduleCommandTest : public ProgramDay {
 protected:
  ScheduleCommandTest() : ProgramDay("quarlo-cli-") {}

  static CommandResult Run(const Args& args) { return RunScheduleCommand(args); }

  // Returns the bare name, ready to be the command's file argument. Calls that give no name all
  // write LOAN.qrl, so within a loop each loan takes the place of the one before. The check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  std::string Save(const files::LoanFileFields& fields, const std::string& name = "LOAN.qrl") {
    EXPECT_EQ(files::WriteLoanFields(PathOf(name), fields), 0);
    return name;
  }

  // The status and both outputs of a command that refuses.
  static void ExpectRefused(const CommandResult& r, int status, const std::string& err) {
    // All three are compared, so a command that refuses after it has begun to print fails here
    // too.
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.out, "");
  }
};

TEST_F(ScheduleCommandTest, TheReportIsTheWindowsPrintoutToTheByte) {
  for (const CliLoan& loan : CliLoans()) {
    SCOPED_TRACE(loan.what);
    const std::string printed = WindowPrinterBytes(loan);
    // Guards the expected text itself: if the window stopped before printing a whole report,
    // comparing the command with it would prove little.
    ASSERT_NE(printed.find("  TOTALS"), std::string::npos);
    // Yes is given just to the loans marked as asking. A question that turns up for one of the
    // others is answered No, and the run fails on its status.
    const Args yes = loan.asks ? Args{"--yes"} : Args{};
    const std::string file = Save(loan.fields);

    const CommandResult crlf = Run(Joined({file, "--crlf"}, yes));
    EXPECT_EQ(crlf.status, 0);
    EXPECT_EQ(crlf.err, "");
    EXPECT_EQ(crlf.out, printed);

    const CommandResult text = Run(Joined({file}, yes));
    EXPECT_EQ(text.status, 0);
    // The same run without --crlf has to differ in the line ends and the form feeds alone.
    EXPECT_EQ(text.out, AsPlatformText(printed));

    // The same fields typed in as options.
    const CommandResult typed = Run(Joined(Joined(OptionsOf(loan.fields), yes), {"--crlf"}));
    EXPECT_EQ(typed.status, 0);
    EXPECT_EQ(typed.err, "");
    EXPECT_EQ(typed.out, printed);
  }
}

TEST_F(ScheduleCommandTest, CsvRowsCarryTheReportsFigures) {
  for (const CliLoan& loan : CliLoans()) {
    SCOPED_TRACE(loan.what);
    // The report's payment rows: a date "mm/dd/yy", then four amounts.
    std::vector<std::vector<std::string>> reportRows;
    for (const std::string& line : Split(WindowPrinterBytes(loan), "\r\n")) {
      // A payment row is known by its slashes: in "03/21/96" they stand at 2 and 5. The length is
      // checked first, so that short and empty lines are not read past their end. Headings and
      // totals fall through.
      if (line.size() < 8 || line[2] != '/' || line[5] != '/') continue;
      std::istringstream words(line.substr(8));
      std::vector<std::string> row = {line.substr(0, 8)};
      // The amounts are padded with a varying number of blanks, so they are split at white space.
      // With the date in front a row comes to five parts, which is checked below before the parts
      // are used.
      for (std::string word; words >> word;) row.push_back(word);
      reportRows.push_back(row);
    }
    ASSERT_FALSE(reportRows.empty());

    const CommandResult r = Run(loan.asks ? Args{Save(loan.fields), "--format", "csv", "--yes"}
                                          : Args{Save(loan.fields), "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // As each record ends in CR LF, the split leaves one empty part at the end. It is checked and
    // then dropped, so that the count below is the header plus one record for each payment row.
    std::vector<std::string> records = Split(r.out, "\r\n");
    ASSERT_EQ(records.back(), "");  // every record ends in CR LF
    records.pop_back();
    ASSERT_EQ(records.front(), kCsvHeader);
    ASSERT_EQ(records.size(), reportRows.size() + 1);
    for (std::size_t k = 0; k < reportRows.size(); ++k) {
      const std::vector<std::string> csv = Split(records[k + 1], ",");
      const std::vector<std::string>& report = reportRows[k];
      ASSERT_EQ(csv.size(), 6u) << records[k + 1];
      ASSERT_EQ(report.size(), 5u);
      // Payments are numbered from 1 in the CSV; the report's rows have no such column, so the
      // number comes from the row's place.
      EXPECT_EQ(csv[0], std::to_string(k + 1));
      const std::string& iso = csv[1];  // YYYY-MM-DD against mm/dd/yy
      // Puts the CSV date into the report's order: from "1996-03-21" the pieces "03", "21" and
      // "96" make "03/21/96". The century is not compared, since the report does not show it.
      EXPECT_EQ(iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(2, 2), report[0]);
      // The CSV has the payment number in front, so the report's column 1 is the CSV's column 2,
      // and so on. The amounts are compared as text, which also catches a difference in the number
      // of decimals.
      for (int column = 1; column <= 4; ++column) EXPECT_EQ(csv[column + 1], report[column]);
    }
  }
}

// What the options type into the fields is what leaving each field would
// leave there: the heading shows the amount and the rate in their pictures,
// the odd days are rounded as the field rounds them.
TEST_F(ScheduleCommandTest, OptionsAreTypedIntoTheFieldsInTheirPictures) {
  // These are the fields as they should stand after typing: " 10000 " becomes 10000.00, "8.5%"
  // becomes 8.50, "3/21/96" becomes 03/21/1996 and "888.5" becomes 888.50.
  CliLoan loan{"typed", Fields("10000.00", "8.50", "12", 1, "03/21/1996", "888.50")};
  loan.fields.oddDays = "13";
  const CommandResult r = Run({"--name", "QUARLO LENDING COMPANY", "--amount", " 10000 ", "--rate", "8.5%", "--term",
                               "12", "--first-due", "3/21/96", "--payment", "888.5", "--odd-days", "12.6", "--crlf"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, WindowPrinterBytes(loan));
  // Looks for the wording itself as well, so that the check does not rest on the window's printout
  // alone.
  EXPECT_NE(r.out.find("AMORTIZATION OF A $10000.00 LOAN AT 8.50% WITH 12 MONTHLY PAYMENTS"), std::string::npos);
  EXPECT_NE(r.out.find("Odd days to 1st payment = 13"), std::string::npos);
}

// The dates also come in the form the CSV writes them.
TEST_F(ScheduleCommandTest, DatesAlsoTakeTheIsoForm) {
  const Args loan = {"--amount", "10000", "--rate", "12", "--term", "12", "--exact-days", "--crlf"};
  const CommandResult us = Run(Joined(loan, {"--first-due", "03/21/1996", "--funded", "02/10/1996"}));
  const CommandResult iso = Run(Joined(loan, {"--first-due", "1996-03-21", "--funded", "1996-02-10"}));
  EXPECT_EQ(us.err, "");
  EXPECT_EQ(iso.err, "");
  EXPECT_EQ(iso.out, us.out);
  EXPECT_NE(iso.out.find("03/21/96"), std::string::npos);
  // A two-digit year is read as a field reads it: 79 is 1979, not 2079.
  const CommandResult shortYear = Run(Joined(loan, {"--first-due", "03/21/79", "--funded", "02/10/79"}));
  const CommandResult longYear = Run(Joined(loan, {"--first-due", "1979-03-21", "--funded", "1979-02-10"}));
  EXPECT_EQ(shortYear.err, "");
  EXPECT_EQ(shortYear.out, longYear.out);
  EXPECT_NE(shortYear.out.find("Interest for year 1979"), std::string::npos);
}

// A new entry window starts from QRLPREFS.INI: the name and the rate
// without their blanks, the frequency, the options and the method; the
// first due date one period after today.
TEST_F(ScheduleCommandTest, ALoanOfOptionsStartsFromThePreferences) {
  // The figures after the rate are the frequency, 2 for quarterly, and three choices of 1 or 0.
  // The one 0 is the full payout, as the fields expected below show.
  ASSERT_EQ(WritePreferences(std::string(kPreferencesFileName), "  FIRST LENDING  ", " 9.50 ", 2, 1, 0, 1), 0);
  // Nothing but the amount and the term is typed. Quarterly from 02/06/1996 proposes 05/06/1996,
  // and the funded date is today's.
  auto fields = testing::ExactDays(Fields("1200.00", "9.50", "12", 2, "05/06/1996", "0.00"), "02/06/1996");
  fields.name = "FIRST LENDING";
  fields.fixedPrincipal = 1;
  fields.fullPayout = 0;
  const CommandResult r = Run({"--amount", "1200", "--term", "12", "--crlf"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, WindowPrinterBytes({"from the preferences", fields}));

  // Every default can be overridden, as on the entry screen.
  const CommandResult overridden =
      Run({"--amount", "1200", "--term", "12", "--rate", "12", "--frequency", "monthly", "--thirty-day-months",
           "--no-fixed-principal", "--full-payout", "--name", "", "--crlf"});
  // The first due date has to follow the frequency given as an option, not the preferred one:
  // monthly gives 03/06/1996, where the quarterly preference would have given 05/06/1996. The
  // empty --name also counts as given and clears the preferred name.
  auto plain = Fields("1200.00", "12.00", "12", 1, "03/06/1996", "0.00");
  plain.name = "";
  EXPECT_EQ(overridden.err, "");
  EXPECT_EQ(overridden.out, WindowPrinterBytes({"overridden", plain}));
}

// The preferences are found as the program finds them: the current
// directory's, else the user's own; --no-preferences gives the built-in
// defaults wherever the command runs.
TEST_F(ScheduleCommandTest, PreferencesAreFoundAsAtStartUpAndLeftOutOnRequest) {
  const Args loan = {"--amount", "1200", "--term", "12", "--crlf"};
  // None anywhere: no rate, refused.
  EXPECT_EQ(Run(loan).status, 1);

  std::filesystem::create_directories(PathOf("config/quarlo"));
  ASSERT_EQ(WritePreferences(UserPreferencesPath(), "OWN", "9.50", 1, 0, 1, 0), 0);
  auto own = Fields("1200.00", "9.50", "12", 1, "03/06/1996", "0.00");
  own.name = "OWN";
  CommandResult r = Run(loan);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, WindowPrinterBytes({"the user's own", own}));

  // Both files exist from here on. They differ in name and rate, so the printout tells which one
  // was used.
  ASSERT_EQ(WritePreferences(std::string(kPreferencesFileName), "HERE", "12.00", 1, 0, 1, 0), 0);
  auto here = Fields("1200.00", "12.00", "12", 1, "03/06/1996", "0.00");
  here.name = "HERE";
  r = Run(loan);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, WindowPrinterBytes({"the current directory's", here}));

  // Left out: the rate is the built-in 0.00, so the loan is refused as with none.
  r = Run(Joined(loan, {"--no-preferences"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Interest Rate MUST contain a value!"), std::string::npos);
  r = Run(Joined(loan, {"--no-preferences", "--rate", "9.5"}));
  // The rate is typed this time, so the user's own loan serves again as the expected one, but
  // without the name, which came from the preferences.
  own.name = "";
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, WindowPrinterBytes({"built-in defaults", own}));
}

// The first due date left out is the one the window proposes for the
// loan's frequency: semi-monthly, the first of the pair's days more than
// six days after funding.
TEST_F(ScheduleCommandTest, TheFirstDueDateLeftOutIsTheWindowsProposal) {
  struct Case {
    Args args;
    const char* firstRowDate;
  };
  // With funding on 02/06/1996, bi-weekly adds 14 days. Pair 3 is the 10th and 25th: 02/10 is just
  // four days on, and the proposal is the next 10th, 03/10, not 02/25. Pair 1 funded on 03/12
  // passes over the 16th and gives 04/01. The bi-weekly and semi-monthly cases need --exact-days,
  // or they would be refused.
  const Case cases[] = {
      {{"--frequency", "monthly"}, "03/06/96"},
      {{"--frequency", "quarterly"}, "05/06/96"},
      {{"--frequency", "annual"}, "02/06/97"},
      {{"--frequency", "bi-weekly", "--exact-days"}, "02/20/96"},
      {{"--frequency", "semi-monthly", "--exact-days", "--pair", "3"}, "03/10/96"},
      {{"--frequency", "semi-monthly", "--exact-days", "--pair", "1", "--funded", "03/12/1996"}, "04/01/96"},
  };
  for (const Case& c : cases) {
    // Relies on each case beginning with --frequency, so that the second argument is its name.
    SCOPED_TRACE(c.args[1]);
    const CommandResult r = Run(Joined({"--amount", "1000", "--rate", "10", "--term", "12"}, c.args));
    ASSERT_EQ(r.status, 0) << r.err;
    // The line feed in front and the blank behind tie the date to the start of a row, so a date in
    // the heading does not match.
    EXPECT_NE(r.out.find("\n" + std::string(c.firstRowDate) + " "), std::string::npos) << r.out;
  }
}

TEST_F(ScheduleCommandTest, OptionsGivenWithAFileChangeItsLoan) {
  const auto fields = Fields("10000.00", "12.00", "12", 1, "03/06/1996", "0.00");
  // The expected loan is the saved one with just the two fields changed, in their pictures: 900 is
  // held as 900.00.
  auto changed = fields;
  changed.payment = "900.00";
  changed.term = "24";
  const CommandResult r = Run({Save(fields), "--payment", "900", "--term", "24", "--crlf"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, WindowPrinterBytes({"changed", changed}));
}

// The report keeps the PC characters for the printer; as text here it is
// UTF-8, and a name typed in UTF-8 is held in PC characters.
TEST_F(ScheduleCommandTest, TheNameCrossesBetweenUtf8AndThePcCharacters) {
  auto fields = Fields("10000.00", "12.00", "12", 1, "03/06/1996", "0.00");
  // L and H are not hexadecimal digits, so each escape ends after two of them. A name with a
  // letter from A to F in that place would need the string split in two.
  fields.name = "M\x81LLER & S\x99HNE";  // PC characters: u and O with umlauts
  const std::string printed = WindowPrinterBytes({"umlauts", fields});
  EXPECT_EQ(Run({Save(fields), "--crlf"}).out, printed);
  const std::string text = Run({Save(fields)}).out;
  EXPECT_NE(text.find("M\xC3\xBCLLER & S\xC3\x96HNE"), std::string::npos);
  // OptionsOf has already put in the name in PC characters; the --name added after it replaces
  // that one with the UTF-8 form.
  EXPECT_EQ(Run(Joined(OptionsOf(fields), {"--name", "M\xC3\xBCLLER & S\xC3\x96HNE", "--crlf"})).out, printed);
}

// Every stop of the Okay step: its message on standard error, status 1 and
// nothing on standard output. A question is answered No.
TEST_F(ScheduleCommandTest, EveryStopOfTheEntryChecksIsReportedAndWritesNothing) {
  const Args loan = {"--amount", "10000", "--rate", "12", "--term", "12"};
  struct Case {
    const char* what;
    Args args;
    std::string err;
  };
  const Case cases[] = {
      {"a term over 360",
       {"--amount", "10000", "--rate", "12", "--term", "400"},
       "quarlo: Maximum term is 360 months!\n"},
      {"a derived term over 360",
       {"--amount", "10000", "--rate", "1", "--term", "0", "--payment", "20", "--fixed-principal"},
       "quarlo: Maximum term is 360 months!\n"},
      {"no amount", {"--rate", "12", "--term", "12"}, "quarlo: Loan Amount MUST contain a value!\n"},
      {"no rate (the built-in default is 0.00)",
       {"--amount", "10000", "--term", "12"},
       "quarlo: Interest Rate MUST contain a value!\n"},
      {"no term",
       {"--amount", "10000", "--rate", "12"},
       "quarlo:   Term MUST contain a value except\nwhen using `Fixed Principal Payments'\n"},
      {"neither term nor payment",
       {"--amount", "10000", "--rate", "12", "--fixed-principal"},
       "quarlo: Either Term OR Periodic Payment\nMUST contain a value!\n"},
      {"bi-weekly in 30-day months", Joined(loan, {"--frequency", "bi-weekly"}),
       "quarlo: Bi-weekly and Semi-monthly payment schedules REQUIRE\n"
       "that interest by calculated using exact number of\n"
       "days. (Enter 'Loan funded' date also.)\n"},
      {"a first payment on a Saturday", Joined(loan, {"--first-due", "03/09/1996", "--odd-days", "3"}),
       std::string("quarlo: The date of the 1st payment is not a weekday.\nIs this okay?\n") + kAnsweredNo},
      {"a payment below the interest", Joined(loan, {"--payment", "50"}),
       std::string("quarlo: Accrued interest due exeeds payment amount!\n\n"
                   "Do you want a 'negative' amortization?\n") +
           kAnsweredNo},
      {"not the normal first due date and no odd days", Joined(loan, {"--first-due", "03/07/1996"}),
       std::string("quarlo: 1st payment date is entered as 03/07/1996, with NO odd days.\n"
                   "       (Normal 1st payment date would be 03/06/1996)\n"
                   "                   IS THIS CORRECT?\n") +
           kAnsweredNo},
      {"a semi-monthly date on neither day",
       Joined(loan, {"--frequency", "semi-monthly", "--exact-days", "--first-due", "03/10/1996"}),
       std::string("quarlo: 1st payment date entered (03/10/1996) does\n"
                   "not match either of the payment due dates you selected\n"
                   "(1st & 16th). Do you want me to correct the 1st\n"
                   "payment date?\n") +
           kAnsweredNo},
      {"due dates past the calendar's end",
       {"--amount", "10000", "--rate", "12", "--term", "360", "--first-due", "12/06/2078", "--yes"},
       "quarlo: A due date falls after 12/31/2078, past the end of the calendar\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(Run(c.args), kExitRefused, c.err);
  }
}

TEST_F(ScheduleCommandTest, YesAnswersEveryQuestionAndTheScheduleFollows) {
  const Args loan = {"--amount", "10000", "--rate", "12", "--term", "12", "--yes"};
  struct Case {
    const char* what;
    Args args;
    const char* firstRow;  // the start of the first payment row
  };
  // No pair is given, so the days are the 1st and the 16th. Typed as 03/10/1996, the date moves
  // back to 03/01 when the loan is funded on 02/06. Funded on 03/09, the 1st is already past, and
  // the date moves on to 03/16.
  const Case cases[] = {
      {"a Saturday", Joined(loan, {"--first-due", "03/09/1996", "--odd-days", "3"}), "03/09/96"},
      {"a negative amortization", Joined(loan, {"--payment", "50"}), "03/06/96          50.00"},
      {"no odd days", Joined(loan, {"--first-due", "03/07/1996"}), "03/07/96"},
      // Moved back to the first day of the pair: more than 2 days after funding.
      {"corrected onto the pair",
       Joined(loan, {"--frequency", "semi-monthly", "--exact-days", "--first-due", "03/10/1996"}), "03/01/96"},
      {"corrected on to the pair's second day",
       Joined(loan,
              {"--frequency", "semi-monthly", "--exact-days", "--first-due", "03/10/1996", "--funded", "03/09/1996"}),
       "03/16/96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandResult r = Run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n" + std::string(c.firstRow)), std::string::npos) << r.out;
    // The totals come after the payment rows, so finding them shows that the schedule was carried
    // through.
    EXPECT_NE(r.out.find("  TOTALS"), std::string::npos);
  }
}

TEST_F(ScheduleCommandTest, ALoanFileThatCannotBeReadIsReportedAndWritesNothing) {
  const std::string good = Get(Save(Fields("10000.00", "12.00", "12", 1, "03/06/1996", "0.00")));
  // The search starts before the final CR LF, so it finds the end of the last line but one.
  // Cutting just after that removes one whole line and leaves the rest properly ended, even if the
  // last line is empty.
  Put("SHORT.qrl", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2));  // twelve lines
  std::string badNumber = good;
  // The pattern takes in the line ends on both sides, so it matches a whole line and not a 1
  // inside another. Both strings are seven bytes long, so the other lines keep their content and
  // their numbers.
  badNumber.replace(badNumber.find("\r\n 1 \r\n"), 7, "\r\n x \r\n");  // line 5
  Put("BADNUM.qrl", badNumber);
  std::filesystem::create_directory(dir / "FOLDER.qrl");
  struct Case {
    std::string file;
    std::string err;
  };
  const Case cases[] = {
      {"NOPE.qrl", "quarlo: Unable to open file NOPE.qrl (No such file or directory)\n"},
      {"SHORT.qrl",
       "quarlo: Unexpected error reading file.\n"
       "Check your data - it may be incomplete. (fewer than thirteen lines)\n"},
      {"BADNUM.qrl", "quarlo: Error trying to access file (line 5 holds no whole number)\n"},
      {"FOLDER.qrl", "quarlo: Unable to open file FOLDER.qrl (Is a directory)\n"},
      {"caf\xC3\xA9\xE2\x82\xAC.qrl",  // the euro sign has no PC character
       "quarlo: Unable to open file caf\xC3\xA9\xE2\x82\xAC.qrl (its name has characters the PC "
       "character set lacks)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectRefused(Run({c.file}), kExitRefused, c.err);
  }
}

// A file whose funded date is empty, with exact days: the field's own check.
TEST_F(ScheduleCommandTest, AFileWithoutAFundedDateForExactDaysIsRefused) {
  auto fields = testing::ExactDays(Fields("10000.00", "12.00", "12", 1, "03/06/1996", "0.00"), "");
  // Without a file, a funded date left out becomes today's. A file's empty date is the loan's own
  // value and is not filled in, so exact days have nothing to count from.
  ExpectRefused(Run({Save(fields)}), kExitRefused, "quarlo: Please use format 'MM/DD/YY[YY]'\n");
}

TEST_F(ScheduleCommandTest, OutputGoesToTheFileNamedWhole) {
  const Args loan = {"--amount", "10000", "--rate", "12", "--term", "12"};
  const std::string expected = Run(Joined(loan, {"--format", "csv"})).out;
  // The old content is made long on purpose: if the file were written over without being cut to
  // length, the x's would remain behind the schedule.
  Put("OUT.csv", "an earlier file that is longer than the schedule, to be replaced whole\n" + std::string(4096, 'x'));
  const CommandResult written = Run(Joined(loan, {"--format", "csv", "-o", "OUT.csv"}));
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(Get("OUT.csv"), expected);

  // A refused loan leaves the file as it was.
  ExpectRefused(Run({"--amount", "10000", "--rate", "12", "--term", "400", "--output=OUT.csv"}), kExitRefused,
                "quarlo: Maximum term is 360 months!\n");
  EXPECT_EQ(Get("OUT.csv"), expected);

  ExpectRefused(Run(Joined(loan, {"-oNO-SUCH-DIR/OUT.txt"})), kExitRefused,
                "quarlo: Unable to save file NO-SUCH-DIR/OUT.txt (No such file or directory)\n");
  // Lists the whole directory, so a half-written or temporary file left by any of the runs above
  // would show, as would a folder made for the output that failed.
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"OUT.csv"});
}

// The report must never take the place of the loan it is made from, by
// whatever name the output reaches that file.
TEST_F(ScheduleCommandTest, AnOutputThatIsTheLoanFileItselfIsRefused) {
  const std::string loan = Save(Fields("10000.00", "12.00", "12", 1, "03/06/1996", "0.00"));
  const std::string kept = Get(loan);
  // The link's target is a bare name, which is looked up in the link's own directory. The hard
  // link takes full paths for both names.
  std::filesystem::create_symlink(loan, dir / "LINK.qrl");
  std::filesystem::create_hard_link(dir / loan, dir / "HARD.qrl");
  // Plain, with "./", as a full path, through a symbolic link and through a hard link. The hard
  // link is an equal second name with no path leading back to the first, so comparing names, even
  // resolved ones, would not be enough.
  for (const std::string& output :
       {loan, "./" + loan, PathOf(loan), std::string("LINK.qrl"), std::string("HARD.qrl")}) {
    SCOPED_TRACE(output);
    // --yes rules out a question as the reason for the refusal.
    ExpectRefused(Run({loan, "--yes", "-o", output}), kExitRefused,
                  "quarlo: Unable to save file " + output + " (it is the loan data file the schedule is made from)\n");
    EXPECT_EQ(Get(loan), kept);
  }
  // Read through the link, written to the file: the same file again.
  ExpectRefused(Run({"LINK.qrl", "--yes", "-o", loan}), kExitRefused,
                "quarlo: Unable to save file " + loan + " (it is the loan data file the schedule is made from)\n");
  // A copy is another file.
  Put("COPY.qrl", kept);
  // The copy has the same bytes as the loan, so the check must go by which file it is and not by
  // its content.
  EXPECT_EQ(Run({loan, "--yes", "-o", "COPY.qrl"}).status, kExitOk);
  EXPECT_NE(Get("COPY.qrl"), kept);
}

// A name typed with control characters is shown with them escaped: no
// escape sequence reaches the terminal from a message.
TEST_F(ScheduleCommandTest, ControlCharactersInTypedNamesAreShownEscaped) {
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"no\x1b[31mred.qrl"},
       "quarlo: Unable to open file no\\x1b[31mred.qrl (its name has characters the PC character set lacks)\n"},
      {{"--amount", "1", "--rate", "1", "--term", "1", "-o", "a\x07\x7f\xc2\x9b\xff.txt"},
       "quarlo: Unable to save file a\\x07\\x7f\\xc2\\x9b\\xff.txt (its name has characters the PC character set "
       "lacks)\n"},
      {{"--format", "two\nlines"},
       "quarlo schedule: --format 'two\\x0alines': text, csv, summary or disclosure\nUsage: " +
           std::string(kScheduleUsageLine) + "\nTry 'quarlo schedule --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandResult r = Run(c.args);
    EXPECT_EQ(r.err, c.err);
    EXPECT_NE(r.status, kExitOk);
  }
  // What is not a control character passes as typed.
  EXPECT_EQ(Shown("caf\xC3\xA9 \xE2\x82\xAC\\x"), "caf\xC3\xA9 \xE2\x82\xAC\\x");
}

TEST_F(ScheduleCommandTest, BadOptionsExitTwoWithTheUsage) {
  const Args loan = {"--amount", "10000", "--rate", "12", "--term", "12"};
  struct Case {
    Args args;
    std::string mistake;
  };
  const Case cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"-x"}, "invalid option -- 'x'"},
      {Joined(loan, {"--amount"}), "option '--amount' requires an argument"},
      {{"-o"}, "option requires an argument -- 'o'"},
      {{"--crlf=yes"}, "option '--crlf' doesn't allow an argument"},
      {Joined(loan, {"--format", "xml"}), "--format 'xml': text, csv, summary or disclosure"},
      {{"--amount", "10,000"}, "--amount wants a number, not '10,000'"},
      {{"--term", "twelve"}, "--term wants a number, not 'twelve'"},
      {{"--rate", ""}, "--rate wants a number, not ''"},
      {{"--payment", "1e999"}, "--payment wants a number, not '1e999'"},
      {{"--frequency", "weekly"},
       "--frequency 'weekly': monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly"},
      {{"--pair", "5"}, "--pair '5': 1 (1st & 16th), 2 (5th & 20th), 3 (10th & 25th) or 4 (15th & 30th)"},
      {{"--first-due", "02/30/1996"}, "--first-due '02/30/1996': Please use `mm/dd/yy[yy]' format!"},
      {{"--first-due", "1996-02-30"}, "--first-due '1996-02-30': Please use `mm/dd/yy[yy]' format!"},
      {{"--funded", "1/5/9"}, "--funded '1/5/9': Please use format 'MM/DD/YY[YY]'"},
      {{"--name", "TWO\nLINES"}, "--name holds a control character"},
      {Joined(loan, {"--format", "summary", "--jobs", "0"}), "--jobs '0': a number of threads from 1 to 1024"},
      {Joined(loan, {"--format", "summary", "--amount", "x"}), "--amount wants a number, not 'x'"},
      {Joined(loan, {"-o", "DIR/"}), "-o DIR/ names each file after its loan: give loan data files or --loans"},
      {{"A.qrl", "B.qrl", "--format", "summary", "-o", "DIR/"},
       "--format summary is one table: -o FILE, not a directory"},
      {Joined(loan, {"--print", "-o", "out.txt"}), "--print hands the report to the spooler: no -o as well"},
      {Joined(loan, {"--print=Accounts", "--format", "csv"}), "--print prints the report: no --format csv"},
      {{"A.qrl", "B.qrl", "--format", "summary", "--print"}, "--print prints the report: no --format summary"},
      {{"--skip-months", "jul,agu"},
       "--skip-months 'jul,agu': \"agu\" is not a month (jan, feb, mar, apr, may, "
       "jun, jul, aug, sep, oct, nov, dec)"},
      {{"--extra", "12"},
       "--extra '12': \"12\" is not PAYMENT:AMOUNT (for example 12:500.00 for 500.00 with payment 12)"},
      {{"--extra-from", "0:100"},
       "--extra-from '0:100': the payment number \"0\" is not a whole number from 1 to 32767"},
      {{"--balloon-after", "sixty"},
       "--balloon-after 'sixty': \"sixty\" is not a whole number of payments from 0 to 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistake);
    ExpectRefused(Run(c.args), kExitUsage,
                  "quarlo schedule: " + c.mistake + "\nUsage: " + kScheduleUsageLine +
                      "\nTry 'quarlo schedule --help' for more information.\n");
  }
}

// --print hands the report to the spooler exactly as the print dialog's
// port does when it prints through the spooler (the same arguments, the
// same text: UTF-8 at 12 characters an inch, no form feed after the last
// page), under the loan's name; nothing is written here.
TEST_F(ScheduleCommandTest, PrintHandsTheReportToTheSpoolerAsTheWindowDoes) {
  const FakeSpooler spooler(dir);
  const Args loan = {"--name", " Caf\xC3\xA9 Dupont ", "--amount",   "100000",     "--rate", "8.5", "--term",
                     "360",    "--first-due",          "03/01/1996", "--odd-days", "12"};
  const std::string printout = Run(Joined(loan, {"--crlf"})).out;
  ASSERT_FALSE(printout.empty());
  tk::SetPortTarget(1, "lp:Accounts");
  {
    tk::PrintJob window("LPT1", tk::JobTitle(" Caf\x82 Dupont "));
    ASSERT_FALSE(window.write(printout));
    ASSERT_FALSE(window.endDoc());
  }
  tk::SetPortTarget(1, "");
  const CommandResult printed = Run(Joined(loan, {"--print=Accounts"}));
  EXPECT_EQ(printed.status, kExitOk);
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, "");
  const auto jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].args, jobs[0].args);
  EXPECT_EQ(jobs[1].text, jobs[0].text);
  EXPECT_EQ(jobs[1].args, (std::vector<std::string>{"-o", "document-format=text/plain", "-o", "cpi=12", "-d",
                                                    "Accounts", "-t", "quarlo: Caf\xC3\xA9 Dupont"}));
  EXPECT_EQ(jobs[1].text, tk::SpoolerText(printout));
  EXPECT_EQ(std::count(printout.begin(), printout.end(), '\f'), 9);          // one a page
  EXPECT_EQ(std::count(jobs[1].text.begin(), jobs[1].text.end(), '\f'), 8);  // one between pages

  // Without a queue: the spooler's default one.
  EXPECT_EQ(Run(Joined(loan, {"--print"})).status, kExitOk);
  ASSERT_EQ(spooler.Jobs().size(), 3u);
  EXPECT_EQ(spooler.Jobs()[2].args[4], "-t");
}

TEST_F(ScheduleCommandTest, APrintTheSpoolerDoesNotTakeIsReportedInItsWords) {
  const FakeSpooler spooler(dir);
  const Args loan = {"--amount", "10000", "--rate", "12", "--term", "12", "--first-due", "03/06/1996", "--print"};
  spooler.Refuse(true);
  ExpectRefused(Run(loan), kExitRefused,
                "quarlo: The Printer is not ready!\nquarlo: lp: Error - The printer or class does not exist.\n");
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", PathOf("nowhere").c_str(), 1);
  const CommandResult none = Run(loan);
  ::setenv("PATH", path.c_str(), 1);
  ExpectRefused(none, kExitRefused,
                "quarlo: The Printer is not ready!\nquarlo: lp: command not found (no print spooler is installed)\n");
  // A loan refused is not printed.
  spooler.Refuse(false);
  ExpectRefused(Run({"--amount", "10000", "--rate", "12", "--term", "400", "--print"}), kExitRefused,
                "quarlo: Maximum term is 360 months!\n");
  EXPECT_EQ(spooler.Jobs().size(), 1u);  // the refused one alone
}

// Given bare, the command says what the loan lacks and how it is used; with
// anything given, the refusal stands alone.
TEST_F(ScheduleCommandTest, ABareCommandAddsTheUsageToItsMessage) {
  const std::string missing = "quarlo: Loan Amount MUST contain a value!\n";
  ExpectRefused(Run({}), kExitRefused,
                missing + "Usage: " + kScheduleUsageLine + "\nTry 'quarlo schedule --help' for more information.\n");
  ExpectRefused(Run({"--no-preferences"}), kExitRefused, missing);
}

// A loan with a payment plan, from its file or from the options: the
// window's printout to the byte, as every loan is.
TEST_F(ScheduleCommandTest, APlannedLoanIsTheWindowsPrintoutToTheByte) {
  struct Planned {
    const char* what;
    files::LoanFileFields fields;
    Args options;  // the plan as options
  };
  auto seasonal = Fields("75000.00", "8.75", "48", 1, "03/15/1996", "0.00");
  seasonal.SetValue("skip-months", "jul,aug");
  auto extra = Fields("10000.00", "12.00", "24", 2, "05/06/1996", "0.00");
  extra.SetValue("extra", "2:1500.00");
  extra.SetValue("extra-from", "4:250.00");
  auto balloon = testing::ExactDays(Fields("50000.00", "9.00", "360", 1, "03/06/1996", "0.00"), "02/06/1996");
  balloon.SetValue("balloon-after", "60");
  balloon.SetValue("interest-only", "12");
  const Planned loans[] = {
      {"a seasonal loan", seasonal, {"--skip-months", "JUL, August"}},
      {"extra principal once and from a payment on, quarterly", extra, {"--extra", "2:1500", "--extra-from", "4:250"}},
      {"interest only, then a balloon, on exact days", balloon, {"--interest-only", "12", "--balloon-after", "60"}},
  };
  for (const Planned& loan : loans) {
    SCOPED_TRACE(loan.what);
    const std::string printed = WindowPrinterBytes({loan.what, loan.fields, true});
    ASSERT_NE(printed.find("Payment plan: "), std::string::npos);
    const CommandResult file = Run({Save(loan.fields), "--crlf", "--yes"});
    EXPECT_EQ(file.err, "");
    EXPECT_EQ(file.out, printed);
    files::LoanFileFields plain = loan.fields;
    plain.values.clear();
    const CommandResult typed = Run(Joined(Joined(OptionsOf(plain), loan.options), {"--crlf", "--yes"}));
    EXPECT_EQ(typed.err, "");
    EXPECT_EQ(typed.out, printed);
  }
}

// The published seasonal loan: 75,000.00 at 8.75% for 48 months from
// 03/15, July and August skipped every year, 40 payments of 2,232.10. Its
// CSV keeps a row for each skipped month, the interest added to the
// balance, with no number: the numbers count the payments made.
TEST_F(ScheduleCommandTest, SkippedMonthsOnTheCommandLineGiveTheSeasonalLoansFigures) {
  const Args loan = {"--no-preferences", "--amount",   "75000",         "--rate",  "8.75", "--term", "48",
                     "--first-due",      "03/15/1996", "--skip-months", "jul,aug", "--yes"};
  const CommandResult report = Run(loan);
  ASSERT_EQ(report.err, "");
  EXPECT_NE(report.out.find("AMORTIZATION OF A $75000.00 LOAN AT 8.75% WITH 40 MONTHLY PAYMENTS\n"
                            "                      Payment plan: no payments in Jul, Aug\n"),
            std::string::npos);
  const CommandResult csv = Run(Joined(loan, {"--format", "csv"}));
  ASSERT_EQ(csv.err, "");
  std::vector<std::string> records = Split(csv.out, "\r\n");
  records.pop_back();
  ASSERT_EQ(records.size(), 1u + 48);
  int number = 0;
  for (std::size_t k = 1; k < records.size(); ++k) {
    const std::vector<std::string> cells = Split(records[k], ",");
    const int month = std::stoi(cells[1].substr(5, 2));
    SCOPED_TRACE(records[k]);
    if (month == 7 || month == 8) {
      EXPECT_EQ(cells[0], "");
      EXPECT_EQ(cells[2], "0.00");
      EXPECT_EQ(cells[4].front(), '-');  // the interest added
      continue;
    }
    EXPECT_EQ(cells[0], std::to_string(++number));
    if (number < 40) {
      EXPECT_EQ(cells[2], "2232.10");
    }
  }
  EXPECT_EQ(number, 40);
  EXPECT_EQ(records.back().substr(records.back().rfind(',')), ",0.00");
}

TEST_F(ScheduleCommandTest, HelpNamesEveryOption) {
  const CommandResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char* option : {"--format",
                             "--crlf",
                             "--output",
                             "--yes",
                             "--amount",
                             "--rate",
                             "--term",
                             "--frequency",
                             "--pair",
                             "--first-due",
                             "--payment",
                             "--odd-days",
                             "--funded",
                             "--exact-days",
                             "--thirty-day-months",
                             "--fixed-principal",
                             "--no-fixed-principal",
                             "--full-payout",
                             "--no-full-payout",
                             "--name",
                             "--loans",
                             "--jobs",
                             "--skip-months",
                             "--extra",
                             "--extra-from",
                             "--balloon-after",
                             "--interest-only",
                             "summary"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace quarlo::cli
