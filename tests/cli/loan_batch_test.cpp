// "quarlo schedule" with many loans: loan data files and tables of loans,
// each loan's part of the output equal to the single loan's own command,
// refusals reported in their place, the summary against the reports'
// totals, a file a loan in a directory, and the order kept on many threads.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli/csv_reader.h"
#include "cli/form_writers.h"
#include "cli/output_forms.h"
#include "cli/schedule_command.h"
#include "cli/schedule_csv.h"
#include "loan/calendar.h"
#include "tests/cli/cli_loans.h"
#include "tests/support/fake_spooler.h"
#include "tests/support/program_day.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/spooler_text.h"

namespace quarlo::cli {
namespace {

using quarlo::testing::CliLoan;
using quarlo::testing::CliLoans;
using quarlo::testing::Fields;
using Args = std::vector<std::string>;
using Records = std::vector<std::vector<std::string>>;

// The first list is taken by value, so the caller's list stays as it was and can be joined again
// for the next run.
Args Joined(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A file in memory for a stream of the command.
class MemoryFile {
 public:
  // Writing leaves the file's position at its end, so it is moved back to the start; otherwise a
  // command reading this descriptor as its input would find nothing.
  explicit MemoryFile(std::string_view bytes = {}) : fd_(::memfd_create("quarlo-test", MFD_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::lseek(fd_, 0, SEEK_SET);
  }
  ~MemoryFile() { ::close(fd_); }
  int fd() const { return fd_; }
  // Reads by explicit offset, so the result starts at byte 0 wherever the command's writes left
  // the file's position, and that position is not moved.
  std::string Read() const {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      if (n <= 0) return bytes;
      bytes.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
  }

 private:
  int fd_;
};

struct Ran {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the command within this process on three fresh memory files. Its output can come back in
// the result or go to the descriptors, so both are joined, the result's text first, and a test
// need not know which way was taken.
Ran Schedule(const Args& args, std::string_view input = {}) {
  const MemoryFile in(input), out, err;
  const CommandResult result = RunScheduleCommand(args, {in.fd(), out.fd(), err.fd()});
  return {result.status, result.out + out.Read(), result.err + err.Read()};
}

// The header is returned as the first record like any other, so callers that compare only payments
// remove it themselves. A damaged record fails the test that called.
Records ReadCsv(const std::string& text) {
  TextSource source(text);
  CsvReader reader(source);
  Records records;
  CsvRecord record;
  for (CsvStatus status; (status = reader.Next(record)) != CsvStatus::End;) {
    EXPECT_EQ(status, CsvStatus::Record) << reader.problem();
    records.push_back(record.fields);
  }
  return records;
}

// Indexed by a loan's frequency number, which runs from 1 to 6; the empty word fills the unused
// place 0.
const char* const kFrequencyWords[] = {"",       "monthly",   "quarterly",   "semi-annual",
                                       "annual", "bi-weekly", "semi-monthly"};

constexpr const char* kTableHeader =
    "name,amount,rate,term,frequency,pair,first-due,payment,odd-days,funded,exact-days,fixed-principal,full-payout";

// A loan as a row under kTableHeader.
std::string TableRow(const files::LoanFileFields& f) {
  std::string row;
  AppendCsvField(row, f.name);
  // The order of these cells must be that of kTableHeader. The name is written before the loop
  // because it takes no comma in front. The words are wrapped in std::string because a braced list
  // in a range loop needs one element type.
  for (const std::string& cell :
       {f.amount, f.rate, f.term, std::string(kFrequencyWords[f.frequency]), std::to_string(f.pairIndex),
        f.firstDueDate, f.payment, f.oddDays, f.fundedDate, std::string(f.interestMethod == 1 ? "yes" : "no"),
        std::string(f.fixedPrincipal == 1 ? "yes" : "no"), std::string(f.fullPayout == 1 ? "yes" : "no")}) {
    row += ',';
    AppendCsvField(row, cell);
  }
  return row + "\r\n";
}

// The CSV records of a batch, loan by loan: the source of each, in the
// order they come, and its records without the source and the name.
struct LoanRows {
  std::vector<std::string> sources;
  std::map<std::string, Records> rows;
  std::map<std::string, std::string> names;
};

// Takes the batch's CSV apart so each loan can be compared with its own single run. The source and
// the name are the first two of the eight columns; the six after them are what the single run
// writes.
LoanRows SplitBySource(const std::string& batchCsv) {
  Records records = ReadCsv(batchCsv);
  LoanRows split;
  EXPECT_FALSE(records.empty());
  if (records.empty()) return split;
  EXPECT_EQ(records.front().size(), 8u);
  for (std::size_t k = 1; k < records.size(); ++k) {
    std::vector<std::string>& r = records[k];
    // A source is added whenever it differs from the row before. If the rows of two loans were
    // mixed, a source would appear twice in the list, so comparing the list with the expected one
    // also shows that each loan's rows stay together.
    if (split.sources.empty() || split.sources.back() != r[0]) split.sources.push_back(r[0]);
    split.names[r[0]] = r[1];
    split.rows[r[0]].push_back(std::vector<std::string>(r.begin() + 2, r.end()));
  }
  return split;
}

class LoanBatchTest : public ProgramDay {
 protected:
  LoanBatchTest() : ProgramDay("quarlo-batch-") {}

  // Returns the bare name, not the path, because the commands are given bare names and repeat them
  // in messages and in the source column.
  std::string Save(const files::LoanFileFields& fields, const std::string& name) {
    EXPECT_EQ(files::WriteLoanFields(PathOf(name), fields), 0);
    return name;
  }

  // The table of loans, every loan saved as a loan data file as well, a
  // refused loan and a damaged file among them. The expected outputs are
  // the single loan's command on each file.
  struct Portfolio {
    Args files;                     // the loan data files, in order
    std::string table;              // the same loans as a table
    std::vector<std::string> rows;  // their sources in the table
  };
  Portfolio MakePortfolio() {
    Portfolio p;
    p.table = std::string(kTableHeader) + "\r\n";
    // The header is row 1, so the first loan is row 2. With the 15 loans of CliLoans the good rows
    // are 2 to 16, and the two refused rows added below are 17 and 18.
    int line = 2;
    for (const CliLoan& loan : CliLoans()) {
      // The number comes from the list's size, so the refused files may only be inserted after
      // this loop; L1 to L15 then match the loans' order.
      p.files.push_back(Save(loan.fields, "L" + std::to_string(p.files.size() + 1) + ".qrl"));
      p.table += TableRow(loan.fields);
      p.rows.push_back("loans.csv row " + std::to_string(line++));
    }
    // Refused: a term over 360, as a file and as a row; a file of twelve
    // lines; a row whose amount is no number.
    const auto tooLong = Fields("10000.00", "12.00", "400", 1, "03/06/1996", "0.00");
    // The refused files go between good ones, giving L1, L2, L3, LONG, L4, L5, SHORT, L6 and so
    // on, so the run has to carry on after a refusal. Inserting LONG first also fixes the order of
    // the messages in kRefusedLines.
    p.files.insert(p.files.begin() + 3, Save(tooLong, "LONG.qrl"));
    const std::string good = Get(p.files[0]);
    // The last CR LF begins at size - 2, so a search backwards from size - 3 finds the line end
    // before it. Keeping the text up to and including that one drops exactly the last line.
    Put("SHORT.qrl", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2));
    p.files.insert(p.files.begin() + 6, "SHORT.qrl");
    p.table += TableRow(tooLong) + "\"Bad\",\"10,000\",12,12,monthly,1,03/06/1996,0,0,02/06/1996,no,no,yes\r\n";
    Put("loans.csv", p.table);
    return p;
  }

  // The reference for a loan's part of a batch. It passes --yes as the batch runs do, because one
  // loan of the portfolio asks a question. Only the output is returned, so a refused loan would
  // show up as missing text in the comparison.
  static std::string Single(const std::string& file, const Args& more) {
    return Schedule(Joined({file, "--yes"}, more)).out;
  }
};

constexpr const char* kRefusedLines =
    "quarlo: LONG.qrl: Maximum term is 360 months!\n"
    "quarlo: SHORT.qrl: Unexpected error reading file.\n"
    "quarlo: SHORT.qrl: Check your data - it may be incomplete. (fewer than thirteen lines)\n";

TEST_F(LoanBatchTest, EachLoanOfFilesAndATableIsTheSingleLoansOutput) {
  const Portfolio p = MakePortfolio();
  const std::size_t loans = CliLoans().size();
  const std::string refusedRows = "quarlo: loans.csv row " + std::to_string(loans + 2) +
                                  ": Maximum term is 360 months!\n"
                                  "quarlo: loans.csv row " +
                                  std::to_string(loans + 3) + ": amount wants a number, not '10,000'\n";
  for (const Args& form : {Args{"--format", "csv"}, Args{}, Args{"--crlf"}}) {
    SCOPED_TRACE(form.empty() ? "text" : form.back());
    // Four jobs run here, yet the errors and the output are compared as whole texts, so both must
    // come in the order of the input: the files first, then the table's rows.
    const Ran ran = Schedule(Joined(Joined(p.files, {"--loans", "loans.csv", "--yes", "--jobs", "4"}), form));
    EXPECT_EQ(ran.status, kExitSomeRefused);
    EXPECT_EQ(ran.err, kRefusedLines + refusedRows);

    if (form.empty() || form.back() != "csv") {
      // The reports one after another, files first, then the rows.
      std::string expected;
      for (const std::string& file : p.files)
        if (file != "LONG.qrl" && file != "SHORT.qrl") expected += Single(file, form);
      // The same pass again stands for the table, whose rows hold the same loans in the same order
      // as the accepted files.
      for (const std::string& file : p.files)
        if (file != "LONG.qrl" && file != "SHORT.qrl") expected += Single(file, form);
      EXPECT_EQ(ran.out, expected);
      // The printer's form: each report ends with its page's form feed, so
      // the next one starts a page of its own.
      if (!form.empty()) {
        EXPECT_NE(ran.out.find("*****\r\n\f\r\n\r\n   >>> This schedule"), std::string::npos);
      }
      continue;
    }

    const LoanRows split = SplitBySource(ran.out);
    Args expectedSources;
    for (const std::string& file : p.files)
      if (file != "LONG.qrl" && file != "SHORT.qrl") expectedSources.push_back(file);
    expectedSources.insert(expectedSources.end(), p.rows.begin(), p.rows.end());
    EXPECT_EQ(split.sources, expectedSources);
    // Counts accepted loans only. p.rows has no entry for a refused loan, so k must stay put when
    // LONG.qrl or SHORT.qrl is skipped, or file and row would no longer be the same loan.
    std::size_t k = 0;
    for (const std::string& file : p.files) {
      if (file == "LONG.qrl" || file == "SHORT.qrl") continue;
      Records single = ReadCsv(Single(file, form));
      ASSERT_EQ(single.front(), ReadCsv(std::string(kCsvHeader) + "\r\n").front());
      // A single run has its own header, while the batch has one for all loans, which
      // SplitBySource has already left out.
      single.erase(single.begin());
      EXPECT_EQ(split.rows.at(file), single) << file;
      EXPECT_EQ(split.rows.at(p.rows[k]), single) << p.rows[k];
      EXPECT_EQ(split.names.at(file), "QUARLO LENDING COMPANY");
      ++k;
    }
  }
}

// --print with many loans: a job a loan, in the order of the loans, each
// the single loan's own printout as the spooler takes it and titled with
// its name; a refused loan is reported in its place and printed not at
// all. The first job the spooler turns away ends the run there.
TEST_F(LoanBatchTest, PrintGivesTheSpoolerAJobALoanInOrder) {
  const FakeSpooler spooler(dir);
  const Portfolio p = MakePortfolio();
  auto named = Fields("1200.00", "9.00", "12", 1, "03/06/1996", "0.00");
  named.name = "Caf\x82 Dupont";
  const Args files = Joined(p.files, {Save(named, "NAMED.qrl")});
  const Ran ran = Schedule(Joined(files, {"--yes", "--jobs", "4", "--print=Accounts"}));
  EXPECT_EQ(ran.status, kExitSomeRefused);
  EXPECT_EQ(ran.err, kRefusedLines);
  EXPECT_EQ(ran.out, "");
  std::vector<std::string> expected;
  for (const std::string& file : files)
    if (file != "LONG.qrl" && file != "SHORT.qrl") expected.push_back(tk::SpoolerText(Single(file, {"--crlf"})));
  const auto jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), expected.size());
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(jobs[k].text, expected[k]);
    const std::string title = k + 1 < jobs.size() ? "quarlo: QUARLO LENDING COMPANY" : "quarlo: Caf\xC3\xA9 Dupont";
    EXPECT_EQ(jobs[k].args, (Args{"-o", "document-format=text/plain", "-o", "cpi=12", "-d", "Accounts", "-t", title}));
  }

