/*
 * Checks the link functions on lines held in memory: finding the marks in a line, stepping from
 * link to link, scrolling a page to a link and telling which link a clicked cell belongs to. Lines
 * and columns count from 1, and a link's column is that of the first character of its name, one
 * past the start mark. Test lines are written with < and >, which must go through L to become the
 * real marks.
 */
#include "help/help_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quarlo::HelpLink;
using quarlo::LinkClick;
using quarlo::LinkSearch;
using Lines = std::vector<std::string>;

// Links written readably: "<" is the start character, ">" the end one.
std::string L(std::string text) {
  for (char& ch : text) {
    if (ch == '<') ch = quarlo::kLinkStart;
    if (ch == '>') ch = quarlo::kLinkEnd;
  }
  return text;
}

HelpLink Link(int line, int column, const std::string& name) { return {line, column, name}; }

void ExpectLink(const HelpLink& actual, const HelpLink& expected) {
  EXPECT_EQ(actual.line, expected.line);
  EXPECT_EQ(actual.column, expected.column);
  EXPECT_EQ(actual.name, expected.name);
}

TEST(FindLinks, SeveralOnALineLeftToRight) {
  // "See" and a blank fill columns 1 to 4 and the start mark column 5, so the first name is at 6.
  // The last mark has no end: it is still reported, with the rest of the line as its name and
  // ended false.
  const auto marks = quarlo::FindLinks(L("See <Loan Calculator> and <Keys>, or <broken"), 4);
  ASSERT_EQ(marks.size(), 3u);
  ExpectLink(marks[0].link, Link(4, 6, "Loan Calculator"));
  EXPECT_TRUE(marks[0].ended);
  ExpectLink(marks[1].link, Link(4, 28, "Keys"));
  EXPECT_TRUE(marks[1].ended);
  EXPECT_EQ(marks[2].link.name, "broken");
  EXPECT_FALSE(marks[2].ended);
  EXPECT_TRUE(quarlo::FindLinks("no links here", 1).empty());
}

// A topic with links at: line 1 col 3 "A"; line 1 col 7 "B"; line 4
// col 2 "C"; line 30 col 5 "Far".
const Lines kTopic = [] {
  Lines lines = {L(" <A> <B> x"), "plain", "", L("<C>")};
  while (lines.size() < 29) lines.push_back("filler");
  lines.push_back(L("   <Far>"));
  return lines;
}();

