// Search..., History... and Back: the dialog in its two modes, the history
// it lists and what choosing from it does.
#include <string>
#include <vector>

#include "tests/windows/help/viewer_fixture.h"
#include "windows/help/help_utils_dialog.h"

namespace {

using Rows = std::vector<std::string>;

// A, B and C, each linking to the next.
const std::vector<HelpTopicText> kChain = {
    {"A", {"Topic A", Link("B")}},
    {"B", {"Topic B", Link("C")}},
    {"C", {"Topic C", Link("A")}},
};

class SearchHistoryTest : public ViewerTest {
 protected:
  // What the dialog shows while it is up, read from inside its modal loop.
  struct Seen {
    // The defaults are the opposite of what the tests expect, here and in the copy flags below
    // that start as true, so a Look that found no dialog cannot pass for one that did.
    bool up = false;
    std::string caption;
    int row = 0, col = 0;
    Rows items;
    int selected = -1;
    bool searchShown = false, historyShown = false, topicLabelShown = false;
    bool copyAreaShown = true, copyLabelShown = true;
  };

  // Queues the reading as a step of the script. It has to stand between the key that opens the
  // dialog and the key that closes it, and seen is filled in only when run reaches that step.
  void Look() {
    s.then([this] {
      // If another window is in front the cast gives null and seen.up stays false, which the tests
      // assert before they trust the other fields.
      auto* dialog = dynamic_cast<quarlo::HelpUtilsDialog*>(s.app.activeWindow());
      if (!dialog) return;
      seen.up = true;
      seen.caption = dialog->caption;
      seen.row = dialog->row;
      seen.col = dialog->col;
      // Both lists exist in either mode, so the visible one tells which to read.
      tk::ListBox* list = dialog->lstSearch->visible ? dialog->lstSearch : dialog->lstHistory;
      for (int i = 0; i < list->listCount(); ++i) seen.items.push_back(list->list(i));
      seen.selected = list->listIndex();
      seen.searchShown = dialog->lstSearch->visible;
      seen.historyShown = dialog->lstHistory->visible;
      seen.topicLabelShown = dialog->lblSelectTopic->visible;
      seen.copyAreaShown = dialog->txtCopyArea->visible;
      seen.copyLabelShown = dialog->lblSelectText->visible;
    });
  }

  // Follows the first link of the page.
  void Follow() { s.keys({"Tab", "Enter"}).run(); }