  spooler.Refuse(true);
  const Ran refused = Schedule({"NAMED.qrl", p.files[0], "--print"});
  EXPECT_EQ(refused.status, kExitRefused);
  EXPECT_EQ(refused.err,
            "quarlo: NAMED.qrl: The Printer is not ready!\n"
            "quarlo: NAMED.qrl: lp: Error - The printer or class does not exist.\n");
  EXPECT_EQ(spooler.Jobs().size(), jobs.size() + 1);  // the second loan was not handed over
}

TEST_F(LoanBatchTest, TheSummaryHoldsTheReportsTotals) {
  const Portfolio p = MakePortfolio();
  const Ran ran = Schedule(Joined(p.files, {"--format", "summary", "--yes"}));
  EXPECT_EQ(ran.status, kExitSomeRefused);
  EXPECT_EQ(ran.err, kRefusedLines);
  const Records summary = ReadCsv(ran.out);
  ASSERT_EQ(summary.front(), ReadCsv(std::string(kSummaryHeader) + "\r\n").front());

  std::size_t k = 1;
  for (const CliLoan& loan : CliLoans()) {
    SCOPED_TRACE(loan.what);
    ASSERT_LT(k, summary.size());
    const std::vector<std::string>& row = summary[k];
    const std::string file = "L" + std::to_string(k) + ".qrl";
    ++k;
    ASSERT_EQ(row.size(), 14u);
    EXPECT_EQ(row[0], file);
    EXPECT_EQ(row[1], "QUARLO LENDING COMPANY");
    EXPECT_EQ(row[2], loan.fields.amount);
    EXPECT_EQ(row[4], kFrequencyWords[loan.fields.frequency]);

    // The report's payment rows and its totals line.
    const std::string report = Single(file, {});
    int payments = 0;
    std::string lastRow;
    std::string totals;
    std::size_t start = 0;
    while (start < report.size()) {
      const std::size_t end = report.find('\n', start);
      const std::string line = report.substr(start, end - start);
      if (line.size() > 8 && line[2] == '/' && line[5] == '/') {
        ++payments;
        lastRow = line;
      }
      if (line.starts_with("  TOTALS")) totals = line;
      start = end + 1;
    }
    std::vector<std::string> total;  // paid, interest, principal, without grouping
    for (std::size_t at = 8; at < totals.size();) {
      const std::size_t from = totals.find_first_not_of(' ', at);
      if (from == std::string::npos) break;
      std::size_t to = totals.find(' ', from);
      if (to == std::string::npos) to = totals.size();
      std::string figure = totals.substr(from, to - from);
      std::erase(figure, ',');
      total.push_back(figure);
      at = to;
    }
    ASSERT_EQ(total.size(), 3u) << totals;
    EXPECT_EQ(row[5], std::to_string(payments));
    EXPECT_EQ(row[7], total[1]) << "total interest";
    EXPECT_EQ(row[8], total[0]) << "total paid";
    // 2001-01-30 against 01/30/01.
    EXPECT_EQ(row[9].substr(5, 2) + "/" + row[9].substr(8, 2) + "/" + row[9].substr(2, 2), lastRow.substr(0, 8));
    // No prepaid finance charge: the finance charge is the interest, the
    // amount financed the loan; the APR and the APRC are given.
    EXPECT_EQ(row[12], total[1]) << "finance charge";
    EXPECT_EQ(row[13], row[2]) << "amount financed";
    EXPECT_FALSE(row[10].empty() || row[11].empty());
  }
  EXPECT_EQ(k, summary.size());

  // The rate in percent, also for a rate typed as a fraction; the payment
  // as the entry derived it.
  EXPECT_EQ(summary[1][3], "12.00");
  EXPECT_EQ(summary[1][6], "888.49");
  const auto fraction =
      Schedule({Save(Fields("5000.00", "0.12", "12", 1, "03/06/1996", "0.00"), "F.qrl"), "--format", "summary"});
  EXPECT_EQ(fraction.status, 0) << fraction.err;
  EXPECT_EQ(ReadCsv(fraction.out)[1][3], "12.00");
}

// A table's columns take a loan's payment plan as the options do: each
// row's CSV is its single loan's, the summary counts the payments made
// (a skipped month is none), and a cell that is no plan is that row's
// refusal alone.
TEST_F(LoanBatchTest, ATablesPlanColumnsAreEachLoansPlan) {
  const Args common = {"--no-preferences", "--yes"};
  struct Row {
    const char* cells;  // under the header below
    Args options;       // the same loan alone
    const char* payments;
    const char* payment;
  };
  const Row rows[] = {
      {"SEASONAL,75000,8.75,48,03/15/1996,\"jul,aug\",,,,",
       {"--amount", "75000", "--rate", "8.75", "--term", "48", "--first-due", "03/15/1996", "--skip-months", "jul,aug"},
       "40",
       "2232.10"},
      {"EXTRA,10000,12,24,03/06/1996,,6:1000,20:50,,",
       {"--amount", "10000", "--rate", "12", "--term", "24", "--first-due", "03/06/1996", "--extra", "6:1000",
        "--extra-from", "20:50"},
       "22",
       "470.73"},
      {"BALLOON,50000,9,360,03/06/1996,,,,60,12",
       {"--amount", "50000", "--rate", "9", "--term", "360", "--first-due", "03/06/1996", "--balloon-after", "60",
        "--interest-only", "12"},
       "60",
       "405.08"},  // 50,000 x 0.0075 / (1 - 1.0075^-348): over the payments after the interest-only ones
  };
  std::string table = "name,amount,rate,term,first-due,skip-months,extra,extra-from,balloon-after,interest-only\r\n";
  for (const Row& row : rows) table += std::string(row.cells) + "\r\n";
  table += "BAD,10000,12,12,03/06/1996,jly,,,,\r\n";
  Put("plans.csv", table);

  const Ran csv = Schedule(Joined({"--loans", "plans.csv", "--format", "csv"}, common));
  EXPECT_EQ(csv.status, kExitSomeRefused);
  EXPECT_EQ(csv.err,
            "quarlo: plans.csv row 5: skip-months 'jly': \"jly\" is not a month (jan, feb, mar, apr, may, jun, jul, "
            "aug, sep, oct, nov, dec)\n");
  const LoanRows split = SplitBySource(csv.out);
  ASSERT_EQ(split.sources.size(), 3u);
  const Ran summary = Schedule(Joined({"--loans", "plans.csv", "--format", "summary"}, common));
  const Records totals = ReadCsv(summary.out);
  ASSERT_EQ(totals.size(), 4u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(rows[k].cells);
    Records single = ReadCsv(Schedule(Joined(Joined(rows[k].options, common), {"--format", "csv"})).out);
    single.erase(single.begin());
    EXPECT_EQ(split.rows.at(split.sources[k]), single);
    EXPECT_EQ(totals[k + 1][5], rows[k].payments);
    EXPECT_EQ(totals[k + 1][6], rows[k].payment);
  }
}

TEST_F(LoanBatchTest, ADirectoryGetsOneFileALoanAsTheSingleLoanWritesIt) {
  const Portfolio p = MakePortfolio();
  std::filesystem::create_directory(dir / "out");
  Put("out/KEEP.txt", "not ours");
  // The old file is made longer than the new schedule, so writing over it in place without cutting
  // it would leave a tail of x and fail the comparison.
  Put("out/L1.csv", "an older schedule, longer than the new one will be" + std::string(40000, 'x'));
  const Ran ran = Schedule(Joined(p.files, {"--loans", "loans.csv", "--format", "csv", "-o", "out/", "--yes"}));
  EXPECT_EQ(ran.status, kExitSomeRefused);
  EXPECT_EQ(ran.out, "");
  const std::size_t loans = CliLoans().size();
  EXPECT_NE(ran.err.find(kRefusedLines), std::string::npos) << ran.err;

  std::vector<std::string> expected = {"KEEP.txt"};
  for (std::size_t k = 1; k <= loans; ++k) {
    const std::string file = "L" + std::to_string(k) + ".qrl";
    const std::string single = Single(file, {"--format", "csv"});
    EXPECT_EQ(Get("out/L" + std::to_string(k) + ".csv"), single) << file;
    // Loan k stands on table row k + 1, below the header, so L1.qrl and loans-row-2.csv hold the
    // same schedule.
    EXPECT_EQ(Get("out/loans-row-" + std::to_string(k + 1) + ".csv"), single) << file;
    expected.push_back("L" + std::to_string(k) + ".csv");
    expected.push_back("loans-row-" + std::to_string(k + 1) + ".csv");
  }
  // Directory entries come in no set order, so both lists are sorted before they are compared.
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> held;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    held.push_back(entry.path().filename().string());
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, expected) << "no refused loan's file, no temporary file";
  EXPECT_EQ(Get("out/KEEP.txt"), "not ours");

