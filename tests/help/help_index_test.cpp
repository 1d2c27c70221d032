/*
 * Checks how a help file is split into topics, by writing small files to a scratch directory and
 * indexing them through a real descriptor. The helper Index writes, opens and indexes; Topics then
 * loads the bodies through the entries it left, so a wrong position or line count shows up as
 * wrong text. Index has to come first, as both work on the same open file and entry list.
 */
#include "help/help_index.h"

#include <string>
#include <vector>

#include "help/help_topic.h"
#include "tests/help/help_fixture.h"

namespace {

using quarlo::HelpFile;
using quarlo::HelpIndexStatus;
using quarlo::HelpTopicEntry;

// A topic as the index finds it: its name and its body as loaded.
struct Found {
  std::string name;
  std::vector<std::string> body;
  // EXPECT_EQ on two vectors of Found needs this comparison; the stream operator below makes a
  // mismatch readable.
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& topic) {
  out << '"' << topic.name << "\" {";
  for (const std::string& line : topic.body) out << " \"" << line << '"';
  return out << " }";
}

class HelpIndexTest : public HelpScratch {
 protected:
  HelpIndexStatus Index(const std::string& bytes) {
    Put("QUARLO.HLP", bytes);
    // Open gives 0 on success. This is an EXPECT because ASSERT can only stand in a function that
    // returns void.
    EXPECT_EQ(file_.Open(PathOf("QUARLO.HLP")), 0);
    return quarlo::IndexHelpFile(file_.Descriptor(), topics_);
  }

  std::vector<Found> Topics() {
    std::vector<Found> found;
    for (const HelpTopicEntry& entry : topics_) {
      std::vector<std::string> body;
      EXPECT_EQ(quarlo::LoadTopicLines(file_.Descriptor(), entry, body), quarlo::HelpTopicStatus::Ok);
      EXPECT_EQ(static_cast<std::size_t>(entry.lineCount), body.size());
      found.push_back({entry.name, body});
    }
    return found;
  }

  HelpFile file_;
  std::vector<HelpTopicEntry> topics_;
};

// Blanks after the colon are allowed, but a tab, a blank in front or small letters make it an
// ordinary line.
TEST(MarkerLine, ExactlyTheMarkerWithTrailingBlanksOnly) {
  struct Case {
    const char* line;
    bool marker;
  } cases[] = {
      {".TOPIC:", true},    {".TOPIC:   ", true}, {" .TOPIC:", false}, {".topic:", false},  {".Topic:", false},
      {".TOPIC:\t", false}, {".TOPIC: x", false}, {".TOPIC", false},   {".TOPIC::", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(quarlo::IsMarkerLine(c.line), c.marker);
  }
}

TEST_F(HelpIndexTest, TopicsInFileOrderWithTheirBodies) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Found> topics;
  } cases[] = {
      {"lines before the first marker are no topic",
       {"preface", ".TOPIC:", "Contents", "body 1", "body 2"},
       {{"Contents", {"body 1", "body 2"}}}},
      {"trailing blanks make a marker, a leading blank or small letters do not",
       {".TOPIC:   ", "A", " .TOPIC:", ".topic:", "B"},
       {{"A", {" .TOPIC:", ".topic:", "B"}}}},
      {"the line after a marker is a name, even a marker", {".TOPIC:", ".TOPIC:", "body"}, {{".TOPIC:", {"body"}}}},
      {"a name keeps its blanks", {".TOPIC:", "  Contents  ", "x"}, {{"  Contents  ", {"x"}}}},
      {"a topic without body, before another and at the end",
       {".TOPIC:", "Empty", ".TOPIC:", "Next", "text", ".TOPIC:", "Last"},
       {{"Empty", {}}, {"Next", {"text"}}, {"Last", {}}}},
      {"a marker on the last line gives no topic", {".TOPIC:", "A", "one", "two", ".TOPIC:"}, {{"A", {"one", "two"}}}},
      {"names that occur twice are both indexed",
       {".TOPIC:", "Same", "first", ".TOPIC:", "Same", "second"},
       {{"Same", {"first"}}, {"Same", {"second"}}}},
      {"empty body lines count", {".TOPIC:", "A", "", "", ".TOPIC:", "B", ""}, {{"A", {"", ""}}, {"B", {""}}}},
  };
  // The cases share one fixture, so indexing must replace the entries of the case before;
  // leftovers would show up in the comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Index(HelpText(c.lines)), HelpIndexStatus::Ok);
    EXPECT_EQ(Topics(), c.topics);
  }
}

