// The first word chooses the command; its result reaches the two streams,
// and output that cannot be written is no success.
#include "cli/subcommands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quarlo::cli {
namespace {

// Rewinding flushes what was written and allows the switch from writing to reading on the same
// stream. Reading single bytes into an int keeps zero bytes in the result and tells a 0xFF byte
// from EOF.
std::string Contents(std::FILE* f) {
  std::rewind(f);
  std::string bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
  return bytes;
}

TEST(Subcommands, TheFirstWordChoosesTheCommand) {
  EXPECT_TRUE(IsSubcommand("schedule"));
  EXPECT_TRUE(IsSubcommand("solve"));
  // The word must match whole and in lower case; neither a longer word such as "schedules" nor an
  // empty one is taken for a command.
  for (const char* word : {"Schedule", "LCD", "lcd", "", "schedules"}) EXPECT_FALSE(IsSubcommand(word)) << word;

  const std::vector<std::string> solve = {"solve", "--amount", "10000", "--rate", "12", "--term", "12"};
  EXPECT_EQ(RunSubcommand(solve).out, "amount: 10000.00\nrate: 12.00\nterm: 12\npayment: 888.49\n");
  const std::vector<std::string> help = {"schedule", "--help"};
  // rfind with position 0 can match only at the start, so this tests that the help text begins
  // with the usage.
  EXPECT_EQ(RunSubcommand(help).out.rfind("Usage: quarlo schedule", 0), 0u);
}

TEST(Subcommands, TheResultReachesBothStreams) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  // Both results go to the same pair of files, one filling only the error stream and the other
  // only the output. Each file must then hold just its own text.
  EXPECT_EQ(DeliverResult({kExitRefused, "", "quarlo: refused\n"}, out, err), kExitRefused);
  // The length is given because the string would otherwise end at the zero byte. The carriage
  // return checks that line ends are not translated.
  EXPECT_EQ(DeliverResult({kExitOk, std::string("A\0B\r\n", 5), ""}, out, err), kExitOk);
  EXPECT_EQ(Contents(out), std::string("A\0B\r\n", 5));
  EXPECT_EQ(Contents(err), "quarlo: refused\n");
  std::fclose(out);
  std::fclose(err);
}

TEST(Subcommands, OutputThatCannotBeWrittenEndsWithStatusOne) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  // Writes to /dev/full fail for lack of space. The command's own status is kExitOk, so the
  // refusal returned here can come only from the failed delivery.
  EXPECT_EQ(DeliverResult({kExitOk, std::string(100000, 'x'), ""}, full, err), kExitRefused);
  EXPECT_EQ(Contents(err), "quarlo: the output could not be written (No space left on device)\n");
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
}  // namespace quarlo::cli
