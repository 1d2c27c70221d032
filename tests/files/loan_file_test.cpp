// Loan data files written and read back, byte for byte and line by line.
//
// Golden files: tests/files/golden/loan.qrl holds the exact bytes of the
// sample loan below, loan-values.qrl the same loan with values after its
// thirteen lines. After a deliberate change of layout refresh them by
// running
//   QUARLO_UPDATE_GOLDEN=1 ./files_tests --gtest_filter='*Golden*'
// in the build folder, and read the diff before committing.
#include "files/loan_file.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "files/line_file.h"
#include "tests/support/full_disk.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_dir.h"

namespace {

using files::LoanFileFailure;
using files::LoanFileFailureKind;
using files::LoanFileFields;
using Lines = std::vector<std::string>;

// A semi-monthly loan on the fourth day pair, counted in exact days, for a
// borrower whose name has a comma, quotes and an accented letter (PC 0x82).
LoanFileFields SampleLoan() {
  LoanFileFields loan;
  loan.name = "Caf\x82 Dupont, \"Main St\"";
  loan.amount = "25000.00";
  loan.rate = "8.50";
  loan.term = "60";
  loan.frequency = 6;
  loan.pairIndex = 4;
  loan.firstDueDate = "02/15/2027";
  loan.payment = "0.00";
  loan.fixedPrincipal = 0;
  loan.fullPayout = 1;
  loan.oddDays = "12.6";
  loan.fundedDate = "01/15/2027";
  loan.interestMethod = 1;
  return loan;
}

// The sample loan as its thirteen lines, written out by hand.
Lines SampleLines() {
  return {"Caf\x82 Dupont, \"Main St\"",
          "25000.00",
          "8.50",
          "60",
          " 6 ",
          " 4 ",
          "02/15/2027",
          "0.00",
          " 0 ",
          " 1 ",
          "12.6",
          "01/15/2027",
          " 1 "};
}

std::string FileOf(const Lines& lines, const std::string& lineEnd = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + lineEnd;
  return bytes;
}

Lines FirstLines(int count) {
  Lines lines = SampleLines();
  lines.resize(count);
  return lines;
}

Lines With(Lines lines, int lineNumber, std::string text) {
  lines.at(lineNumber - 1) = std::move(text);
  return lines;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

using LoanFileTest = ScratchDir;

TEST_F(LoanFileTest, GoldenBytesOfOneLoan) {
  const std::filesystem::path golden = std::filesystem::path(QUARLO_GOLDEN_DIR) / "loan.qrl";
  ASSERT_EQ(files::WriteLoanFields(PathOf("LOAN1.QRL"), SampleLoan()), 0);
  EXPECT_TRUE(golden::MatchesGolden(golden, Get("LOAN1.QRL")));
  // The golden copy itself must be the hand-written layout, so that a
  // refresh cannot quietly bless a changed format.
  EXPECT_EQ(ReadBytes(golden), FileOf(SampleLines()));
}

// The sample loan with two values after its thirteen lines, one of them
// with a PC character and an "=" of its own.
LoanFileFields SampleWithValues() {
  LoanFileFields loan = SampleLoan();
  loan.values = {{"later-value", "12.50"}, {"note-2", "Caf\x82 = paid"}};
  loan.valuesVersion = files::kLoanValuesVersion;
  return loan;
}

Lines SampleValueLines() { return {"[values 1]", "later-value=12.50", "note-2=Caf\x82 = paid"}; }

Lines Joined(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TEST_F(LoanFileTest, GoldenBytesOfALoanWithValuesAfterItsThirteenLines) {
  const std::filesystem::path golden = std::filesystem::path(QUARLO_GOLDEN_DIR) / "loan-values.qrl";
  ASSERT_EQ(files::WriteLoanFields(PathOf("LOAN1.QRL"), SampleWithValues()), 0);
  EXPECT_TRUE(golden::MatchesGolden(golden, Get("LOAN1.QRL")));
  EXPECT_EQ(ReadBytes(golden), FileOf(Joined(SampleLines(), SampleValueLines())));
  // Its first thirteen lines are the loan's file as it has always been.
  EXPECT_TRUE(ReadBytes(golden).starts_with(ReadBytes(std::filesystem::path(QUARLO_GOLDEN_DIR) / "loan.qrl")));
}

// What may follow the thirteenth line: nothing, a block of values of any
// version, or anything else, passed over as it always was.
TEST_F(LoanFileTest, ValuesAfterTheThirteenLinesAreReadByTheirMarker) {
  struct Case {
    const char* name;
    Lines after;
    std::vector<files::LoanFileValue> values;
    int version;
  } cases[] = {
      {"no more lines", {}, {}, 0},
      {"a block of values", SampleValueLines(), SampleWithValues().values, 1},
      {"a later version",
       {"[values 12]", "skip=jul,aug", "extra=3:100.00"},
       {{"skip", "jul,aug"}, {"extra", "3:100.00"}},
       12},
      {"lines that hold no value",
       {"[values 1]", "no equals sign", "=no key", "Capital=no", "kept=", "kept=twice"},
       {{"kept", ""}, {"kept", "twice"}},
       1},
      {"a marker with no values", {"[values 1]"}, {}, 0},
      {"no marker", {"later-value=12.50"}, {}, 0},
      {"not a version", {"[values 0]", "a=1"}, {}, 0},
      {"a long line where a marker would be", {std::string(5000, 'x'), "a=1"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("loan.qrl", FileOf(Joined(SampleLines(), c.after)));
    const files::LoanFileReadResult read = files::ReadLoanFields(PathOf("loan.qrl"));
    ASSERT_TRUE(read.fields.has_value()) << read.failure.line;
    LoanFileFields expected = SampleLoan();
    expected.values = c.values;
    expected.valuesVersion = c.version;
    EXPECT_EQ(*read.fields, expected);

    // Saved again: the values and their version come back; no values, the
    // thirteen lines alone.
    ASSERT_EQ(files::WriteLoanFields(PathOf("saved.qrl"), *read.fields), 0);
    const files::LoanFileReadResult again = files::ReadLoanFields(PathOf("saved.qrl"));
    ASSERT_TRUE(again.fields.has_value());
    EXPECT_EQ(*again.fields, *read.fields);
    if (c.values.empty()) {
      EXPECT_EQ(Get("saved.qrl"), FileOf(SampleLines()));
    }
  }
  // Within a block, a line too long is a damaged file, named by its line.
  Put("loan.qrl", FileOf(Joined(SampleLines(), {"[values 1]", "a=1", "b=" + std::string(5000, 'x')})));
  const files::LoanFileReadResult damaged = files::ReadLoanFields(PathOf("loan.qrl"));
  EXPECT_FALSE(damaged.fields.has_value());
  EXPECT_EQ(damaged.failure, (LoanFileFailure{LoanFileFailureKind::LineTooLong, 0, 16}));
}

TEST(LoanFileValues, AValueIsSetByItsKeyInTheOrderFirstSet) {
  LoanFileFields loan;
  loan.SetValue("b", "1");
  loan.SetValue("a", "2");
  loan.SetValue("b", "3");
  EXPECT_EQ(loan.values, (std::vector<files::LoanFileValue>{{"b", "3"}, {"a", "2"}}));
  EXPECT_EQ(*loan.Value("a"), "2");
  EXPECT_EQ(loan.Value("c"), nullptr);
  for (const char* key : {"a", "prepaid-finance-charge", "x2"}) EXPECT_TRUE(files::IsLoanValueKey(key)) << key;
  for (const char* key : {"", "A", "with space", "a=b", "\x82"}) EXPECT_FALSE(files::IsLoanValueKey(key)) << key;
}

TEST_F(LoanFileTest, WrittenFieldsReadBackUnchanged) {
  LoanFileFields awkward;
  awkward.name = "  Smith, \"Bud\" & Sons \x82\x8e\x99 ";
  awkward.amount = " 1,234.50";
  awkward.rate = "'7.25'";
  awkward.term = "";
  awkward.frequency = -32768;
  awkward.pairIndex = 32767;
  awkward.firstDueDate = "\xb0\xb1\xb2\xdb\xff";
  awkward.payment = "\t0.00\t";
  awkward.fixedPrincipal = -1;
  awkward.fullPayout = 0;
  awkward.oddDays = " ";
  awkward.fundedDate = std::string(files::kMaxLineLength, 'x');
  awkward.interestMethod = 0;

  LoanFileFields blank;
  blank.frequency = blank.pairIndex = blank.fixedPrincipal = blank.fullPayout = 0;

  struct Case {
    const char* name;
    LoanFileFields loan;
  } cases[] = {{"sample", SampleLoan()}, {"awkward texts and extreme numbers", awkward}, {"every text empty", blank}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(files::WriteLoanFields(PathOf("loan.qrl"), c.loan), 0);
    const files::LoanFileReadResult read = files::ReadLoanFields(PathOf("loan.qrl"));
    ASSERT_TRUE(read.fields.has_value());
    EXPECT_EQ(*read.fields, c.loan);
  }
}

// A text box holds one line; a line end that slipped in must not push the
// numbers out of their places.
TEST_F(LoanFileTest, LineEndInsideATextBecomesABlank) {
  LoanFileFields loan = SampleLoan();
  loan.name = "one\r\ntwo";
  loan.term = "6\n0";
  ASSERT_EQ(files::WriteLoanFields(PathOf("loan.qrl"), loan), 0);
  const files::LoanFileReadResult read = files::ReadLoanFields(PathOf("loan.qrl"));
  ASSERT_TRUE(read.fields.has_value());
  loan.name = "one  two";
  loan.term = "6 0";
  EXPECT_EQ(*read.fields, loan);
}

// Files that are not quite what the writer makes but still say plainly what
// they hold; ranges are the entry window's business.
TEST_F(LoanFileTest, ReadsWhatItCanTakeAsItStands) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(LoanFileFields&)> change;
  } cases[] = {
      {"as written", FileOf(SampleLines()), [](LoanFileFields&) {}},
      {"frequency 9", FileOf(With(SampleLines(), 5, " 9 ")), [](LoanFileFields& f) { f.frequency = 9; }},
      {"pair 0, check box 2", FileOf(With(With(SampleLines(), 6, " 0 "), 9, " 2 ")),
       [](LoanFileFields& f) {
         f.pairIndex = 0;
         f.fixedPrincipal = 2;
       }},
      {"numbers typed loosely", FileOf(With(With(SampleLines(), 5, "+3"), 13, "\t-0\t")),
       [](LoanFileFields& f) {
         f.frequency = 3;
         f.interestMethod = 0;
       }},
      {"line feeds alone", FileOf(SampleLines(), "\n"), [](LoanFileFields&) {}},
      {"carriage returns alone", FileOf(SampleLines(), "\r"), [](LoanFileFields&) {}},
      {"no end after the last line", FileOf(SampleLines()).substr(0, FileOf(SampleLines()).size() - 2),
       [](LoanFileFields&) {}},
      {"lines after the thirteenth", FileOf(SampleLines()) + "extra\r\n\x01\x02\r\n", [](LoanFileFields&) {}},
      {"control and PC bytes in texts", FileOf(With(SampleLines(), 1, std::string("a\0b\x1a\xff", 5))),
       [](LoanFileFields& f) { f.name = std::string("a\0b\x1a\xff", 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("loan.qrl", c.bytes);
    LoanFileFields expected = SampleLoan();
    c.change(expected);
    const files::LoanFileReadResult read = files::ReadLoanFields(PathOf("loan.qrl"));
    ASSERT_TRUE(read.fields.has_value());
    EXPECT_EQ(*read.fields, expected);
  }
}

TEST_F(LoanFileTest, BadFilesGiveTheFirstFailureAndNoFields) {
  auto bytes = [this](std::string content) { return [this, content](const std::string& name) { Put(name, content); }; };
  std::string allByteValues;
  for (int b = 0; b < 256; ++b) allByteValues += static_cast<char>(b);
  Put("plain", "x\r\n");

  using Kind = LoanFileFailureKind;
  struct Case {
    const char* name;
    std::string path;  // inside the scratch folder
    std::function<void(const std::string&)> place;
    LoanFileFailure failure;
  } cases[] = {
      {"empty", "loan.qrl", bytes(""), {Kind::PastEndOfFile, 0, 1}},
      {"twelve lines", "loan.qrl", bytes(FileOf(FirstLines(12))), {Kind::PastEndOfFile, 0, 13}},
      {"frequency too big", "loan.qrl", bytes(FileOf(With(SampleLines(), 5, " 40000 "))), {Kind::NumberTooBig, 0, 5}},
      {"pair too far below zero",
       "loan.qrl",
       bytes(FileOf(With(SampleLines(), 6, "-32769 "))),
       {Kind::NumberTooBig, 0, 6}},
      {"letters in a number line", "loan.qrl", bytes(FileOf(With(SampleLines(), 9, "yes"))), {Kind::NotANumber, 0, 9}},
      {"blank number line", "loan.qrl", bytes(FileOf(With(SampleLines(), 10, "   "))), {Kind::NotANumber, 0, 10}},
      {"fraction in a number line",
       "loan.qrl",
       bytes(FileOf(With(SampleLines(), 13, " 1.0 "))),
       {Kind::NotANumber, 0, 13}},
      {"binary in a number line",
       "loan.qrl",
       bytes(FileOf(With(SampleLines(), 5, "\x01\x7f\xfe"))),
       {Kind::NotANumber, 0, 5}},
      // Byte 10 ends the first line, byte 13 the second, and the rest has
      // no line end: three lines.
      {"every byte value once", "loan.qrl", bytes(allByteValues), {Kind::PastEndOfFile, 0, 4}},
      {"overlong text line",
       "loan.qrl",
       bytes(FileOf(With(SampleLines(), 7, std::string(5000, '0')))),
       {Kind::LineTooLong, 0, 7}},
      {"the first failure wins", "loan.qrl", bytes(FileOf(With(FirstLines(7), 5, "x"))), {Kind::NotANumber, 0, 5}},
      {"missing file", "missing.qrl", [](const std::string&) {}, {Kind::SystemError, ENOENT, 0}},
      {"missing folder", "missing/loan.qrl", [](const std::string&) {}, {Kind::SystemError, ENOENT, 0}},
      {"a file for a folder", "plain/loan.qrl", [](const std::string&) {}, {Kind::SystemError, ENOTDIR, 0}},
      {"a directory in the file's place",
       "folder.qrl",
       [this](const std::string& name) { std::filesystem::create_directory(PathOf(name)); },
       {Kind::SystemError, EISDIR, 0}},
      {"a pipe nobody writes to",
       "pipe.qrl",
       [this](const std::string& name) { ASSERT_EQ(::mkfifo(PathOf(name).c_str(), 0600), 0); },
       {Kind::SystemError, EPERM, 0}},
      {"a link to an endless device",
       "zero.qrl",
       [this](const std::string& name) { std::filesystem::create_symlink("/dev/zero", PathOf(name)); },
       {Kind::SystemError, EPERM, 0}},
  };

  const int descriptorsBefore = OpenDescriptors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.place(c.path);
    const files::LoanFileReadResult read = files::ReadLoanFields(PathOf(c.path));
    EXPECT_FALSE(read.fields.has_value());
    EXPECT_EQ(read.failure.kind, c.failure.kind);
    EXPECT_EQ(read.failure.osError, c.failure.osError);
    EXPECT_EQ(read.failure.line, c.failure.line);
    std::error_code ignored;
    std::filesystem::remove(PathOf(c.path), ignored);
  }
  EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << "a failed read left its file open";
}

// Whatever stops a save, the file that was there stays as it was and no
// temporary file is left beside it.
TEST_F(LoanFileTest, FailedSaveLeavesTheEarlierFileWhole) {
  Put("LOAN1.QRL", FileOf(SampleLines()));
  std::filesystem::create_directory(PathOf("folder.qrl"));
  LoanFileFields overlong = SampleLoan();
  overlong.name = std::string(files::kMaxLineLength + 1, 'N');

  struct Case {
    const char* name;
    std::string path;
    LoanFileFields loan;
    int error;
  } cases[] = {
      {"missing folder", "missing/LOAN1.QRL", SampleLoan(), ENOENT},
      {"a directory in the file's place", "folder.qrl", SampleLoan(), EISDIR},
      {"a text too long to read back", "LOAN1.QRL", overlong, EOVERFLOW},
  };
  const std::vector<std::string> namesBefore = NamesHeld();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::WriteLoanFields(PathOf(c.path), c.loan), c.error);
    EXPECT_EQ(Get("LOAN1.QRL"), FileOf(SampleLines()));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.qrl")));
    EXPECT_EQ(NamesHeld(), namesBefore);
  }
}

// A full disk, made with the file size limit so that it works for root too:
// the new contents cannot be written out, and the old loan survives.
TEST_F(LoanFileTest, FullDiskLeavesTheEarlierFileWhole) {
  Put("LOAN1.QRL", FileOf(SampleLines()));
  LoanFileFields changed = SampleLoan();
  changed.amount = "99999.00";

  int error = 0;
  {
    FullDisk full;
    ASSERT_TRUE(full.ok());
    error = files::WriteLoanFields(PathOf("LOAN1.QRL"), changed);
  }

  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Get("LOAN1.QRL"), FileOf(SampleLines()));
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"LOAN1.QRL"});
}

}  // namespace