TEST_F(HelpIndexTest, BodyPositionIsJustAfterTheNameLine) {
  // The first body starts at 6 + 9 + 4 = 19, after junk, marker and name with their CR LF. The
  // second starts at 19 + 6 + 8 + 3 = 36, as its marker and name end in LF alone. The final x has
  // no line end and still counts as a line.
  ASSERT_EQ(Index("junk\r\n.TOPIC:\r\nAb\r\nline\r\n.TOPIC:\nCd\nx"), HelpIndexStatus::Ok);
  ASSERT_EQ(topics_.size(), 2u);
  EXPECT_EQ(topics_[0].bodyPosition, 19);
  EXPECT_EQ(topics_[0].lineCount, 1);
  EXPECT_EQ(topics_[1].bodyPosition, 36);
  EXPECT_EQ(topics_[1].lineCount, 1);
}

TEST_F(HelpIndexTest, AFileWithoutMarkerHoldsNoTopic) {
  // The last case has a marker but no line after it to give a name.
  for (const std::string bytes : {"", "Contents\r\nsome text\r\n", ".topic:\r\nContents\r\n", ".TOPIC:"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Index(bytes), HelpIndexStatus::NoTopics);
    EXPECT_TRUE(topics_.empty());
  }
}

TEST_F(HelpIndexTest, AnOverlongLineIsNeverAMarker) {
  // Cut at the length limit, this line would look like a marker with trailing blanks; only the x
  // past the limit tells it apart. It counts as one body line, so A has two with the one after it.
  const std::string padded = ".TOPIC:" + std::string(quarlo::kMaxHelpLineLength, ' ') + "x";
  ASSERT_EQ(Index(HelpText({".TOPIC:", "A", padded, "after"})), HelpIndexStatus::Ok);
  ASSERT_EQ(topics_.size(), 1u);
  EXPECT_EQ(topics_[0].lineCount, 2);
}

// Topic and line numbers are 16-bit: what goes beyond is left out, and
// nothing wraps round to a negative count.
TEST_F(HelpIndexTest, KeepsWhatFitsTheSixteenBitLimits) {
  std::string bytes = HelpText({".TOPIC:", "Long"});
  for (int line = 1; line <= quarlo::kMaxHelpTopicLines + 3; ++line) bytes += "line " + std::to_string(line) + "\r\n";
  for (int topic = 2; topic <= quarlo::kMaxHelpTopics + 3; ++topic) {
    bytes += HelpText({".TOPIC:", "T" + std::to_string(topic), "body"});
  }
  ASSERT_EQ(Index(bytes), HelpIndexStatus::Ok);

  ASSERT_EQ(topics_.size(), static_cast<std::size_t>(quarlo::kMaxHelpTopics));
  EXPECT_EQ(topics_[0].lineCount, quarlo::kMaxHelpTopicLines);
  std::vector<std::string> body;
  ASSERT_EQ(quarlo::LoadTopicLines(file_.Descriptor(), topics_[0], body), quarlo::HelpTopicStatus::Ok);
  EXPECT_EQ(body.back(), "line 32767");
  EXPECT_EQ(topics_[1].name, "T2");
  EXPECT_EQ(topics_.back().name, "T32767");
  // The topics left out must not add their lines to the last one kept.
  EXPECT_EQ(topics_.back().lineCount, 1);
}

}  // namespace