  // The reports as .txt; a second loan of the same name is refused, and a
  // directory named without its slash, if it is one, is one.
  std::filesystem::create_directory(dir / "other");
  // Holds the second loan under the first one's name. If it replaced reports/L1.txt, the contents
  // would no longer equal the first loan's report.
  Put("other/L1.qrl", Get("L2.qrl"));
  std::filesystem::create_directory(dir / "reports");
  const Ran reports = Schedule({"L1.qrl", "other/L1.qrl", "-o", "reports", "--crlf"});
  EXPECT_EQ(reports.status, kExitSomeRefused);
  EXPECT_EQ(reports.err, "quarlo: other/L1.qrl: reports/L1.txt is the file of an earlier loan already\n");
  EXPECT_EQ(Get("reports/L1.txt"), Single("L1.qrl", {"--crlf"}));

  // A directory that cannot be made writes nothing.
  const Ran missing = Schedule({"L1.qrl", "L2.qrl", "-o", "no/such/dir/"});
  // An output place that cannot be used stops the whole run with status 1 and one message, not one
  // for each loan; kExitSomeRefused is for runs that go on without some loans.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "quarlo: Unable to save file no/such/dir/ (No such file or directory)\n");
}

// Every form of the table, whatever it writes: many loans start with its
// header, a loan refused leaves only its message, and a form of a loan at
// a time writes into a directory each loan's own output, as the loan alone
// gives it, under the form's extension.
TEST_F(LoanBatchTest, EveryFormWritesOneLoanAndManyAlike) {
  const std::string good = Save(CliLoans().front().fields, "GOOD.qrl");
  const std::string refused = Save(Fields("10000.00", "12.00", "400", 1, "03/06/1996", "0.00"), "LONG.qrl");
  for (const OutputForm& form : kOutputForms) {
    SCOPED_TRACE(form.name);
    const Args format = {"--format", std::string(form.name), "--yes"};
    const Ran many = Schedule(Joined({good, refused, good}, format));
    EXPECT_EQ(many.status, kExitSomeRefused);
    EXPECT_EQ(many.err, "quarlo: LONG.qrl: Maximum term is 360 months!\n");
    ASSERT_TRUE(many.out.starts_with(RunHeader(form)));
    const std::string part = many.out.substr(RunHeader(form).size());
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(part.substr(0, part.size() / 2), part.substr(part.size() / 2)) << "the same loan twice";
    if (form.manyLoans) continue;

    const Ran alone = Schedule(Joined({good}, format));
    EXPECT_EQ(alone.status, kExitOk) << alone.err;
    const std::string folder = "form-" + std::string(form.name) + "/";
    EXPECT_EQ(Schedule(Joined({good, refused}, Joined(format, {"-o", folder}))).status, kExitSomeRefused);
    EXPECT_EQ(Get(folder + "GOOD" + std::string(form.extension)), alone.out);
  }
}