TEST(NextLink, TabAndShiftTabWrapRoundTheTopic) {
  struct Case {
    const char* what;
    HelpLink selected;
    bool backwards;
    HelpLink found;
  } cases[] = {
      {"first link", {}, false, Link(1, 3, "A")},
      {"Shift+Tab with none selected takes the last link, far below", {}, true, Link(30, 5, "Far")},
      {"next on the same line", Link(1, 3, "A"), false, Link(1, 7, "B")},
      {"next on a later line", Link(1, 7, "B"), false, Link(4, 2, "C")},
      {"past the last link back to the first", Link(30, 5, "Far"), false, Link(1, 3, "A")},
      {"previous on the same line", Link(1, 7, "B"), true, Link(1, 3, "A")},
      {"previous on an earlier line", Link(30, 5, "Far"), true, Link(4, 2, "C")},
      {"before the first link round to the last", Link(1, 3, "A"), true, Link(30, 5, "Far")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A default HelpLink stands for no selection: forwards the search gives the first link,
    // backwards the last.
    const auto result = quarlo::NextLink(kTopic, c.selected, c.backwards);
    ASSERT_EQ(result.status, LinkSearch::Found);
    ExpectLink(result.link, c.found);
  }
}

TEST(NextLink, ALoneLinkIsFoundAgainAndNoLinkIsNothing) {
  const Lines one = {"text", L("a <Only> link")};
  for (bool backwards : {false, true}) {
    const auto first = quarlo::NextLink(one, {}, backwards);
    ASSERT_EQ(first.status, LinkSearch::Found);
    // Starting from the only link, the search goes all the way round and comes back to it instead
    // of giving None.
    const auto again = quarlo::NextLink(one, first.link, backwards);
    ASSERT_EQ(again.status, LinkSearch::Found);
    ExpectLink(again.link, Link(2, 4, "Only"));
  }
  EXPECT_EQ(quarlo::NextLink({"no", "links"}, {}, false).status, LinkSearch::None);
  EXPECT_EQ(quarlo::NextLink({}, {}, true).status, LinkSearch::None);
}

TEST(NextLink, AStartWithoutEndIsReported) {
  const Lines lines = {L("<Good> then <broken")};
  // Going forwards from Good, the search meets the broken mark before it could wrap round, and
  // reports it rather than passing over it.
  const auto result = quarlo::NextLink(lines, Link(1, 2, "Good"), false);
  EXPECT_EQ(result.status, LinkSearch::NoEndMarker);
}

TEST(NextLink, AdjacentLinksAndAnEmptyName) {
  const Lines lines = {L("<X><Y><>")};
  auto result = quarlo::NextLink(lines, Link(1, 2, "X"), false);
  ExpectLink(result.link, Link(1, 5, "Y"));
  result = quarlo::NextLink(lines, result.link, false);
  ASSERT_EQ(result.status, LinkSearch::Found);
  ExpectLink(result.link, Link(1, 8, ""));  // opens nothing
}

TEST(BringLinkIntoView, ScrollsJustEnoughToShowTheLink) {
  struct Case {
    const char* what;
    quarlo::HelpPagePosition page;
    HelpLink link;
    quarlo::HelpPagePosition moved;
  } cases[] = {
      {"on the page", {5, 1}, Link(10, 3, "A"), {5, 1}},
      {"above the page", {5, 1}, Link(2, 3, "A"), {2, 1}},
      {"below the page", {5, 1}, Link(30, 3, "A"), {30 - 14 + 1, 1}},
      {"the last row", {5, 1}, Link(18, 3, "A"), {5, 1}},
      {"right of the page, fits from column 1", {1, 20}, Link(1, 10, "Name"), {1, 1}},
      {"far right: the end triangle on the last column", {1, 1}, Link(1, 100, "Name"), {1, 100 - 64 + 4 + 1}},
      // A name that would end just past the edge from column 1: the page
      // cannot start left of the text.
      {"left of the page, one column too long to fit", {1, 30}, Link(1, 20, std::string(43, 'n')), {1, 1}},
      {"left of the page, the end triangle on the last column from column 1", {1, 80}, Link(1, 59, "Name"), {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto moved = quarlo::BringLinkIntoView(c.page, 14, 64, c.link);
    EXPECT_EQ(moved.topLine, c.moved.topLine);
    EXPECT_EQ(moved.leftColumn, c.moved.leftColumn);
  }
}

TEST(LinkAtCell, ClicksOnLinksTheirTrianglesAndBetween) {
  const Lines lines = {L("go <One> or <Two> now"), "plain"};
  struct Case {
    const char* what;
    int line;
    int column;
    LinkClick kind;
    const char* name;
  } cases[] = {
      {"on the name", 1, 6, LinkClick::OnLink, "One"},
      {"on the start triangle", 1, 4, LinkClick::OnLink, "One"},
      {"on the end triangle", 1, 8, LinkClick::OnLink, "One"},
      {"between two links", 1, 10, LinkClick::NotOnLink, ""},
      {"before the first link", 1, 1, LinkClick::NotOnLink, ""},
      {"on the second link", 1, 15, LinkClick::OnLink, "Two"},
      {"after the last link", 1, 19, LinkClick::NotOnLink, ""},
      {"beyond the end of the line", 1, 60, LinkClick::NotOnLink, ""},
      {"a line without links", 2, 2, LinkClick::NotOnLink, ""},
      {"below the last line", 3, 1, LinkClick::BeyondText, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both marks count as part of the link: One covers columns 4 to 8. A cell past the end of a
    // line is merely not on a link, while a line number past the last line gives BeyondText.
    const auto result = quarlo::LinkAtCell(lines, c.line, c.column);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.link.name, c.name);
  }
}

}  // namespace
