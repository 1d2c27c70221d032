#include "files/line_file.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"

namespace {

using files::LineStatus;

TEST(NumberLine, SignPositionDigitsAndOneBlank) {
  struct Case {
    std::int16_t value;
    const char* line;
  } cases[] = {{1, " 1 "}, {-3, "-3 "}, {0, " 0 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(files::FormatNumberLine(c.value), c.line);
  }
}

TEST(LineFileWriter, EndsEveryLineWithCrLf) {
  files::LineFileWriter writer;
  writer.AddText("  Acme, \"Lending\" \x82");
  writer.AddNumber(6);
  writer.AddText("");
  writer.AddText("one\r\ntwo");  // a stray line end must not add a line
  EXPECT_EQ(writer.Bytes(), "  Acme, \"Lending\" \x82\r\n 6 \r\n\r\none  two\r\n");
}

using LineFileReaderTest = ScratchDir;

TEST_F(LineFileReaderTest, ReadsWholeLinesWithAnyLineEnd) {
  Put("f", "  one \r\ntwo\nthree\rfour\r\n\r\n\xb0\xdb");
  files::LineFileReader reader;
  ASSERT_EQ(reader.Open(PathOf("f")), 0);
  std::string line;
  for (const std::string expected : {"  one ", "two", "three", "four", "", "\xb0\xdb"}) {
    ASSERT_EQ(reader.ReadText(line), LineStatus::Ok);
    EXPECT_EQ(line, expected);
  }
  EXPECT_EQ(reader.ReadText(line), LineStatus::EndOfFile);
  EXPECT_EQ(reader.ReadText(line), LineStatus::EndOfFile);
}

TEST_F(LineFileReaderTest, ReadsNumberLines) {
  struct Case {
    const char* line;
    LineStatus status;
    std::int16_t value;
  } cases[] = {
      {" 1 ", LineStatus::Ok, 1},
      {"-3 ", LineStatus::Ok, -3},
      {"+7", LineStatus::Ok, 7},
      {" \t 12 \t", LineStatus::Ok, 12},
      {"-32768 ", LineStatus::Ok, -32768},
      {" 32767 ", LineStatus::Ok, 32767},
      {" 32768 ", LineStatus::OutOfRange, 0},
      {"-32769", LineStatus::OutOfRange, 0},
      {"99999999999999999999", LineStatus::OutOfRange, 0},
      {"-00000000000000000001 ", LineStatus::Ok, -1},
      {"99999999999999999999x", LineStatus::NotANumber, 0},
      {"", LineStatus::NotANumber, 0},
      {"   ", LineStatus::NotANumber, 0},
      {"abc", LineStatus::NotANumber, 0},
      {"12x", LineStatus::NotANumber, 0},
      {"1.5", LineStatus::NotANumber, 0},
      {"- 5", LineStatus::NotANumber, 0},
      {"-", LineStatus::NotANumber, 0},
  };
  std::string bytes;
  for (const Case& c : cases) bytes += std::string(c.line) + "\r\n";
  Put("f", bytes);

  files::LineFileReader reader;
  ASSERT_EQ(reader.Open(PathOf("f")), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::int16_t value = 0;
    EXPECT_EQ(reader.ReadNumber(value), c.status);
    EXPECT_EQ(value, c.value);
  }
  std::int16_t value = 0;
  EXPECT_EQ(reader.ReadNumber(value), LineStatus::EndOfFile);
}

TEST_F(LineFileReaderTest, EndOfFileAfterTheLastLine) {
  struct Case {
    const char* bytes;
    int lines;
  } cases[] = {{"", 0}, {"a\r\n", 1}, {"a\r\n 1 ", 2}, {"\r\n", 1}, {"a\n\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Put("f", c.bytes);
    files::LineFileReader reader;
    ASSERT_EQ(reader.Open(PathOf("f")), 0);
    std::string line;
    for (int i = 0; i < c.lines; ++i) EXPECT_EQ(reader.ReadText(line), LineStatus::Ok);
    std::int16_t value = 0;
    EXPECT_EQ(reader.ReadNumber(value), LineStatus::EndOfFile);
  }
}

TEST_F(LineFileReaderTest, ReportsTheSystemError) {
  files::LineFileReader reader;
  EXPECT_EQ(reader.Open(PathOf("missing.qrl")), ENOENT);
  EXPECT_EQ(reader.Open(PathOf("missing/f")), ENOENT);
  Put("plain", "x\r\n");
  EXPECT_EQ(reader.Open(PathOf("plain/f")), ENOTDIR);
}

// Anything but a regular file is refused at the open: a pipe nobody writes
// to would block the program, a device like /dev/zero would never end.
TEST_F(LineFileReaderTest, OpensOnlyRegularFiles) {
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", PathOf("zero"));
  std::filesystem::create_directory(PathOf("folder"));
  Put("plain", "x\r\n");
  std::filesystem::create_symlink(PathOf("plain"), PathOf("link"));
  struct Case {
    const char* name;
    int error;
  } cases[] = {{"pipe", EPERM}, {"zero", EPERM}, {"folder", EISDIR}, {"link", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files::LineFileReader reader;
    EXPECT_EQ(reader.Open(PathOf(c.name)), c.error);
    std::string line;
    EXPECT_EQ(reader.ReadText(line), c.error == 0 ? LineStatus::Ok : LineStatus::EndOfFile);
  }
}

// A line is taken up to kMaxLineLength bytes; one longer marks the file as
// damaged at once: the reader looks no further, and every later read says
// so, so memory and time stay bounded whatever the file holds.
TEST_F(LineFileReaderTest, BoundsTheLengthOfALine) {
  const std::string longest(files::kMaxLineLength, 'a');
  const std::string tooLong(files::kMaxLineLength + 1, 'b');
  Put("f", longest + "\r\n" + tooLong + "\r\n 7 \r\nlast\r\n");
  files::LineFileReader reader;
  ASSERT_EQ(reader.Open(PathOf("f")), 0);
  std::string line = "kept";
  EXPECT_EQ(reader.ReadText(line), LineStatus::Ok);
  EXPECT_EQ(line, longest);
  line = "kept";
  EXPECT_EQ(reader.ReadText(line), LineStatus::LineTooLong);
  std::int16_t value = 0;
  EXPECT_EQ(reader.ReadNumber(value), LineStatus::LineTooLong);
  EXPECT_EQ(reader.ReadText(line), LineStatus::LineTooLong);
  EXPECT_EQ(line, "kept");
  EXPECT_EQ(value, 0);
  // Opened again, the reader starts afresh.
  ASSERT_EQ(reader.Open(PathOf("f")), 0);
  EXPECT_EQ(reader.ReadText(line), LineStatus::Ok);
}

// A terabyte of nothing (a sparse file, no line end anywhere) is refused
// after the bound, not read to its end: this test would run for hours
// otherwise (bench/line_file_bench.cpp times it beside a good file).
TEST_F(LineFileReaderTest, ASparseTerabyteIsRefusedAtTheBound) {
  Put("huge", "");
  ASSERT_EQ(::truncate(PathOf("huge").c_str(), off_t{1} << 40), 0);
  files::LineFileReader reader;
  ASSERT_EQ(reader.Open(PathOf("huge")), 0);
  std::string line;
  EXPECT_EQ(reader.ReadText(line), LineStatus::LineTooLong);
  EXPECT_EQ(reader.ReadText(line), LineStatus::LineTooLong);
}

TEST(LineFileWriter, KnowsWhenItsLinesCannotBeReadBack) {
  files::LineFileWriter writer;
  writer.AddText(std::string(files::kMaxLineLength, 'a'));
  writer.AddNumber(1);
  EXPECT_TRUE(writer.ReadsBack());
  writer.AddText(std::string(files::kMaxLineLength + 1, 'a'));
  writer.AddText("");
  EXPECT_FALSE(writer.ReadsBack());
}

// The carriage return ends one read of the file and its line feed starts
// the next.
TEST_F(LineFileReaderTest, LineEndSplitAcrossReads) {
  const std::string longLine(4095, 'x');
  Put("f", longLine + "\r\n 5 \r\n");
  files::LineFileReader reader;
  ASSERT_EQ(reader.Open(PathOf("f")), 0);
  std::string line;
  EXPECT_EQ(reader.ReadText(line), LineStatus::Ok);
  EXPECT_EQ(line, longLine);
  std::int16_t value = 0;
  EXPECT_EQ(reader.ReadNumber(value), LineStatus::Ok);
  EXPECT_EQ(value, 5);
}

}  // namespace
