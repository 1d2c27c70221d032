/*
 * Checks how a help file is opened and cut into lines. HelpFile accepts or refuses the path and
 * owns the descriptor; HelpLineReader then reads from that descriptor in blocks of a given size,
 * starting at a given position. The tests vary the block size, the line ends and the line length,
 * and compare both the text and the position after each line, as reading can start again from such
 * a position.
 */
#include "help/help_file.h"

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/help/help_fixture.h"

namespace {

using quarlo::HelpFile;
using quarlo::HelpLineReader;
using quarlo::HelpLineStatus;

struct ReadLine {
  std::string text;
  std::int64_t position;  // just after its end
  bool operator==(const ReadLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadLine& line) {
  return out << '"' << line.text << "\" @" << line.position;
}

// Each line is copied before the next call, so the list does not depend on how long the view stays
// valid. Any status but Ok ends the loop, so a read error shows up as missing lines.
std::vector<ReadLine> ReadAll(int fd, std::int64_t from, std::size_t blockSize) {
  HelpLineReader reader(fd, from, blockSize);
  std::vector<ReadLine> lines;
  std::string_view line;
  while (reader.Next(line) == HelpLineStatus::Ok) lines.push_back({std::string(line), reader.Position()});
  return lines;
}

using HelpFileTest = HelpScratch;

// Every block size from the smallest up puts the block boundaries on every
// byte, between a carriage return and its line feed too.
TEST_F(HelpFileTest, LinesAndPositionsDoNotDependOnBlockBoundaries) {
  // Carriage return with line feed, line feed alone and carriage return alone each end one line.
  // "one" and its two end bytes give position 5, "two" and one byte give 9. The last line has no
  // end and stops at the file's size, 41.
  const std::string bytes = "one\r\ntwo\nthree\rfour\r\n\r\n\r\rlast without end";
  const std::vector<ReadLine> expected = {{"one", 5}, {"two", 9}, {"three", 15}, {"four", 21},
                                          {"", 23},   {"", 24},   {"", 25},      {"last without end", 41}};
  Put("f", bytes);
  HelpFile file;
  ASSERT_EQ(file.Open(PathOf("f")), 0);
  // The last size, 42, takes the whole file in one block with a byte to spare.
  for (std::size_t block = 16; block <= bytes.size() + 1; ++block) {
    SCOPED_TRACE(block);
    EXPECT_EQ(ReadAll(file.Descriptor(), 0, block), expected);
  }
  // From a line's position the rest reads the same.
  EXPECT_EQ(ReadAll(file.Descriptor(), 15, 16), std::vector<ReadLine>(expected.begin() + 3, expected.end()));
}

TEST_F(HelpFileTest, AFileOfCarriageReturnsAloneIsReadLineByLine) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += "line\r";
  Put("f", bytes);
  HelpFile file;
  ASSERT_EQ(file.Open(PathOf("f")), 0);
  const std::vector<ReadLine> lines = ReadAll(file.Descriptor(), 0, 64 * 1024);
  // Five bytes a line make 25000 in all, less than one block, so every line end has to be found
  // within the same block.
  ASSERT_EQ(lines.size(), 5000u);
  EXPECT_EQ(lines.back(), (ReadLine{"line", 25000}));
}

TEST_F(HelpFileTest, AnOverlongLineIsCutAndTheNextOneIsWhole) {
  const std::string longLine(3 * quarlo::kMaxHelpLineLength + 7, 'x');
  Put("f", longLine + "\r\nnext\r\n" + std::string(quarlo::kMaxHelpLineLength, 'y') + "\r\n");
  HelpFile file;
  ASSERT_EQ(file.Open(PathOf("f")), 0);
  for (std::size_t block : {std::size_t{100}, std::size_t{64 * 1024}}) {
    SCOPED_TRACE(block);
    HelpLineReader reader(file.Descriptor(), 0, block);
    std::string_view line;
    bool cut = false;
    ASSERT_EQ(reader.Next(line, &cut), HelpLineStatus::Ok);
    EXPECT_EQ(line, std::string(quarlo::kMaxHelpLineLength, 'x'));
    EXPECT_TRUE(cut);
    // The position is past the whole line and its two end bytes, not at the cut. Otherwise the
    // dropped rest would come back as further lines.
    EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(longLine.size() + 2));
    ASSERT_EQ(reader.Next(line, &cut), HelpLineStatus::Ok);
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(cut);
    ASSERT_EQ(reader.Next(line, &cut), HelpLineStatus::Ok);
    EXPECT_EQ(line.size(), quarlo::kMaxHelpLineLength);
    EXPECT_FALSE(cut);  // exactly the limit is not cut
    EXPECT_EQ(reader.Next(line, &cut), HelpLineStatus::EndOfFile);
  }
}

TEST_F(HelpFileTest, NothingIsReadBeyondTheSizeLimit) {
  Put("f", "one\r\ntwo\r\nthree\r\n");
  HelpFile file;
  ASSERT_EQ(file.Open(PathOf("f")), 0);
  // The limit of 7 bytes takes in "one" with its line end, 5 bytes, and two more. The line it cuts
  // is still given as a last line before the end is reported.
  HelpLineReader reader(file.Descriptor(), 0, 16, 7);  // the file seems to end in "two"
  std::string_view line;
  ASSERT_EQ(reader.Next(line), HelpLineStatus::Ok);
  EXPECT_EQ(line, "one");
  ASSERT_EQ(reader.Next(line), HelpLineStatus::Ok);
  EXPECT_EQ(line, "tw");
  EXPECT_EQ(reader.Next(line), HelpLineStatus::EndOfFile);
}

TEST_F(HelpFileTest, OnlyRegularFilesOpen) {
  Put("plain", "text\r\n");
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(PathOf("dir"));
  // The link leads to a device that never ends, so the check has to look at what the link points
  // to, not at the link.
  std::filesystem::create_symlink("/dev/zero", PathOf("zero"));
  std::filesystem::create_symlink(PathOf("plain"), PathOf("link"));

  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"plain", 0},        {"link", 0},       // a link to a plain file is followed
      {"fifo", ENODEV},                       // opening does not wait for a writer
      {"dir", EISDIR},     {"zero", ENODEV},  // no endless device either
      {"missing", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each name, so IsOpen cannot report a file left open by an earlier row.
    HelpFile file;
    EXPECT_EQ(file.Open(PathOf(c.name)), c.error);
    EXPECT_EQ(file.IsOpen(), c.error == 0);
  }
}

TEST_F(HelpFileTest, NamesCrossToTheSystemInUtf8) {
  Put("Hilfe \xc3\xbc.HLP", "x\r\n");  // the file system holds UTF-8
  HelpFile file;
  // Byte 81 is the u with two dots in code page 437, and c3 bc is the same letter in UTF-8. Passed
  // on unchanged, the name would not match the file made above.
  EXPECT_EQ(file.Open(PathOf("Hilfe \x81.HLP")), 0);  // the program holds code page 437
}

}  // namespace