TEST_F(LoanBatchTest, OneOutputFileIsReplacedWholeOnceTheRunIsDone) {
  const Portfolio p = MakePortfolio();
  Put("ALL.csv", "the earlier contents");
  const Ran ran = Schedule(Joined(p.files, {"-o", "ALL.csv", "--format", "csv", "--yes"}));
  EXPECT_EQ(ran.status, kExitSomeRefused);
  EXPECT_EQ(ran.out, "");
  // The same batch sent to the standard output is the reference, so the file must hold the header
  // and the good loans even though some were refused.
  EXPECT_EQ(Get("ALL.csv"), Schedule(Joined(p.files, {"--format", "csv", "--yes"})).out);
  // Never over one of the run's own files.
  const std::string table = Get("loans.csv");
  // The table is spelled ./loans.csv as input and loans.csv as output, so comparing the names as
  // text would not be enough to see that they are one file.
  const Ran over = Schedule({"L1.qrl", "--loans", "./loans.csv", "-o", "loans.csv", "--format", "csv"});
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err, "quarlo: Unable to save file loans.csv (it holds loans of this run: ./loans.csv)\n");
  EXPECT_EQ(Get("loans.csv"), table);
  const Ran unwritable = Schedule({"L1.qrl", "L2.qrl", "-o", "no/such/dir/ALL.csv"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, "quarlo: Unable to save file no/such/dir/ALL.csv (No such file or directory)\n");
}

