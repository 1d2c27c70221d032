/*
 * Checks how the lines of a topic are prepared and loaded: filling tabs with blanks, joining lines
 * with CR LF, and reading a body from a file that has shrunk since it was indexed.
 */
#include "help/help_topic.h"

#include <filesystem>
#include <string>
#include <vector>

#include "tests/help/help_fixture.h"

namespace {

TEST(ExpandTabs, BlanksUpToTheNextStopOfEight) {
  struct Case {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"\tx", "        x"},           {"ab\tx", "ab      x"},
      {"1234567\tx", "1234567 x"},    {"12345678\tx", "12345678        x"},
      {"\t\tx", "                x"}, {"a\tb\tc", "a       b       c"},
      {"no tabs", "no tabs"},         {"end\t", "end     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(quarlo::ExpandTabs(c.line), c.expanded);
  }
}

TEST(ExpandTabs, ALineOfTabsStaysWithinTheLineLimit) {
  // Eight blanks for each tab would make the line eight times the limit; the result stops at the
  // limit.
  EXPECT_EQ(quarlo::ExpandTabs(std::string(quarlo::kMaxHelpLineLength, '\t')).size(), quarlo::kMaxHelpLineLength);
}

TEST(HelpPrintText, EveryLineOnALineOfItsOwn) {
  EXPECT_EQ(quarlo::HelpPrintText({"Contents", "", "  text"}), "Contents\r\n\r\n  text\r\n");
  EXPECT_EQ(quarlo::HelpPrintText({}), "\r\n");
}

using LoadTopicTest = HelpScratch;

TEST_F(LoadTopicTest, AFileCutShortSinceIndexingFailsToLoad) {
  Put("QUARLO.HLP", HelpText({".TOPIC:", "A", "one", "two", "three"}));
  quarlo::HelpFile file;
  ASSERT_EQ(file.Open(PathOf("QUARLO.HLP")), 0);
  std::vector<quarlo::HelpTopicEntry> topics;
  ASSERT_EQ(quarlo::IndexHelpFile(file.Descriptor(), topics), quarlo::HelpIndexStatus::Ok);
  std::filesystem::resize_file(PathOf("QUARLO.HLP"), 20);  // "one" and half of "two" are left

  // A failed load must leave the caller's lines as they were.
  std::vector<std::string> lines = {"kept"};
  EXPECT_EQ(quarlo::LoadTopicLines(file.Descriptor(), topics[0], lines), quarlo::HelpTopicStatus::ReadFailed);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

}  // namespace
