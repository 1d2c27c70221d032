// The viewer: loading and its failures, the page and its scrolling, links
// by Tab, Enter and the mouse, the letter keys, the options, closing.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/windows/help/viewer_fixture.h"

namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;
using Rows = std::vector<std::string>;

struct LinkPlace {
  int line, column;
  std::string name;
};

const std::vector<HelpTopicText> kLinked = {
    {"Contents", {"Contents", "", "See " + Link("Alpha") + " and " + Link("Beta") + ".", "The end."}},
    {"Alpha", {"Alpha text", "Back to " + Link("Contents")}},
    {"Beta", {"Beta text", "On to " + Link("Gamma")}},
    {"Gamma", {"Gamma text"}},
};

TEST_F(ViewerTest, LoadsCentredAndShowsTheTopicAsked) {
  PutHelp(kLinked);
  Open("contents");
  ASSERT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.row, 3);
  EXPECT_EQ(viewer.col, 7);
  EXPECT_EQ(viewer.caption, "Help: contents");  // as asked, not as the file spells it
  EXPECT_NE(s.row(4).find(" Help: contents "), std::string::npos);
  EXPECT_EQ(Page(), (Rows{"Contents", "", "See ◄Alpha► and ◄Beta►.", "The end."}));
  EXPECT_NE(s.text(6, kInsideCol, 64).find("Contents"), std::string::npos);  // the buttons' captions
  EXPECT_NE(s.text(6, kInsideCol, 64).find("History..."), std::string::npos);
  // The text area in black on cyan, the bar grey.
  EXPECT_EQ(PageCell(0, 0).bg, tk::kCyan);
  EXPECT_EQ(PageCell(0, 0).fg, tk::kBlack);
  EXPECT_EQ(PageCell(13, 63).bg, tk::kCyan);
  EXPECT_EQ(viewer.bg, tk::kLightGrey);
  EXPECT_TRUE(Enabled(0));
  EXPECT_TRUE(Enabled(1));
  EXPECT_FALSE(Enabled(2));
  EXPECT_FALSE(Enabled(3));
  EXPECT_TRUE(Enabled(4));
  EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
  EXPECT_TRUE(viewer.Engine().IsOpen());
  EXPECT_TRUE(s.boxes().empty());
}

TEST_F(ViewerTest, AMissingHelpFileIsReportedAndTheViewerDoesNotOpen) {
  s.answer(tk::kOk);
  Open("Contents");
  EXPECT_FALSE(viewer.isLoaded());
  EXPECT_EQ(BoxesFrom(0),
            (Boxes{{"Help", "Help file " + std::filesystem::current_path().string() + "/QUARLO.HLP not found."}}));
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kOkOnly);
  EXPECT_FALSE(viewer.Engine().IsOpen());
}

TEST_F(ViewerTest, AFileWithoutTopicsLeavesTheViewerOpenAndEmpty) {
  Put("QUARLO.HLP", "no marker line here\r\n");
  s.answer(tk::kOk);
  Open("Contents");
  EXPECT_EQ(BoxesFrom(0), (Boxes{{"Help", "QUARLO.HLP is not a valid Help file."}}));
  ASSERT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.caption, "Help");
  EXPECT_TRUE(Page().empty());
  EXPECT_FALSE(Enabled(0));
  EXPECT_FALSE(Enabled(1));
  // Fifty empty lines to scroll through.
  EXPECT_EQ(viewer.vscHelp->max, 50 - kPageHeight + 1);
}

TEST_F(ViewerTest, ATopicNotInTheFileLeavesThePageAsItWas) {
  PutHelp(kLinked);
  Open("Contents");
  s.key("Tab").run();  // Alpha
  s.answer(tk::kOk);
  viewer.HelpShowTopic("Nowhere");
  s.run();
  EXPECT_EQ(BoxesFrom(0), (Boxes{{"Help", "Help topic 'Nowhere' not found."}}));
  EXPECT_EQ(viewer.caption, "Help: Contents");
  EXPECT_EQ(viewer.SelectedLink().name, "Alpha");
  EXPECT_EQ(History(), (Rows{"Contents"}));
  EXPECT_EQ(PageRow(2), "See ◄Alpha► and ◄Beta►.");
}