// A run that could write none of its loans leaves the file as it was (or
// not there), rather than a bare header in its place; a table that holds
// no loans at all writes what it holds: the header.
TEST_F(LoanBatchTest, ARunThatWritesNoLoanLeavesTheOutputFileAsItWas) {
  Put("ALL.csv", "the earlier contents");
  Put("refused.csv", "amount,rate,term\r\n1000,12,400\r\n");
  struct Case {
    const char* what;
    Args loans;
    std::string err;
  } cases[] = {
      {"a table that is not there",
       {"--loans", "missing.csv"},
       "quarlo: missing.csv: the table of loans cannot be opened (No such file or directory)\n"},
      {"every loan refused",
       {"--loans", "refused.csv", "NONE.qrl"},
       "quarlo: NONE.qrl: Unable to open file NONE.qrl (No such file or directory)\n"
       "quarlo: refused.csv row 2: Maximum term is 360 months!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* form : {"csv", "summary", "text"}) {
      SCOPED_TRACE(form);
      const Args formArgs = std::string(form) == "text" ? Args{} : Args{"--format", form};
      const Ran kept = Schedule(Joined(Joined(c.loans, formArgs), {"-o", "ALL.csv"}));
      EXPECT_EQ(kept.status, kExitSomeRefused);
      EXPECT_EQ(kept.err, c.err + "quarlo: no loan could be written: ALL.csv is left as it was\n");
      EXPECT_EQ(Get("ALL.csv"), "the earlier contents");
      const Ran none = Schedule(Joined(Joined(c.loans, formArgs), {"-o", "NEW.csv"}));
      EXPECT_EQ(none.status, kExitSomeRefused);
      EXPECT_FALSE(std::filesystem::exists(dir / "NEW.csv"));
    }
  }
  EXPECT_EQ(NamesHeld(), (std::vector<std::string>{"ALL.csv", "refused.csv"})) << "no temporary file left";
  Put("empty.csv", "amount,rate,term\r\n");
  const Ran empty = Schedule({"--loans", "empty.csv", "--format", "csv", "-o", "ALL.csv"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(Get("ALL.csv"), std::string(kBatchCsvHeader) + "\r\n");
}

TEST_F(LoanBatchTest, ATableComesFromStandardInputAndItsHeaderIsChecked) {
  const std::string table = "Amount , --RATE,term,fixed-principal,name\r\n1200,10,12,yes,\r\n1000,12,3,,Short\r\n";
  const Ran ran = Schedule({"--loans", "-", "--format", "summary", "--frequency", "quarterly"}, table);
  EXPECT_EQ(ran.status, 0) << ran.err;
  // Empty cells and missing columns start from the preferences' entry; the
  // command line's options change every loan. Without odd days the APR is
  // the note rate; the APRC counts the days of 1996, a leap year, over 366:
  // (1.03)^(366/90) - 1 for the one payment of 1030.00 after 90 days.
  EXPECT_EQ(ran.out,
            std::string(kSummaryHeader) +
                "\r\n"
                "row 2,,1200.00,10.00,quarterly,4,300.00,75.00,1275.00,1997-02-06,10.00,10.42,75.00,1200.00\r\n"
                "row 3,Short,1000.00,12.00,quarterly,1,1030.00,30.00,1030.00,1996-05-06,12.00,12.77,30.00,1000.00\r\n");

  struct Case {
    std::string table;
    std::string err;
  };
  const Case cases[] = {
      {"", "quarlo: standard input: no header row: the table is empty\n"},
      {"amount,colour\r\n",
       "quarlo: standard input: the header row: no loan option is named 'colour' (the columns are "
       "named as the options: name, amount, rate, term, frequency, pair, first-due, payment, "
       "fixed-principal, no-fixed-principal, full-payout, no-full-payout, odd-days, funded, "
       "exact-days, thirty-day-months, skip-months, extra, extra-from, balloon-after, interest-only, "
       "prepaid-finance-charge, disclosed-apr)\n"},
      {"amount,AMOUNT\r\n", "quarlo: standard input: the header row: the column 'amount' is named twice\n"},
      {"exact-days,thirty-day-months\r\n",
       "quarlo: standard input: the header row: the columns 'exact-days' and 'thirty-day-months' set the same thing\n"},
      {"am\"ount\r\n", "quarlo: standard input: the header row: a quote inside a field that does not start with one\n"},
      {"amount,rate,term\r\n1000,12\r\n1000,12,12,4\r\n\"1000,12,12\r\n",
       "quarlo: row 2: 2 cells where the header names 3\n"
       "quarlo: row 3: 4 cells where the header names 3\n"
       "quarlo: row 4: a quoted field is not closed\n"},
      {"amount,rate,term,fixed-principal\r\n1000,12,12,maybe\r\n",
       "quarlo: row 2: fixed-principal 'maybe': yes or no\n"},
      {"amount,rate,term,first-due\r\n1000,12,12,02/30/1996\r\n",
       "quarlo: row 2: first-due '02/30/1996': Please use `mm/dd/yy[yy]' format!\n"},
      {"amount,rate,term,name\r\n1000,12,12,\"TWO\nLINES\"\r\n", "quarlo: row 2: name holds a control character\n"},
      // A cell or a header is quoted as typed text is shown: no control
      // sequence of a table reaches the terminal.
      {"amount,co\x1b]0;title\x07lour\r\n",
       "quarlo: standard input: the header row: no loan option is named 'co\\x1b]0;title\\x07lour' (the columns "
       "are named as the options: name, amount, rate, term, frequency, pair, first-due, payment, "
       "fixed-principal, no-fixed-principal, full-payout, no-full-payout, odd-days, funded, "
       "exact-days, thirty-day-months, skip-months, extra, extra-from, balloon-after, interest-only, "
       "prepaid-finance-charge, disclosed-apr)\n"},
      {"amount,rate,term,first-due,fixed-principal\r\n10\x1b[31m,12,12,03/06/1996,no\r\n1000,12,12,03/06" +
           std::string(1, '\0') + "1996,no\r\n1000,12,12,03/06/1996,ma\x9b" + "ybe\r\n",
       "quarlo: row 2: amount wants a number, not '10\\x1b[31m'\n"
       "quarlo: row 3: first-due '03/06\\x001996': Please use `mm/dd/yy[yy]' format!\n"
       "quarlo: row 4: fixed-principal 'ma\\x9bybe': yes or no\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const Ran refused = Schedule({"--loans", "-", "--format", "csv"}, c.table);
    EXPECT_EQ(refused.status, kExitSomeRefused);
    EXPECT_EQ(refused.err, c.err);
    EXPECT_EQ(refused.out, std::string(kBatchCsvHeader) + "\r\n");
  }
  const Ran missing = Schedule({"--loans", "NONE.csv"});
  EXPECT_EQ(missing.status, kExitSomeRefused);
  EXPECT_EQ(missing.err, "quarlo: NONE.csv: the table of loans cannot be opened (No such file or directory)\n");
  // A device of endless zeros is refused at the bound, as is the rest of
  // a table after a row too long (a row of bare commas too).
  const Ran zeros = Schedule({"--loans", "/dev/zero"});
  EXPECT_EQ(zeros.status, kExitSomeRefused);
  EXPECT_EQ(zeros.err,
            "quarlo: /dev/zero: the header row: a record longer than 64 KiB (the rest of the table is not read)\n");
  const Ran commas =
      Schedule({"--loans", "-", "--format", "csv"},
               "amount,rate,term,first-due\r\n" + std::string(100000, ',') + "\r\n1000,12,12,03/06/1996\r\n");
  EXPECT_EQ(commas.status, kExitSomeRefused);
  EXPECT_EQ(commas.err, "quarlo: row 2: a record longer than 64 KiB (the rest of the table is not read)\n");
  EXPECT_EQ(commas.out, std::string(kBatchCsvHeader) + "\r\n");
  // A typed name is shown with its control characters escaped.
  const Ran odd = Schedule({"--loans", "no\x1b[31mred.csv"});
  EXPECT_EQ(odd.err, "quarlo: no\\x1b[31mred.csv: the table of loans cannot be opened (No such file or directory)\n");
}

// Loans of very different lengths, so that the threads finish them out of
// order: every thread count writes the same bytes, in the table's order.
TEST_F(LoanBatchTest, TheOrderIsKeptOnManyThreads) {
  std::string table = "amount,rate,term,first-due\r\n";
  // Every third loan has 360 payments and the others one, so short loans keep overtaking long
  // ones. The amounts 1000 to 1399 are all different, so exchanged loans would change the output.
  for (int k = 0; k < 400; ++k)
    table += std::to_string(1000 + k) + ",9," + (k % 3 == 0 ? "360" : "1") + ",03/06/1996\r\n";
  Put("order.csv", table);
  const Ran one = Schedule({"--loans", "order.csv", "--format", "csv", "--jobs", "1"});
  ASSERT_EQ(one.status, 0) << one.err;
  const LoanRows split = SplitBySource(one.out);
  ASSERT_EQ(split.sources.size(), 400u);
  for (int k = 0; k < 400; ++k) EXPECT_EQ(split.sources[k], "order.csv row " + std::to_string(k + 2));
  for (const char* jobs : {"2", "8", "31"}) {
    const Ran many = Schedule({"--loans", "order.csv", "--format", "csv", "--jobs", jobs});
    EXPECT_EQ(many.status, 0);
    // Compares inside EXPECT_TRUE so that a failure prints the thread count and not two very large
    // texts.
    EXPECT_TRUE(many.out == one.out) << jobs << " threads";
  }
}

// A system that will start only a few threads (here: too little memory for
// more stacks) gets the run on those: the same bytes as on one thread,
// where it used to abort. In a child process, whose memory limit ends with it.
TEST_F(LoanBatchTest, ThreadsTheSystemWillNotStartAreDoneWithout) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory leaves no room for a memory limit";
#else
  std::string table = "amount,rate,term,first-due\r\n";
  for (int k = 0; k < 300; ++k) table += std::to_string(1000 + k) + ",9,360,03/06/1996\r\n";
  Put("many.csv", table);
  const Ran one = Schedule({"--loans", "many.csv", "--format", "csv", "--jobs", "1"});
  ASSERT_EQ(one.status, 0) << one.err;
  const MemoryFile out, err;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    // Room for a handful of 8 MiB thread stacks, not for 1024 of them.
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (96 << 20);
    const rlimit memory{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &memory) != 0) ::_exit(90);
    const MemoryFile in;
    const Args args = {"--loans", "many.csv", "--format", "csv", "--jobs", "1024"};
    const CommandResult result = RunScheduleCommand(args, {in.fd(), out.fd(), err.fd()});
    ::_exit(result.status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << err.Read();
  EXPECT_TRUE(out.Read() == one.out) << "the same bytes as on one thread";
#endif
}

// Thousands of loans of every kind, drawn with a fixed seed, some of them
// refused: the run of all of them on many threads gives, loan by loan, what
// each gives alone.
TEST_F(LoanBatchTest, ThousandsOfLoansAreEachAsTheyAreAlone) {
  std::mt19937 random(23);
  // Gives 0 to n - 1, so n must be above zero. The remainder is taken directly because the results
  // of the standard distributions may differ between libraries.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const Args header = {"amount",   "rate",   "term",       "frequency",       "pair",        "first-due", "payment",
                       "odd-days", "funded", "exact-days", "fixed-principal", "full-payout", "name"};
  std::string table;
  for (const std::string& column : header) table += (table.empty() ? "" : ",") + column;
  table += "\r\n";
  std::vector<Args> loans;
  for (int k = 0; k < 3000; ++k) {
    const int frequency = 1 + pick(6);
    // Bi-weekly and semi-monthly loans, numbers 5 and 6, get exact days without a draw, as they
    // have in CliLoans; the rest get them half the time.
    const bool exact = frequency >= 5 || pick(2) == 1;
    // Stops at 28 so that the day exists in every month and the date itself is never a reason for
    // refusal.
    const int firstDay = 1 + pick(28);
    // The cells must follow the order of header, since the loop below pairs them by index. Some
    // terms are drawn as 400, over the limit of 360, so that refusals are scattered among the good
    // loans.
    std::vector<std::string> cells = {
        std::to_string(500 + pick(500000)) + "." + std::to_string(10 + pick(90)),
        pick(10) == 0 ? "0.1" + std::to_string(pick(10))
                      : std::to_string(3 + pick(15)) + "." + std::to_string(pick(100)),
        pick(15) == 0 ? "" : std::to_string(pick(20) == 0 ? 400 : 1 + pick(360)),
        kFrequencyWords[frequency],
        std::to_string(1 + pick(4)),
        pick(8) == 0 ? ""
                     : "0" + std::to_string(1 + pick(9)) + "/" + (firstDay < 10 ? "0" : "") + std::to_string(firstDay) +
                           "/199" + std::to_string(6 + pick(3)),
        pick(3) == 0 ? std::to_string(50 + pick(3000)) : "0",
        pick(4) == 0 ? std::to_string(pick(30)) : "",
        "01/" + std::to_string(10 + pick(18)) + "/1996",
        exact ? "yes" : "no",
        pick(5) == 0 ? "yes" : "no",
        pick(6) == 0 ? "no" : "",
        pick(7) == 0 ? "" : "Loan, No. " + std::to_string(k),
    };
    std::string row;
    Args options;
    for (std::size_t c = 0; c < header.size(); ++c) {
      if (c > 0) row += ',';
      AppendCsvField(row, cells[c]);
      // An empty cell becomes no option at all: both leave the value with which the entry starts.
      if (cells[c].empty()) continue;
      const bool yes = cells[c] == "yes";
      // The yes or no columns have no option that takes a value, so each answer becomes an option
      // of its own. "no" is --thirty-day-months for exact-days and --no-fixed-principal or
      // --no-full-payout for the others.
      if (header[c] == "exact-days")
        options.push_back(yes ? "--exact-days" : "--thirty-day-months");
      else if (header[c] == "fixed-principal" || header[c] == "full-payout")
        options.push_back((yes ? "--" : "--no-") + header[c]);
      else
        options.insert(options.end(), {"--" + header[c], cells[c]});
    }
    table += row + "\r\n";
    loans.push_back(options);
  }
  Put("random.csv", table);
  // A loan that asks a question can be refused in the first round and accepted in the second, so
  // both outcomes are compared.
  for (const Args& yes : {Args{}, Args{"--yes"}}) {
    SCOPED_TRACE(yes.empty() ? "answered No" : "answered Yes");
    const Ran all = Schedule(Joined({"--loans", "random.csv", "--format", "csv", "--jobs", "8"}, yes));
    const LoanRows split = SplitBySource(all.out);
    std::string expectedErr;
    std::size_t accepted = 0;
    for (std::size_t k = 0; k < loans.size(); ++k) {
      const std::string source = "random.csv row " + std::to_string(k + 2);
      const Ran alone = Schedule(Joined(Joined(loans[k], yes), {"--format", "csv"}));
      if (alone.status != 0) {
        ASSERT_EQ(alone.status, 1) << alone.err;
        ASSERT_EQ(split.rows.count(source), 0u) << source;
        std::size_t start = 0;
        while (start < alone.err.size()) {
          const std::size_t end = alone.err.find('\n', start);
          std::string line = alone.err.substr(start, end - start);
          // Alone, a loan's message starts with "quarlo: "; in the batch the row's name comes
          // after that. The eight characters are taken off and put back with the source between,
          // for each line, as one refusal may have several.
          if (line.starts_with("quarlo: ")) line.erase(0, 8);
          expectedErr += "quarlo: " + source + ": " + line + "\n";
          start = end + 1;
        }
        continue;
      }
      ++accepted;
      Records single = ReadCsv(alone.out);
      single.erase(single.begin());
      // A term shorter than one period has no payment rows.
      ASSERT_EQ(split.rows.count(source), single.empty() ? 0u : 1u) << source;
      // Without payment rows the source is absent from the map, and at() would throw.
      if (!single.empty()) {
        ASSERT_EQ(split.rows.at(source), single) << source;
      }
    }
    EXPECT_EQ(all.err, expectedErr);
    EXPECT_EQ(all.status, accepted == loans.size() ? 0 : kExitSomeRefused);
    // Guards the test itself: if nearly all the loans were refused, or none, the comparisons above
    // would pass while covering only one of the two outcomes.
    EXPECT_GT(accepted, loans.size() / 3) << "most loans make it through";
    EXPECT_LT(accepted, loans.size()) << "some are refused";
  }
}

}  // namespace
}  // namespace quarlo::cli
