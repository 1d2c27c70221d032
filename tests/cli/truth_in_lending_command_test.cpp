// "quarlo schedule" and Truth in Lending: the disclosure as an output form,
// the summary's APR columns, the prepaid finance charge and the disclosed
// APR as options and table columns, and the portfolio's audit, which
// reports exactly the loans outside the tolerance and writes the others.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/command_result.h"
#include "cli/csv_reader.h"
#include "cli/schedule_command.h"
#include "tests/support/program_day.h"

namespace quarlo::cli {
namespace {

using Args = std::vector<std::string>;

struct Ran {
  int status = 0;
  std::string out;
  std::string err;
};

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// The loans of 1978 are far from today's first due date: --yes answers
// the Okay step's question about it.
Ran WithPreferences(Args args) {
  args.insert(args.begin(), "--yes");
  const int out = ::memfd_create("quarlo-out", MFD_CLOEXEC);
  const int err = ::memfd_create("quarlo-err", MFD_CLOEXEC);
  const CommandResult result = RunScheduleCommand(args, {0, out, err});
  Ran ran{result.status, result.out + ReadAll(out), result.err + ReadAll(err)};
  ::close(out);
  ::close(err);
  return ran;
}

Ran Schedule(Args args) {
  args.insert(args.begin(), "--no-preferences");
  return WithPreferences(std::move(args));
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  TextSource source(text);
  CsvReader reader(source);
  std::vector<std::vector<std::string>> records;
  CsvRecord record;
  while (reader.Next(record) == CsvStatus::Record) records.push_back(record.fields);
  return records;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Appendix J (c)(1)(i) as the entry types it: 5,000.00 with the first of 24
// monthly payments of 230.00 one month after the funding, 30-day months
// and no odd days, at the note rate that makes the payment 230.00 (the
// last payment, full payout, comes to 230.23).
const Args kJ1 = {"--amount", "5000",        "--rate",     "9.69",      "--term",
                  "24",       "--first-due", "02/10/1978", "--payment", "230"};
// Appendix J (c)(1)(ii): 6,000.00 funded 02/10/1978, 36 monthly payments of
// 200.00 from 04/01/1978. The entry charges interest from the funding, so
// the loan is one of exact days at the note rate that makes the payments
// 200.00 (11.80: the last comes to 200.38).
const Args kJ2 = {"--amount",   "6000",     "--rate",     "11.80",        "--term",    "36", "--first-due",
                  "04/01/1978", "--funded", "02/10/1978", "--exact-days", "--payment", "200"};

Args With(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

class TruthInLendingCommand : public ProgramDay {
 protected:
  TruthInLendingCommand() : ProgramDay("quarlo-til-") {}
};

TEST_F(TruthInLendingCommand, TheDisclosureFormShowsAppendixJsLoans) {
  struct Case {
    const char* title;
    Args loan;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"(c)(1)(i)",
       kJ1,
       {"Date: 01/10/1978", "            9.69% ", "         $520.23 ", "       $5,000.00 ", "       $5,520.23 ",
        "         23                  $230.00      Monthly beginning 02/10/1978\n",
        "          1                  $230.23      01/10/1980\n"}},
      {"(c)(1)(ii)",
       kJ2,
       {"Date: 02/10/1978", "           11.82% ", "       $1,200.38 ", "       $6,000.00 ", "       $7,200.38 ",
        "         35                  $200.00      Monthly beginning 04/01/1978\n",
        "          1                  $200.38      03/01/1981\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const Ran ran = Schedule(With(c.loan, {"--format", "disclosure"}));
    ASSERT_EQ(ran.status, kExitOk) << ran.err;
    EXPECT_TRUE(ran.out.starts_with("\n")) << "the printout's first line, as a report's";
    EXPECT_TRUE(Holds(ran.out, "TRUTH IN LENDING DISCLOSURE\n"));
    for (const std::string& part : c.shown) EXPECT_TRUE(Holds(ran.out, part)) << part << "\n" << ran.out;
    EXPECT_FALSE(Holds(ran.out, "\f")) << "text leaves the form feeds out";
  }
  // The printer's bytes: PC characters, CR LF, a form feed at the end.
  const Ran printed = Schedule(With(kJ1, {"--format", "disclosure", "--crlf"}));
  ASSERT_EQ(printed.status, kExitOk) << printed.err;
  EXPECT_TRUE(printed.out.starts_with("\r\n"));
  EXPECT_TRUE(printed.out.ends_with("\r\n\f\r\n"));
  EXPECT_TRUE(Holds(printed.out, "\r\n\xDA\xC4")) << "the boxes' corners in the PC character set";
}

TEST_F(TruthInLendingCommand, ManyLoansAreDisclosedEachInTurn) {
  Put("loans.csv",
      "name,amount,rate,term,first-due,payment,funded,exact-days\r\n"
      "First,5000,9.69,24,02/10/1978,230,,no\r\n"
      "Second,6000,11.80,36,04/01/1978,200,02/10/1978,yes\r\n");
  const Ran ran = Schedule({"--loans", "loans.csv", "--format", "disclosure", "--crlf"});
  ASSERT_EQ(ran.status, kExitOk) << ran.err;
  const std::size_t second = ran.out.find("\f\r\n\r\nSecond");
  ASSERT_NE(second, std::string::npos) << "the second starts a page of its own";
  EXPECT_TRUE(ran.out.starts_with("\r\nFirst "));
  EXPECT_TRUE(Holds(ran.out.substr(0, second), "9.69% "));
  EXPECT_TRUE(Holds(ran.out.substr(second), "11.82% "));
  // A file a loan in a directory, named for the form.
  const Ran files = Schedule({"--loans", "loans.csv", "--format", "disclosure", "-o", "out/"});
  ASSERT_EQ(files.status, kExitOk) << files.err;
  EXPECT_TRUE(Holds(Get("out/loans-row-3.disclosure.txt"), "11.82% "));
}

// A prepaid finance charge comes off the amount financed and adds to the
// finance charge; the payments stay, so the APR rises above the note rate,
// which it equals without one (no odd days, 30-day months).
TEST_F(TruthInLendingCommand, TheSummaryGivesTheAprColumns) {
  Put("loans.csv",
      "name,amount,rate,term,first-due,payment,prepaid-finance-charge\r\n"
      "Plain,10000,12,12,03/06/1996,0,\r\n"
      "Points,10000,12,12,03/06/1996,0,200\r\n"
      "Everything,10000,12,12,03/06/1996,0,10000\r\n");
  const Ran ran = Schedule({"--loans", "loans.csv", "--format", "summary"});
  ASSERT_EQ(ran.status, kExitOk) << ran.err;
  const auto rows = ReadCsv(ran.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Source", "Name", "Amount", "Rate", "Frequency", "Payments", "Payment",
                                               "Total Interest", "Total Paid", "Last Due Date", "APR", "APRC",
                                               "Finance Charge", "Amount Financed"}));
  const auto& plain = rows[1];
  const auto& points = rows[2];
  EXPECT_EQ(plain[10], "12.00");
  EXPECT_EQ(plain[12], plain[7]);
  EXPECT_EQ(plain[13], "10000.00");
  EXPECT_GT(std::stod(plain[11]), 12.6) << "compounded monthly a year is 12.68%";
  EXPECT_EQ(points[6], plain[6]) << "the payment";
  EXPECT_EQ(points[8], plain[8]) << "the total paid";
  EXPECT_EQ(std::stod(points[12]), std::stod(plain[12]) + 200);
  EXPECT_EQ(points[13], "9800.00");
  EXPECT_GT(std::stod(points[10]), 15.5) << "2% of a one-year loan taken at the start";
  // All of it prepaid: nothing financed, no rate; the row is written all the same.
  EXPECT_EQ(rows[3][10], "");
  EXPECT_EQ(rows[3][11], "");
  EXPECT_EQ(rows[3][13], "0.00");
}

// The portfolio's audit: every loan whose disclosed APR is outside the
// tolerance is reported in its place and not written; the others are, and
// the run ends with status 3. A fixed-principal loan's payments change, so
// it is irregular: 1/4 point.
TEST_F(TruthInLendingCommand, TheAuditReportsExactlyTheLoansOutsideTheTolerance) {
  Put("loans.csv",
      "name,amount,rate,term,first-due,payment,disclosed-apr,fixed-principal\r\n"
      "Within,5000,9.69,24,02/10/1978,230,9.60,no\r\n"
      "Outside,5000,9.69,24,02/10/1978,230,9.50,no\r\n"
      "Unchecked,5000,9.69,24,02/10/1978,230,,no\r\n"
      "Irregular within,1200,10,12,03/06/1996,100,9.80,yes\r\n"
      "Regular bound passed,1200,10,12,03/06/1996,100,10.2,yes\r\n"
      "Irregular outside,1200,10,12,03/06/1996,100,10.26,yes\r\n"
      "Percent,5000,9.69,24,02/10/1978,230,9.6%,no\r\n"
      "No rate,5000,9.69,24,02/10/1978,230,nine,no\r\n");
  const Ran ran = Schedule({"--loans", "loans.csv", "--format", "summary"});
  EXPECT_EQ(ran.status, kExitOutsideTolerance);
  EXPECT_EQ(ran.err,
            "quarlo: loans.csv row 3: disclosed APR 9.50 is outside the tolerance of 1/8 point (APR 9.69)\n"
            "quarlo: loans.csv row 7: disclosed APR 10.26 is outside the tolerance of 1/4 point (APR 10.00)\n"
            "quarlo: loans.csv row 9: disclosed-apr wants a number, not 'nine'\n");
  std::vector<std::string> written;
  for (const auto& row : ReadCsv(ran.out)) written.push_back(row[1]);
  EXPECT_EQ(written, (std::vector<std::string>{"Name", "Within", "Unchecked", "Irregular within",
                                               "Regular bound passed", "Percent"}));

  // Any form is audited; a loan alone outside the tolerance writes nothing.
  const Ran alone = Schedule(With(kJ1, {"--disclosed-apr", "9.5"}));
  EXPECT_EQ(alone.status, kExitOutsideTolerance);
  EXPECT_EQ(alone.out, "");
  EXPECT_EQ(alone.err, "quarlo: disclosed APR 9.50 is outside the tolerance of 1/8 point (APR 9.69)\n");
  EXPECT_EQ(Schedule(With(kJ1, {"--disclosed-apr", "9.75", "--format", "csv"})).status, kExitOk);
}

// The preference puts the disclosure at the head of the report: the
// disclosure as its form writes it, an empty line, then the schedule; the
// first printed page counts it, none runs past 56 lines. Without the
// preference, or with --no-preferences, the report is as it always was.
TEST_F(TruthInLendingCommand, ThePreferencePutsTheDisclosureAtTheHeadOfTheReport) {
  const Ran plain = Schedule(kJ2);
  const Ran disclosure = Schedule(With(kJ2, {"--format", "disclosure"}));
  ASSERT_EQ(plain.status, kExitOk) << plain.err;
  Put("QRLPREFS.INI", "\r\n0.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n[values 1]\r\ndisclosure-at-head=yes\r\n");
  const Ran headed = WithPreferences(kJ2);
  ASSERT_EQ(headed.status, kExitOk) << headed.err;
  ASSERT_TRUE(headed.out.starts_with(disclosure.out));
  EXPECT_TRUE(headed.out.substr(disclosure.out.size()).starts_with("\n   >>> This schedule assumes"));
  EXPECT_TRUE(headed.out.ends_with(plain.out.substr(plain.out.find("  TOTALS"))));
  EXPECT_EQ(Schedule(kJ2).out, plain.out);

  const Ran printed = WithPreferences(With(kJ2, {"--crlf"}));
  std::size_t pages = 0;
  // The printout ends with its form feed's line.
  for (std::size_t from = 0; from + 2 < printed.out.size(); ++pages) {
    std::size_t feed = printed.out.find('\f', from);
    if (feed == std::string::npos) feed = printed.out.size();
    std::size_t lines = 0;
    for (std::size_t at = from; (at = printed.out.find("\r\n", at)) < feed; at += 2) ++lines;
    EXPECT_LE(lines, 56u) << "page " << pages + 1;
    from = feed + 1;
  }
  EXPECT_EQ(pages, 2u) << "the schedule's 36 payments go over to a second page";

  // A disclosed APR is audited as ever.
  const Ran outside = WithPreferences(With(kJ2, {"--disclosed-apr", "12.5"}));
  EXPECT_EQ(outside.status, kExitOutsideTolerance);
  EXPECT_EQ(outside.out, "");
}

TEST_F(TruthInLendingCommand, ATruthInLendingFieldNoDisclosureCanTakeIsRefused) {
  struct Case {
    Args options;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--prepaid-finance-charge", "-5", "--format", "disclosure"},
       kExitRefused,
       "quarlo: The prepaid finance charge must be an amount of 0.00 or more!\n"},
      {{"--prepaid-finance-charge", "lots"}, kExitUsage, "quarlo schedule: --prepaid-finance-charge wants a number"},
      // A charge as large as the loan leaves no APR to hold a disclosed one to.
      {{"--prepaid-finance-charge", "5000", "--disclosed-apr", "9.69"},
       kExitOutsideTolerance,
       "quarlo: disclosed APR 9.69 cannot be checked: there is no APR (the amount financed must be more than "
       "0.00)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.front() + " " + c.options[1]);
    const Ran ran = Schedule(With(kJ1, c.options));
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(ran.err.starts_with(c.err)) << ran.err;
  }
}

}  // namespace
}  // namespace quarlo::cli