TEST_F(ViewerTest, ScrollKeysStopAtTheEndsOfTheTopic) {
  struct Case {
    int lines;
    std::vector<std::string_view> keys;
    int max;
    int top;
  } cases[] = {
      {5, {"Down", "PageDown", "Ctrl+End"}, 1, 1},  // shorter than the page
      {14, {"Down", "PageDown"}, 1, 1},             // exactly the page
      {15, {"Down", "Down", "Down"}, 2, 2},         // one line more
      {15, {"PageDown", "Up", "Up"}, 2, 1},
      {40, {"PageDown", "PageDown", "PageDown"}, 27, 27},
      {40, {"PageDown", "Down", "PageUp"}, 27, 2},
      {40, {"Ctrl+End", "Up"}, 27, 26},
      {40, {"Ctrl+End", "Ctrl+Home"}, 27, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines");
    PutHelp({{"Contents", NumberedLines(c.lines)}});
    Open("Contents");
    for (std::string_view key : c.keys) s.key(key);
    s.run();
    EXPECT_EQ(viewer.vscHelp->max, c.max);
    EXPECT_EQ(viewer.TopLine(), c.top);
    EXPECT_EQ(PageRow(0), "line " + std::to_string(c.top));
    const int last = std::min(c.lines, c.top + kPageHeight - 1);
    EXPECT_EQ(PageRow(last - c.top), "line " + std::to_string(last));
    // Rows below the last line are blank.
    for (int r = last - c.top + 1; r < kPageHeight; ++r) EXPECT_EQ(PageRow(r), "") << r;
    viewer.HelpClose();
  }
}

TEST_F(ViewerTest, TabWalksTheLinksAndWrapsRound) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string_view> keys;
    LinkPlace selected;
  } cases[] = {
      {{"no links at all"}, {"Tab"}, {0, 0, ""}},
      {{"one " + Link("Alpha")}, {"Tab"}, {1, 6, "Alpha"}},
      {{"one " + Link("Alpha")}, {"Tab", "Tab"}, {1, 6, "Alpha"}},  // found again past the end
      {{Link("Alpha") + " " + Link("Beta"), "", Link("Gamma")}, {"Tab", "Tab"}, {1, 10, "Beta"}},
      {{Link("Alpha") + " " + Link("Beta"), "", Link("Gamma")}, {"Tab", "Tab", "Tab", "Tab"}, {1, 2, "Alpha"}},
      {{Link("Alpha") + " " + Link("Beta"), "", Link("Gamma")}, {"Shift+Tab"}, {3, 2, "Gamma"}},
      {{Link("Alpha") + " " + Link("Beta"), "", Link("Gamma")}, {"Tab", "Shift+Tab"}, {3, 2, "Gamma"}},
      {{Link("Alpha") + " " + Link("Beta"), "", Link("Gamma")}, {"Shift+Tab", "Shift+Tab"}, {1, 10, "Beta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines[0] << " / " << c.keys.size() << " keys");
    PutHelp({{"Contents", c.lines}, {"Alpha", {}}, {"Beta", {}}, {"Gamma", {}}});
    Open("Contents");
    for (std::string_view key : c.keys) s.key(key);
    s.run();
    EXPECT_EQ(viewer.SelectedLink().line, c.selected.line);
    EXPECT_EQ(viewer.SelectedLink().column, c.selected.column);
    EXPECT_EQ(viewer.SelectedLink().name, c.selected.name);
    EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);  // Tab never leaves the text
    if (c.selected.line != 0) {
      // The name in bright white, its triangles in the text colour.
      const int r = c.selected.line - 1, x = c.selected.column - 1;
      EXPECT_EQ(PageCell(r, x).fg, tk::kWhite);
      EXPECT_EQ(PageCell(r, x + static_cast<int>(c.selected.name.size()) - 1).fg, tk::kWhite);
      EXPECT_EQ(PageCell(r, x - 1).fg, tk::kBlack);
      EXPECT_EQ(PageCell(r, x + static_cast<int>(c.selected.name.size())).fg, tk::kBlack);
      EXPECT_EQ(PageCell(r, x).bg, tk::kCyan);
    }
    viewer.HelpClose();
  }
}

TEST_F(ViewerTest, ShiftTabReachesALinkFarBelowThePage) {
  std::vector<std::string> lines = NumberedLines(60);
  lines[49] = "far down " + Link("Alpha");
  PutHelp({{"Contents", lines}, {"Alpha", {"Alpha text"}}});
  Open("Contents");
  s.key("Shift+Tab").run();
  EXPECT_EQ(viewer.SelectedLink().line, 50);
  EXPECT_EQ(viewer.TopLine(), 50 - kPageHeight + 1);
  EXPECT_EQ(viewer.vscHelp->value(), 50 - kPageHeight + 1);
  EXPECT_EQ(PageRow(kPageHeight - 1), "far down ◄Alpha►");
  EXPECT_EQ(PageCell(kPageHeight - 1, 10).fg, tk::kWhite);
  // Enter follows it from wherever the page stands.
  s.keys({"Ctrl+Home", "Enter"}).run();
  EXPECT_EQ(viewer.caption, "Help: Alpha");
}

