// Links inside topic text: character 17 (a triangle pointing left), the
// name of the topic it opens, character 16 (a triangle pointing right), all
// on one line; a line may hold several. The triangles are part of the text
// and are shown as they are.
//
// Lines and columns are counted from 1, as the viewer counts them; `lines`
// are the topic's lines as loaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

inline constexpr char kLinkStart = '\x11';
inline constexpr char kLinkEnd = '\x10';

struct HelpLink {
  int line = 0;    // 0: no link
  int column = 0;  // the first character of the name, just after the start
  std::string name;
};

struct HelpLinkMark {
  HelpLink link;
  bool ended = false;  // an end character follows on the line
};

// Every start character of the line with the name up to the first end
// character after it, left to right.
std::vector<HelpLinkMark> FindLinks(std::string_view line, int lineNumber);

enum class LinkSearch {
  None,  // the topic holds no link: nothing happens
  Found,
  NoEndMarker,  // "No topic end marker found."; the selection stays
};

struct LinkSearchResult {
  LinkSearch status = LinkSearch::None;
  HelpLink link;
};

// Tab (forwards) and Shift+Tab (backwards) from the selected link, or from
// none when its line is 0. Forwards takes the next start character after the
// selected one's name begins, backwards the one before it; past either end
// of the topic the search wraps round once, so a lone link is found again.
LinkSearchResult NextLink(const std::vector<std::string>& lines, const HelpLink& selected, bool backwards);

struct HelpPagePosition {
  int topLine = 1;
  int leftColumn = 1;
};

// The page moved just enough to show the link, in a text area of `height`
// rows and `width` columns.
HelpPagePosition BringLinkIntoView(HelpPagePosition page, int height, int width, const HelpLink& link);

enum class LinkClick {
  BeyondText,  // below the last line: nothing happens
  NotOnLink,   // the selected link's name is cleared
  OnLink,
};

struct LinkClickResult {
  LinkClick kind = LinkClick::BeyondText;
  HelpLink link;
};

// A mouse click on topic line `line`, text column `column`. A click on a
// link's triangles counts as a click on the link.
LinkClickResult LinkAtCell(const std::vector<std::string>& lines, int line, int column);

}  // namespace quarlo
