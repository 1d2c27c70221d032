#include "help/help_links.h"

#include <algorithm>
#include <utility>

namespace quarlo {
namespace {

struct StartMark {
  int line;
  std::size_t at;  // 0-based place of the start character
};

std::vector<StartMark> StartMarks(const std::vector<std::string>& lines) {
  std::vector<StartMark> marks;
  for (std::size_t number = 0; number < lines.size(); ++number) {
    const std::string& text = lines[number];
    for (std::size_t at = text.find(kLinkStart); at != std::string::npos; at = text.find(kLinkStart, at + 1)) {
      marks.push_back({static_cast<int>(number + 1), at});
    }
  }
  return marks;
}

// The name runs from just after the start character to the first end
// character; a link written with no name between its triangles has an empty
// name, which opens nothing.
bool LinkFrom(std::string_view text, int lineNumber, std::size_t startAt, HelpLink& link) {
  const std::size_t endAt = text.find(kLinkEnd, startAt + 1);
  link.line = lineNumber;
  link.column = static_cast<int>(startAt) + 2;
  if (endAt == std::string_view::npos) {
    link.name.assign(text.substr(startAt + 1));
    return false;
  }
  link.name.assign(text.substr(startAt + 1, endAt - startAt - 1));
  return true;
}

}  // namespace

std::vector<HelpLinkMark> FindLinks(std::string_view line, int lineNumber) {
  std::vector<HelpLinkMark> marks;
  for (std::size_t at = line.find(kLinkStart); at != std::string_view::npos; at = line.find(kLinkStart, at + 1)) {
    HelpLinkMark mark;
    mark.ended = LinkFrom(line, lineNumber, at, mark.link);
    marks.push_back(std::move(mark));
  }
  return marks;
}

LinkSearchResult NextLink(const std::vector<std::string>& lines, const HelpLink& selected, bool backwards) {
  const std::vector<StartMark> marks = StartMarks(lines);
  if (marks.empty()) return {};
  const StartMark* found = nullptr;
  if (selected.line == 0) {
    found = backwards ? &marks.back() : &marks.front();
  } else {
    const int line = selected.line;
    // The selected start character stands just before the column.
    const std::size_t startAt = selected.column >= 2 ? static_cast<std::size_t>(selected.column - 2) : 0;
    if (backwards) {
      for (auto mark = marks.rbegin(); mark != marks.rend() && found == nullptr; ++mark) {
        if (mark->line < line || (mark->line == line && mark->at < startAt)) found = &*mark;
      }
      if (found == nullptr) found = &marks.back();
    } else {
      // The search goes on two characters after the start character.
      for (const StartMark& mark : marks) {
        if (mark.line > line || (mark.line == line && mark.at >= startAt + 2)) {
          found = &mark;
          break;
        }
      }
      if (found == nullptr) found = &marks.front();
    }
  }
  LinkSearchResult result;
  if (!LinkFrom(lines[static_cast<std::size_t>(found->line - 1)], found->line, found->at, result.link)) {
    return {LinkSearch::NoEndMarker, {}};
  }
  result.status = LinkSearch::Found;
  return result;
}

HelpPagePosition BringLinkIntoView(HelpPagePosition page, int height, int width, const HelpLink& link) {
  if (link.line < page.topLine) {
    page.topLine = link.line;
  } else if (link.line > page.topLine + height - 1) {
    page.topLine = link.line - height + 1;
  }
  const int c = link.column;
  const int length = static_cast<int>(link.name.size());
  if (c < page.leftColumn || c >= page.leftColumn + width) {
    // A link whose end triangle falls just on the last column from column 1
    // would otherwise get column 0, which is no column of the text.
    page.leftColumn = width > c + length + 1 ? 1 : std::max(1, c - width + length + 1);
  }
  return page;
}

LinkClickResult LinkAtCell(const std::vector<std::string>& lines, int line, int column) {
  if (line < 1 || line > static_cast<int>(lines.size())) return {};
  if (column < 1) return {LinkClick::NotOnLink, {}};
  const std::string& text = lines[static_cast<std::size_t>(line - 1)];
  const std::size_t clickAt = static_cast<std::size_t>(column - 1);
  const std::size_t endAt = text.find(kLinkEnd, clickAt);
  if (endAt == std::string::npos) return {LinkClick::NotOnLink, {}};
  for (std::size_t at = clickAt + 1; at-- > 0;) {
    if (text[at] == kLinkStart) {
      LinkClickResult result{LinkClick::OnLink, {}};
      result.link.line = line;
      result.link.column = static_cast<int>(at) + 2;
      result.link.name = text.substr(at + 1, endAt - at - 1);
      return result;
    }
    if (text[at] == kLinkEnd && at != clickAt) break;
  }
  return {LinkClick::NotOnLink, {}};
}

}  // namespace quarlo