TEST_F(ViewerTest, ALinkWithoutItsEndIsReportedAndTheSelectionStays) {
  PutHelp({{"Contents",
            {Link("Alpha"),
             "broken \x11"
             "Beta"}},
           {"Alpha", {}}});
  Open("Contents");
  s.answer(tk::kOk).keys({"Tab", "Tab"}).run();
  EXPECT_EQ(BoxesFrom(0), (Boxes{{"Help", "No topic end marker found."}}));
  EXPECT_EQ(viewer.SelectedLink().name, "Alpha");
  EXPECT_EQ(viewer.SelectedLink().line, 1);
}

TEST_F(ViewerTest, EnterFollowsTheSelectedLinkOnce) {
  PutHelp(kLinked);
  Open("Contents");
  s.keys({"Tab", "Tab", "Enter"}).run();
  EXPECT_EQ(viewer.caption, "Help: Beta");
  EXPECT_EQ(Page(), (Rows{"Beta text", "On to ◄Gamma►"}));
  // Showing a topic clears the selection: Enter does nothing until Tab.
  s.key("Enter").run();
  EXPECT_EQ(viewer.caption, "Help: Beta");
  EXPECT_EQ(viewer.SelectedLink().line, 0);
  s.keys({"Tab", "Enter"}).run();
  EXPECT_EQ(viewer.caption, "Help: Gamma");
  EXPECT_EQ(History(), (Rows{"Gamma", "Beta", "Contents"}));
}

TEST_F(ViewerTest, AClickOnALinkFollowsItAndElsewhereClearsTheSelection) {
  // Row 2 reads "See ◄Alpha► and ◄Beta►.": Alpha's triangles at columns 4
  // and 10, Beta's at 16 and 21.
  struct Case {
    int row, x;
    std::string caption;  // after the click
    std::string selected;
  } cases[] = {
      {2, 5, "Help: Alpha", ""},                                          // on the name
      {2, 4, "Help: Alpha", ""},                                          // on its start triangle
      {2, 10, "Help: Alpha", ""},                                         // on its end triangle
      {2, 19, "Help: Beta", ""},          {2, 13, "Help: Contents", ""},  // the text between the links
      {2, 1, "Help: Contents", ""},                                       // before the first link
      {2, 23, "Help: Contents", ""},                                      // after the last one
      {10, 3, "Help: Contents", "Alpha"},                                 // below the last line: nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << ", column " << c.x);
    PutHelp(kLinked);
    Open("Contents");
    s.key("Tab").run();  // Alpha selected
    ClickPage(c.row, c.x);
    EXPECT_EQ(viewer.caption, c.caption);
    EXPECT_EQ(viewer.SelectedLink().name, c.selected);
    EXPECT_TRUE(s.boxes().empty());
    viewer.HelpClose();
  }
}

TEST_F(ViewerTest, AfterAClickBetweenLinksEnterDoesNothing) {
  PutHelp(kLinked);
  Open("Contents");
  s.key("Tab").run();
  ClickPage(2, 13);
  EXPECT_NE(PageCell(2, 5).fg, tk::kWhite);  // no highlight left behind
  s.key("Enter").run();
  EXPECT_EQ(viewer.caption, "Help: Contents");
  // Tab goes on from the link selected before.
  s.key("Tab").run();
  EXPECT_EQ(viewer.SelectedLink().name, "Beta");
}

TEST_F(ViewerTest, AClickedLinkToAMissingTopicIsTheSelectionHighlighted) {
  PutHelp({{"Contents", {Link("Alpha") + " " + Link("Nowhere")}}, {"Alpha", {}}});
  Open("Contents");
  s.key("Tab").run();  // Alpha, at column 2
  s.answer(tk::kOk);
  ClickPage(0, 10);  // on "Nowhere"
  EXPECT_EQ(BoxesFrom(0), (Boxes{{"Help", "Help topic 'Nowhere' not found."}}));
  EXPECT_EQ(viewer.SelectedLink().line, 1);
  EXPECT_EQ(viewer.SelectedLink().column, 10);
  EXPECT_EQ(viewer.SelectedLink().name, "Nowhere");
  viewer.HelpDisplayPage(1, 1);  // drawn again
  s.run();
  EXPECT_EQ(PageRow(0), "◄Alpha► ◄Nowhere►");
  EXPECT_EQ(PageCell(0, 9).fg, tk::kWhite);
  EXPECT_NE(PageCell(0, 1).fg, tk::kWhite);
}

