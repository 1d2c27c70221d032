// The help text shipped with the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "help/help_engine.h"
#include "help/help_index.h"
#include "help/help_links.h"
#include "help/help_location.h"
#include "help/help_topic.h"
#include "tests/help/help_fixture.h"

namespace {

// Compared with the length of a stored line, so the marks around a link count towards the 64 as
// well as the words; a line of exactly 64 passes.
constexpr std::size_t kTextAreaWidth = 64;

// Holds the shipped help text in two forms: the raw bytes, for the line end check, and the topics
// as the program's own index and topic loader give them. A fatal failure in SetUp keeps the test
// body from running, so the tests may take both as complete.
class ShippedHelpText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(QUARLO_HELP_TEXT, std::ios::binary);
    ASSERT_TRUE(in) << QUARLO_HELP_TEXT;
    // Stream buffer iterators skip no white space and binary mode translates nothing, so the
    // carriage returns and line feeds arrive as they stand in the file.
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_EQ(file_.Open(QUARLO_HELP_TEXT), 0);
    ASSERT_EQ(quarlo::IndexHelpFile(file_.Descriptor(), topics_), quarlo::HelpIndexStatus::Ok);
    for (std::size_t number = 0; number < topics_.size(); ++number) {
      std::vector<std::string> lines;
      ASSERT_EQ(quarlo::LoadTopicLines(file_.Descriptor(), topics_[number], lines), quarlo::HelpTopicStatus::Ok);
      // Two topics whose names differ only in case would share one key and the later would replace
      // the earlier; NamesAreUniqueAndFitTheCaption reports such a pair.
      bodies_[quarlo::HelpUpperCase(topics_[number].name)] = lines;
    }
  }

  std::string bytes_;
  quarlo::HelpFile file_;
  std::vector<quarlo::HelpTopicEntry> topics_;
  std::map<std::string, std::vector<std::string>> bodies_;  // by upper-cased name
};

TEST_F(ShippedHelpText, EveryLineEndsWithCarriageReturnAndLineFeed) {
  // Without two bytes, the size less 2 below would wrap round and substr would throw.
  ASSERT_GE(bytes_.size(), 2u);
  EXPECT_EQ(bytes_.substr(bytes_.size() - 2), "\r\n");
  for (std::size_t at = 0; at < bytes_.size(); ++at) {
    if (bytes_[at] == '\r') {
      // Each of the two characters is checked for its partner, as a search for the pair alone
      // would miss a stray one. The first stray ends the test, so a file with the wrong line ends
      // gives one message and not thousands.
      ASSERT_TRUE(at + 1 < bytes_.size() && bytes_[at + 1] == '\n') << "lone carriage return at byte " << at;
    } else if (bytes_[at] == '\n') {
      ASSERT_TRUE(at > 0 && bytes_[at - 1] == '\r') << "lone line feed at byte " << at;
    }
  }
}

TEST_F(ShippedHelpText, HoldsTheTopicsTheMenusAskFor) {
  for (const char* name :
       {"Contents", "General Information", "Amortization Schedule", "Loan Calculator", "Program Preferences"}) {
    EXPECT_TRUE(bodies_.count(quarlo::HelpUpperCase(name))) << name;
  }
}

// The topics F1 opens, as each window declares one, are held against the
// help text in tests/shell/help_menu_test.cpp.

TEST_F(ShippedHelpText, NamesAreUniqueAndFitTheCaption) {
  std::set<std::string> seen;
  for (const quarlo::HelpTopicEntry& topic : topics_) {
    EXPECT_TRUE(seen.insert(quarlo::HelpUpperCase(topic.name)).second) << "twice: " << topic.name;
    EXPECT_FALSE(topic.name.empty());
    // The search starts at the last character, so it looks at that one only. For an empty name the
    // start wraps to the largest value and nothing is found; the line above reports that case.
    EXPECT_EQ(topic.name.find_first_of(" \t", topic.name.size() - 1), std::string::npos)
        << "trailing blank: " << topic.name;
    // "Help: " and the name stand in the caption of a 66-column window.
    EXPECT_LE(topic.name.size() + 6, 60u) << topic.name;
    EXPECT_GT(topic.lineCount, 0) << topic.name;
  }
}

