/*
 * Checks the list of shown topics on its own, with no viewer or file. Each test records topics
 * oldest first, then checks what comes back newest first, what the number of entries allows, or
 * what going back removes.
 */
#include "help/help_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quarlo::HelpHistory;
using Names = std::vector<std::string>;

HelpHistory Seen(const Names& topics) {
  HelpHistory history;
  for (const std::string& topic : topics) history.Record(topic);
  return history;
}

TEST(HelpHistory, MostRecentFirstWithRepeats) {
  EXPECT_EQ(Seen({"A", "B", "C"}).MostRecentFirst(), (Names{"C", "B", "A"}));
  EXPECT_EQ(Seen({"A", "A", "B", "A"}).MostRecentFirst(), (Names{"A", "B", "A", "A"}));
}

TEST(HelpHistory, KeepsTheLastTwenty) {
  HelpHistory history;
  for (int topic = 1; topic <= 25; ++topic) history.Record("T" + std::to_string(topic));
  const Names names = history.MostRecentFirst();
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "T25");
  EXPECT_EQ(names.back(), "T6");
}

// Back needs two entries, one to leave and one to return to; the history list needs three.
TEST(HelpHistory, BackAndHistoryFollowTheCount) {
  struct Case {
    Names seen;
    bool back;
    bool list;
  } cases[] = {{{}, false, false}, {{"A"}, false, false}, {{"A", "B"}, true, false}, {{"A", "B", "C"}, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen.size());
    const HelpHistory history = Seen(c.seen);
    EXPECT_EQ(history.BackEnabled(), c.back);
    EXPECT_EQ(history.HistoryEnabled(), c.list);
  }
}

TEST(HelpHistory, BackDropsTheCurrentTopicAndReturnsTheOneBefore) {
  HelpHistory history = Seen({"A", "B", "C"});
  // TakeBack removes two entries, C and B, and hands B to the caller, who records it again on
  // showing it. Were B left in, it would then stand there twice.
  EXPECT_EQ(history.TakeBack(), "B");
  EXPECT_EQ(history.MostRecentFirst(), Names{"A"});
  history.Record("B");  // showing it records it again
  EXPECT_EQ(history.TakeBack(), "A");
  EXPECT_EQ(history.Count(), 0);
  EXPECT_EQ(history.TakeBack(), std::nullopt);

  HelpHistory twice = Seen({"A", "A"});  // the same topic twice: Back shows it again
  EXPECT_EQ(twice.TakeBack(), "A");
}

}  // namespace