TEST_F(ViewerTest, ATopicWithoutLinesShowsAnEmptyPage) {
  PutHelp({{"Contents", {"Some text", Link("Empty")}}, {"Empty", {}}});
  Open("Contents");
  s.keys({"Tab", "Enter"}).run();
  EXPECT_EQ(viewer.caption, "Help: Empty");
  EXPECT_TRUE(Page().empty());
  s.keys({"Down", "PageDown", "Tab"}).run();
  EXPECT_TRUE(s.boxes().empty());
}

TEST_F(ViewerTest, LetterKeysPressOnlyButtonsShownAndEnabled) {
  PutHelp(kLinked);
  Open("Alpha");
  s.keys({"b", "t"}).run();  // Back and History are disabled
  EXPECT_EQ(viewer.caption, "Help: Alpha");
  s.key("C").run();
  EXPECT_EQ(viewer.caption, "Help: Contents");
  s.key("b").run();
  EXPECT_EQ(viewer.caption, "Help: Alpha");
  // Print hidden by its flag: "p" prints nothing.
  tk::SetPrinterDestination(PathOf("printed.txt"));
  ASSERT_TRUE(viewer.HelpSetOptions({.flags = quarlo::kHelpEscCloses | quarlo::kHelpUnloadOnClose | 128}));
  s.key("p").run();
  EXPECT_FALSE(std::filesystem::exists(PathOf("printed.txt")));
  EXPECT_FALSE(viewer.cmdButtonBar[4]->visible);
  s.key("P").run();
  EXPECT_FALSE(std::filesystem::exists(PathOf("printed.txt")));
}