TEST_F(ShippedHelpText, EveryLineFitsTheTextAreaAndHoldsNoControlCharacters) {
  for (const quarlo::HelpTopicEntry& topic : topics_) {
    const auto& lines = bodies_[quarlo::HelpUpperCase(topic.name)];
    for (std::size_t number = 0; number < lines.size(); ++number) {
      const std::string& line = lines[number];
      SCOPED_TRACE(topic.name + " line " + std::to_string(number + 1));
      EXPECT_LE(line.size(), kTextAreaWidth) << line;
      for (char ch : line) {
        // Where char is signed, a byte above 127 would be negative and fail the test for 32 or
        // more.
        const auto code = static_cast<unsigned char>(ch);
        EXPECT_TRUE(code >= 32 || ch == quarlo::kLinkStart || ch == quarlo::kLinkEnd) << "code " << int(code);
      }
      // back() may not be called on an empty line, so emptiness is asked first.
      EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank";
    }
  }
}

// Collects the links of each topic first, then walks them from Contents. Names are upper-cased on
// both sides, so a link may differ in case from its topic's name.
TEST_F(ShippedHelpText, EveryLinkOpensATopicAndEveryTopicIsReachedFromContents) {
  std::map<std::string, std::set<std::string>> linksOf;
  for (const auto& [name, lines] : bodies_) {
    for (std::size_t number = 0; number < lines.size(); ++number) {
      for (const quarlo::HelpLinkMark& mark : quarlo::FindLinks(lines[number], static_cast<int>(number + 1))) {
        SCOPED_TRACE(name + " line " + std::to_string(number + 1));
        EXPECT_TRUE(mark.ended) << "no end triangle";
        EXPECT_TRUE(bodies_.count(quarlo::HelpUpperCase(mark.link.name))) << "no topic: " << mark.link.name;
        linksOf[name].insert(quarlo::HelpUpperCase(mark.link.name));
      }
    }
  }
  std::set<std::string> reached{"CONTENTS"};
  std::vector<std::string> toVisit{"CONTENTS"};
  while (!toVisit.empty()) {
    // Copied, since pop_back destroys the element and the pushes below may move the others.
    const std::string name = toVisit.back();
    toVisit.pop_back();
    for (const std::string& target : linksOf[name]) {
      // Only a name not seen before is queued, so topics that link to each other do not keep the
      // walk going for ever.
      if (reached.insert(target).second) toVisit.push_back(target);
    }
  }
  for (const quarlo::HelpTopicEntry& topic : topics_) {
    EXPECT_TRUE(reached.count(quarlo::HelpUpperCase(topic.name))) << "not reached from Contents: " << topic.name;
  }
}

// The installed help text stands beside the program, wherever the whole was
// installed: share/quarlo next to its bin/.
TEST(HelpLocation, TheProgramsDataDirectoryIsBesideItsOwnFolder) {
  // The program's own name is cut off and the relative part put on as it is: ".." stays in the
  // result and is not resolved.
  EXPECT_EQ(quarlo::ProgramDataDirectory("/usr/bin/quarlo", "../share/quarlo"), "/usr/bin/../share/quarlo");
  EXPECT_EQ(quarlo::ProgramDataDirectory("/opt/q/bin/quarlo", "../share/quarlo"), "/opt/q/bin/../share/quarlo");
  EXPECT_EQ(quarlo::ProgramDataDirectory("/quarlo", "share/quarlo"), "/share/quarlo");
  // A name without a slash tells no folder, so the answer is empty.
  EXPECT_EQ(quarlo::ProgramDataDirectory("quarlo", "../share/quarlo"), "");
  // The first directory tried after the current one is the program's own
  // (here a test program's, where no help text is installed).
  const std::vector<std::string> directories = quarlo::DefaultHelpDirectories();
  ASSERT_FALSE(directories.empty());
  EXPECT_NE(directories.front().find("/../share/quarlo"), std::string::npos) << directories.front();
}

using ProgramsOwnHelpText = HelpScratch;

// Started in a directory without a help text, the program finds its own.
TEST_F(ProgramsOwnHelpText, IsFoundWhereTheCurrentDirectoryHasNone) {
  quarlo::HelpEngine engine(quarlo::DefaultHelpDirectories());
  RecordingViewer viewer;
  ASSERT_TRUE(engine.HelpRegister("QUARLO.HLP", viewer));
  engine.HelpShowTopic("contents", viewer);
  // The viewer gets both spellings: the name as asked for, and the name as the index has it.
  EXPECT_EQ(viewer.Take(), (std::vector<std::string>{"enable", "present: contents | Contents"}));
}

}  // namespace