  Seen seen;
};

TEST_F(SearchHistoryTest, SearchListsEveryTopicSortedWithDuplicates) {
  PutHelp({{"Zeta", {"z"}}, {"alpha", {"a"}}, {"Beta", {"first Beta"}}, {"beta", {"b"}}, {"Beta", {"second"}}});
  Open("Zeta");
  s.key("s");
  Look();
  s.key("Enter").run();
  ASSERT_TRUE(seen.up);
  EXPECT_EQ(seen.caption, "Search");
  EXPECT_EQ(seen.row, 3);
  EXPECT_EQ(seen.col, 12);
  // The order ignores case, and names that are then equal keep their order in the file: "Beta",
  // "beta", "Beta" stand here just as PutHelp wrote them.
  EXPECT_EQ(seen.items, (Rows{"alpha", "Beta", "beta", "Beta", "Zeta"}));
  EXPECT_EQ(seen.selected, 0);
  EXPECT_TRUE(seen.searchShown);
  EXPECT_FALSE(seen.historyShown);
  EXPECT_TRUE(seen.topicLabelShown);
  EXPECT_FALSE(seen.copyAreaShown);
  EXPECT_FALSE(seen.copyLabelShown);
  // Okay on the first entry shows it; the text has the focus again.
  EXPECT_EQ(viewer.caption, "Help: alpha");
  EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
  EXPECT_EQ(History(), (Rows{"alpha", "Zeta"}));
}

TEST_F(SearchHistoryTest, SearchChoosesByArrowsAndEnterOrByDoubleClick) {
  PutHelp({{"Zeta", {"z"}}, {"alpha", {"a"}}, {"Beta", {"first Beta"}}, {"Beta", {"second"}}});
  Open("Zeta");
  // The list reads alpha, Beta, Beta, Zeta with index 0 selected, so two Downs reach index 2, the
  // second "Beta".
  s.keys({"s", "Down", "Down", "Enter"}).run();
  // The second "Beta" of the list opens the first in the file.
  EXPECT_EQ(viewer.caption, "Help: Beta");
  EXPECT_EQ(PageRow(0), "first Beta");
  s.key("s").doubleClickItem("lstSearch", "Zeta").run();
  EXPECT_EQ(viewer.caption, "Help: Zeta");
  EXPECT_EQ(History(), (Rows{"Zeta", "Beta", "Zeta"}));
}

TEST_F(SearchHistoryTest, CancellingEitherListChangesNothing) {
  PutHelp(kChain);
  Open("A");
  Follow();
  Follow();  // A, B, C
  // Each list is left once by Esc and once by two Tabs to the button that cancels, pressed with
  // Enter or with Space. The lower and upper case T also show that the key works in both cases.
  for (std::vector<std::string_view> keys : {std::vector<std::string_view>{"s", "Esc"},
                                             {"s", "Tab", "Tab", "Enter"},
                                             {"t", "Down", "Esc"},
                                             {"T", "Tab", "Tab", "Space"}}) {
    SCOPED_TRACE(keys.front());
    for (std::string_view key : keys) s.key(key);
    s.run();
    EXPECT_EQ(viewer.caption, "Help: C");
    // The viewer is not opened again between the rounds, so an entry added by one round would
    // still show in the next.
    EXPECT_EQ(History(), (Rows{"C", "B", "A"}));
    EXPECT_EQ(s.app.activeWindow(), &viewer);
    EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
  }
}

TEST_F(SearchHistoryTest, HistoryListsTheLatestFirstWithThePreviousTopicSelected) {
  PutHelp(kChain);
  Open("A");
  Follow();
  // Button 2 is Back and button 3 is History. Two topics seen are enough for Back, while History
  // needs a third, as the check after the next Follow shows.
  EXPECT_TRUE(Enabled(2));
  EXPECT_FALSE(Enabled(3));
  s.key("t").run();  // disabled with two topics seen
  EXPECT_EQ(viewer.caption, "Help: B");
  Follow();
  EXPECT_TRUE(Enabled(3));
  s.key("t");
  Look();
  // The selection starts at index 1, the topic before the present one, so a single Down moves from
  // "B" to "A".
  s.keys({"Down", "Enter"}).run();
  ASSERT_TRUE(seen.up);
  EXPECT_EQ(seen.caption, "History");
  EXPECT_EQ(seen.items, (Rows{"C", "B", "A"}));
  EXPECT_EQ(seen.selected, 1);
  EXPECT_TRUE(seen.historyShown);
  EXPECT_FALSE(seen.searchShown);
  EXPECT_EQ(viewer.caption, "Help: A");
  // Choosing from the list puts the topic in front as a new visit and removes nothing, so "A" now
  // stands at both ends.
  EXPECT_EQ(History(), (Rows{"A", "C", "B", "A"}));
}

TEST_F(SearchHistoryTest, HistoryOkayAtOnceActsAsBack) {
  PutHelp(kChain);
  Open("A");
  Follow();
  Follow();
  s.keys({"t", "Enter"}).run();
  EXPECT_EQ(viewer.caption, "Help: B");
  // The topic shown is the one Back would give, but the record differs: "B" is added in front of
  // "C", where Back would have dropped "C" and left B, A.
  EXPECT_EQ(History(), (Rows{"B", "C", "B", "A"}));
}

TEST_F(SearchHistoryTest, BackReturnsAndFollowsTheHistory) {
  PutHelp(kChain);
  Open("A");
  EXPECT_FALSE(Enabled(2));
  Follow();
  s.key("b").run();
  EXPECT_EQ(viewer.caption, "Help: A");
  // Back takes the topic it leaves off the history instead of recording a new visit. One entry
  // remains, so there is nothing to go back to and the button goes off.
  EXPECT_EQ(History(), (Rows{"A"}));
  EXPECT_FALSE(Enabled(2));
  EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
  // By the button, with the mouse: the bar's third button.
  Follow();
  Follow();
  s.click("cmdButtonBar", 2).run();
  EXPECT_EQ(viewer.caption, "Help: B");
  EXPECT_EQ(History(), (Rows{"B", "A"}));
  EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
}

TEST_F(SearchHistoryTest, TheSameTopicTwiceIsRecordedTwice) {
  PutHelp({{"Contents", {"the contents"}}});
  Open("Contents");
  s.key("c").run();
  // The c key shows the contents again although they are already on show, and that counts as a
  // second visit. Back then has an entry to drop, though the caption stays the same.
  EXPECT_EQ(History(), (Rows{"Contents", "Contents"}));
  EXPECT_TRUE(Enabled(2));
  s.key("b").run();
  EXPECT_EQ(viewer.caption, "Help: Contents");
  EXPECT_EQ(History(), (Rows{"Contents"}));
}

TEST_F(SearchHistoryTest, TheHistoryKeepsTheLastTwentyTopics) {
  std::vector<HelpTopicText> topics;
  for (int n = 1; n <= 25; ++n) topics.push_back({"T" + std::to_string(n), {"topic " + std::to_string(n)}});
  PutHelp(topics);
  Open("T1");
  // The topics are shown by direct calls, without keys or links, so the history is filled by
  // HelpShowTopic itself.
  for (int n = 2; n <= 25; ++n) viewer.HelpShowTopic("T" + std::to_string(n));
  Rows latest;
  // Of 25 visits the last 20 remain, T25 down to T6; T1 to T5 have dropped off the old end.
  for (int n = 25; n >= 6; --n) latest.push_back("T" + std::to_string(n));
  EXPECT_EQ(History(), latest);
  s.key("t");
  Look();
  s.key("Esc").run();
  EXPECT_EQ(seen.items, latest);
}

TEST_F(SearchHistoryTest, TheDialogTakesTheViewersDialogColours) {
  PutHelp(kChain);
  Open("A");
  ASSERT_TRUE(viewer.HelpSetOptions({.dialogBack = tk::kBlue, .dialogFore = tk::kYellow, .flags = 3}));
  s.key("s");
  // The step below fills these by reference while the dialog is up, and they are checked after run
  // has closed it.
  tk::Cell item{}, label{}, inside{};
  s.then([&] {
    s.app.render();
    // The list's first row is 7 and holds the selected "A", so the row below it shows an entry in
    // the plain colours.
    item = s.cell(7 + 1, 14);  // "B", not selected
    label = s.cell(6, 16);     // "Select topic to display:"
    inside = s.cell(6, 60);
  });
  s.key("Esc").run();
  EXPECT_EQ(item.ch, 'B');
  EXPECT_EQ(item.bg, tk::kBlue);
  EXPECT_EQ(item.fg, tk::kYellow);
  EXPECT_EQ(label.ch, 'S');
  EXPECT_EQ(label.bg, tk::kBlue);
  EXPECT_EQ(label.fg, tk::kYellow);
  EXPECT_EQ(inside.bg, tk::kBlue);
}

}  // namespace