TEST_F(ViewerTest, HiddenButtonsArePackedFromTheLeft) {
  PutHelp(kLinked);
  Open("Contents");
  struct Case {
    int flags;
    std::vector<int> columns;  // -1 hidden
    int barHeight;
  } cases[] = {
      {3, {0, 13, 26, 39, 52}, 3},
      {3 | 8 | 32, {-1, 0, -1, 13, 26}, 3},
      {3 | 16 | 64 | 128, {0, -1, 13, -1, -1}, 3},
      {3 | 8 | 16 | 32 | 64 | 128, {-1, -1, -1, -1, -1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_TRUE(viewer.HelpSetOptions({.flags = static_cast<std::int16_t>(c.flags)}));
    for (int b = 0; b < 5; ++b) {
      EXPECT_EQ(viewer.cmdButtonBar[b]->visible, c.columns[b] >= 0) << b;
      if (c.columns[b] >= 0) {
        EXPECT_EQ(viewer.cmdButtonBar[b]->col, c.columns[b]) << b;
      }
    }
    EXPECT_EQ(viewer.Engine().Options().barHeight, c.barHeight);
  }
  // With every button hidden the text takes the whole inside at the next resize.
  viewer.move(viewer.row, viewer.col, viewer.height, viewer.width);
  s.run();
  EXPECT_EQ(viewer.pctBackground->row, 0);
  EXPECT_EQ(viewer.pctBackground->height, 17);
  EXPECT_EQ(s.text(kInsideRow, kInsideCol, 8), "Contents");
}

TEST_F(ViewerTest, OptionsColourTheTextAndTheBarAndSkipColoursOutOfRange) {
  PutHelp(kLinked);
  Open("Contents");
  ASSERT_TRUE(viewer.HelpSetOptions({.textBack = 1,
                                     .textFore = 14,
                                     .dialogBack = 99,
                                     .dialogFore = -1,
                                     .barColour = 2,
                                     .linkColour = 12,
                                     .flags = 3}));
  s.key("Tab").run();
  EXPECT_EQ(PageCell(0, 0).bg, tk::kBlue);
  EXPECT_EQ(PageCell(0, 0).fg, tk::kYellow);
  EXPECT_EQ(PageCell(2, 5).fg, tk::kLightRed);
  EXPECT_EQ(viewer.bg, tk::kGreen);
  EXPECT_EQ(viewer.cmdButtonBar[2]->bg, tk::kGreen);
  EXPECT_EQ(viewer.Engine().Options().dialogBack, 7);
  EXPECT_EQ(viewer.Engine().Options().dialogFore, 0);
}

TEST_F(ViewerTest, OptionsWithoutAHelpFileAreRefused) {
  PutHelp(kLinked);
  Open("Contents");
  s.key("Esc").run();  // closes the file with the viewer
  s.answer(tk::kOk);
  EXPECT_FALSE(viewer.HelpSetOptions({.flags = 1}));
  EXPECT_EQ(BoxesFrom(0), (Boxes{{"Help",
                                  "You must call the HelpRegister procedure before calling HelpSetOptions.  "
                                  "Proposed settings ignored."}}));
  EXPECT_TRUE(viewer.Engine().Options().unloadOnClose);
}

TEST_F(ViewerTest, EscClosesAndUnloadsTheViewerWithItsFile) {
  PutHelp(kLinked);
  Open("Contents");
  s.key("Esc").run();
  EXPECT_FALSE(viewer.isLoaded());
  EXPECT_FALSE(viewer.Engine().IsOpen());
  // Opened again it reads the clipboard afresh and starts a new history.
  Open("Beta");
  EXPECT_EQ(viewer.caption, "Help: Beta");
  EXPECT_EQ(History(), (Rows{"Beta"}));
}

TEST_F(ViewerTest, WhatClosingDoesFollowsTheFlags) {
  struct Case {
    int flags;
    bool escCloses;
    bool stillLoaded;  // after Esc, or the close box where Esc does nothing
  } cases[] = {
      {0, false, true},   // Esc ignored; the close box only hides
      {1, true, true},    // Esc hides
      {2, false, false},  // Esc ignored; the close box unloads
      {3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    PutHelp(kLinked);
    Open("Contents");
    s.keys({"Tab", "Enter"}).run();  // Alpha
    ASSERT_TRUE(viewer.HelpSetOptions({.flags = static_cast<std::int16_t>(c.flags)}));
    s.key("Esc").run();
    EXPECT_EQ(viewer.isVisible(), !c.escCloses);
    if (!c.escCloses) s.click(4, 9).run();  // the close box [■]
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_EQ(viewer.isLoaded(), c.stillLoaded);
    EXPECT_EQ(viewer.Engine().IsOpen(), c.stillLoaded);
    if (c.stillLoaded) {
      // Shown again it comes back as it was, without reading the clipboard.
      Open("Gamma");
      EXPECT_EQ(viewer.caption, "Help: Alpha");
      EXPECT_EQ(History(), (Rows{"Alpha", "Contents"}));
      // Unloaded by its options, not by HelpClose, whose mark would stay for the next case.
      ASSERT_TRUE(viewer.HelpSetOptions({.flags = quarlo::kHelpUnloadOnClose}));
      viewer.unload();
      EXPECT_FALSE(viewer.isLoaded());
    }
  }
}

TEST_F(ViewerTest, SurvivesItsFileFailingUnderItsOwnHandler) {
  PutHelp({{"Contents", {Link("Last")}}, {"Padding", NumberedLines(200)}, {"Last", {"the last topic"}}});
  Open("Contents");
  // The file loses its end while it is open: the topic cannot be read.
  std::filesystem::resize_file(PathOf("QUARLO.HLP"), 40);
  s.answer(tk::kOk).keys({"Tab", "Enter"}).run();
  EXPECT_EQ(BoxesFrom(0), (Boxes{{"Help", "Insufficient memory to display Help."}}));
  EXPECT_FALSE(viewer.isLoaded());
  EXPECT_FALSE(viewer.Engine().IsOpen());
}

TEST_F(ViewerTest, WideLinesScrollSideways) {
  const std::string wide = std::string(70, 'x') + "END";
  const std::string far = std::string(80, ' ') + Link("Alpha");
  PutHelp({{"Contents", {wide, far, Link("Beta")}}, {"Alpha", {}}, {"Beta", {}}});
  Open("Contents");
  s.key("End").run();
  const int rightmost = static_cast<int>(far.size()) - kPageWidth + 1;
  EXPECT_EQ(viewer.LeftColumn(), rightmost);
  s.key("Right").run();
  EXPECT_EQ(viewer.LeftColumn(), rightmost);
  s.keys({"Home", "Right", "Right"}).run();
  EXPECT_EQ(viewer.LeftColumn(), 3);
  EXPECT_EQ(PageRow(0), std::string(64, 'x'));
  s.keys({"Left", "Left", "Left"}).run();
  EXPECT_EQ(viewer.LeftColumn(), 1);
  // A link beyond the right edge brings the page over to it.
  s.key("Tab").run();
  EXPECT_EQ(viewer.SelectedLink().name, "Alpha");
  EXPECT_EQ(viewer.LeftColumn(), 82 - kPageWidth + 5 + 1);
  EXPECT_EQ(PageCell(1, 82 - viewer.LeftColumn()).fg, tk::kWhite);
  // And the next one, near the left edge, brings it back.
  s.key("Tab").run();
  EXPECT_EQ(viewer.SelectedLink().name, "Beta");
  EXPECT_EQ(viewer.LeftColumn(), 1);
  EXPECT_EQ(PageRow(2), "◄Beta►");
}

}  // namespace
