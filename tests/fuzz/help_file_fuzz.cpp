// A help file of any bytes. Its lines read the same whatever block size
// they are read in (a small one and one larger than the file); the engine's
// index is the one a plain reading of the file gives; every topic (up to a
// cap) shows its own lines, TABs opened and within the line limit; the
// links found in them are the ones the viewer's Tab, Shift+Tab and clicks
// reach, and bringing one into view shows it; the Search list is the index
// sorted. Nothing goes beyond the engine's limits.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "help/help_engine.h"
#include "help/help_file.h"
#include "help/help_index.h"
#include "help/help_links.h"
#include "help/help_topic.h"
#include "property.h"
#include "scratch_file.h"

namespace {

using quarlo::HelpLink;
using quarlo::kMaxHelpLineLength;

// Enough topics, lines and links to reach every path, few enough that a
// run keeps its pace on a large input.
constexpr std::size_t kTopicsShown = 16;
constexpr std::size_t kLinesLooked = 200;
constexpr std::size_t kLinksFollowed = 60;

struct FileLine {
  std::string text;     // whole, not cut
  std::size_t end = 0;  // the byte after its line end
};

// The file's lines read plainly: CR, CR LF or LF ends a line, the last one
// needs none.
std::vector<FileLine> PlainLines(std::string_view bytes) {
  std::vector<FileLine> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    FileLine line;
    while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n') line.text += bytes[at++];
    if (at < bytes.size()) at += bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    line.end = at;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string Cut(std::string_view text) { return std::string(text.substr(0, kMaxHelpLineLength)); }

bool IsMarker(const std::string& raw) {
  if (raw.size() > kMaxHelpLineLength || raw.compare(0, 7, ".TOPIC:") != 0) return false;
  return raw.find_first_not_of(' ', 7) == std::string::npos;
}

std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// TABs to the next of the stops every 8 columns, then cut.
std::string Expanded(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      do out += ' ';
      while (out.size() % 8 != 0);
    } else {
      out += c;
    }
    if (out.size() >= kMaxHelpLineLength) break;
  }
  return out.substr(0, kMaxHelpLineLength);
}

struct PlainTopic {
  std::string name;
  std::vector<std::string> body;  // cut, not expanded
};

std::vector<PlainTopic> PlainIndex(const std::vector<FileLine>& lines) {
  std::vector<PlainTopic> topics;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!IsMarker(lines[k].text)) {
      if (!topics.empty() && static_cast<int>(topics.back().body.size()) < quarlo::kMaxHelpTopicLines)
        topics.back().body.push_back(Cut(lines[k].text));
      continue;
    }
    if (static_cast<int>(topics.size()) == quarlo::kMaxHelpTopics || k + 1 == lines.size()) break;
    topics.push_back({Cut(lines[++k].text), {}});
  }
  return topics;
}

void CheckLineReader(int fd, const std::vector<FileLine>& plain, std::size_t blockSize) {
  quarlo::HelpLineReader reader(fd, 0, blockSize);
  std::string_view line;
  bool cut = false;
  for (const FileLine& expected : plain) {
    const auto where = [&] { return "block " + std::to_string(blockSize) + ", " + fuzz::Shown(expected.text); };
    fuzz::Require(reader.Next(line, &cut) == quarlo::HelpLineStatus::Ok, "every line reads", where);
    fuzz::Require(line == Cut(expected.text), "a line reads as it stands, cut to the limit",
                  [&] { return where() + " read " + fuzz::Shown(line); });
    fuzz::Require(cut == (expected.text.size() > kMaxHelpLineLength), "a cut line says so", where);
    fuzz::Require(reader.Position() == static_cast<std::int64_t>(expected.end), "the position after its end", where);
  }
  fuzz::Require(reader.Next(line) == quarlo::HelpLineStatus::EndOfFile, "the end after the last line");
}

class Viewer final : public quarlo::HelpViewer {
 public:
  void ShowHelpMessage(const std::string& text) override { messages.push_back(text); }
  void CloseViewer() override { closed = true; }
  void EnableTopicButtons() override {}
  void PresentTopic(const std::string& askedName, const std::string& indexName) override {
    asked = askedName;
    shown = indexName;
    ++presented;
  }
  std::vector<std::string> messages;
  bool closed = false;
  std::string asked;
  std::string shown;
  int presented = 0;
};

// The links of a topic: found where they stand, reached in order by Tab
// and in reverse by Shift+Tab, clicked on their name and their triangles,
// brought into view.
void CheckLinks(const std::vector<std::string>& lines) {
  std::vector<quarlo::HelpLinkMark> marks;
  for (std::size_t k = 0; k < std::min(lines.size(), kLinesLooked); ++k) {
    for (quarlo::HelpLinkMark& mark : quarlo::FindLinks(lines[k], static_cast<int>(k + 1))) {
      const HelpLink& link = mark.link;
      const std::string& text = lines[k];
      const auto where = [&] { return fuzz::Shown(text) + " at " + std::to_string(link.column); };
      fuzz::Require(link.line == static_cast<int>(k + 1) && link.column >= 2 &&
                        static_cast<std::size_t>(link.column) <= text.size() + 1 &&
                        text[static_cast<std::size_t>(link.column) - 2] == quarlo::kLinkStart,
                    "a link begins after its start character", where);
      const std::size_t nameAt = static_cast<std::size_t>(link.column) - 1;
      fuzz::Require(text.compare(nameAt, link.name.size(), link.name) == 0, "the name is the text after it", where);
      const bool ends = nameAt + link.name.size() < text.size() && text[nameAt + link.name.size()] == quarlo::kLinkEnd;
      fuzz::Require(mark.ended == ends && link.name.find(quarlo::kLinkEnd) == std::string::npos,
                    "the name runs to the first end character", where);
      if (mark.ended && link.name.find(quarlo::kLinkStart) == std::string::npos) {
        // Its start triangle, its name and its end triangle all open it.
        for (int column = link.column - 1; column <= link.column + static_cast<int>(link.name.size()); ++column) {
          const quarlo::LinkClickResult click = quarlo::LinkAtCell(lines, link.line, column);
          fuzz::Require(click.kind == quarlo::LinkClick::OnLink && click.link.name == link.name &&
                            click.link.column == link.column,
                        "a click on the link opens it", [&] { return where() + " click " + std::to_string(column); });
        }
      }
      // From the top of the topic, from below and right of the link, from
      // above and left of it.
      const quarlo::HelpPagePosition starts[] = {
          {1, 1}, {link.line + 1, link.column + 1}, {std::max(1, link.line - 20), std::max(1, link.column - 100)}};
      for (const std::pair<quarlo::HelpPagePosition, int>& view :
           {std::pair{starts[0], 10}, std::pair{starts[0], 78}, std::pair{starts[1], 10}, std::pair{starts[1], 78},
            std::pair{starts[2], 78}}) {
        const int width = view.second;
        const quarlo::HelpPagePosition page = quarlo::BringLinkIntoView(view.first, 14, width, link);
        fuzz::Require(page.topLine >= 1 && page.topLine <= link.line && link.line < page.topLine + 14,
                      "the link's line comes into view", where);
        fuzz::Require(page.leftColumn >= 1, "the page starts at column 1 or later", [&] {
          return where() + " width " + std::to_string(width) + " left " + std::to_string(page.leftColumn);
        });
        if (link.name.size() + 1 < static_cast<std::size_t>(width))
          fuzz::Require(link.column >= page.leftColumn && link.column < page.leftColumn + width,
                        "a link that fits the page is on it", where);
      }
      marks.push_back(std::move(mark));
      if (marks.size() == kLinksFollowed) break;
    }
    if (marks.size() == kLinksFollowed) break;
  }
  if (lines.size() > kLinesLooked || marks.size() == kLinksFollowed) return;  // Tab sees every link

  // Tab looks on from two characters after the selected start character,
  // so a start character right after another is passed over: where the
  // file has one, only Shift+Tab is followed through.
  bool adjacent = false;
  for (std::size_t k = 1; k < marks.size(); ++k)
    adjacent = adjacent ||
               (marks[k].link.line == marks[k - 1].link.line && marks[k].link.column == marks[k - 1].link.column + 1);
  for (bool backwards : {false, true}) {
    if (!backwards && adjacent) continue;
    HelpLink selected;  // none
    for (std::size_t step = 0; step < marks.size(); ++step) {
      const quarlo::HelpLinkMark& expected = backwards ? marks[marks.size() - 1 - step] : marks[step];
      const quarlo::LinkSearchResult found = quarlo::NextLink(lines, selected, backwards);
      if (!expected.ended) {
        fuzz::Require(found.status == quarlo::LinkSearch::NoEndMarker, "a link without an end is refused");
        break;
      }
      fuzz::Require(found.status == quarlo::LinkSearch::Found && found.link.line == expected.link.line &&
                        found.link.column == expected.link.column && found.link.name == expected.link.name,
                    backwards ? "Shift+Tab goes through the links backwards" : "Tab goes through the links in order",
                    [&] {
                      return std::to_string(step) + ": " + fuzz::Shown(expected.link.name) + " found " +
                             fuzz::Shown(found.link.name);
                    });
      selected = found.link;
    }
  }
  if (marks.empty())
    fuzz::Require(quarlo::NextLink(lines, {}, false).status == quarlo::LinkSearch::None, "no link, no search");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratchFile("QUARLO.HLP", data, size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<FileLine> lines = PlainLines(bytes);

  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  fuzz::Require(fd >= 0, "the file opens");
  // A small block size (the reader takes 16 at least) that differs from
  // input to input, so line ends fall across block ends everywhere, and
  // one larger than the file.
  CheckLineReader(fd, lines, 16 + size % 37);
  CheckLineReader(fd, lines, 8192);
  ::close(fd);

  const std::vector<PlainTopic> plain = PlainIndex(lines);
  quarlo::HelpEngine engine({});
  Viewer viewer;
  const bool registered = engine.HelpRegister(path, viewer);
  if (plain.empty()) {
    fuzz::Require(!registered && !engine.IsOpen(), "a file without a topic is no help file");
    fuzz::Require(viewer.messages == std::vector<std::string>{path + " is not a valid Help file."}, "it says so",
                  [&] { return viewer.messages.empty() ? "nothing" : viewer.messages[0]; });
    return 0;
  }
  fuzz::Require(registered && engine.IsOpen() && viewer.messages.empty(), "a file with a topic registers");
  const std::vector<quarlo::HelpTopicEntry>& index = engine.Index();
  fuzz::Require(index.size() == plain.size() && index.size() <= static_cast<std::size_t>(quarlo::kMaxHelpTopics),
                "a topic for every marker line with a name after it",
                [&] { return std::to_string(index.size()) + " for " + std::to_string(plain.size()); });
  for (std::size_t k = 0; k < index.size(); ++k) {
    fuzz::Require(index[k].name == plain[k].name && index[k].lineCount == static_cast<int>(plain[k].body.size()),
                  "each topic's name and length", [&] { return std::to_string(k) + " " + fuzz::Shown(index[k].name); });
  }

  for (std::size_t k = 0; k < std::min(index.size(), kTopicsShown); ++k) {
    const std::string name = index[k].name;
    Viewer asking;
    engine.HelpShowTopic(name, asking);
    if (name.empty()) {
      fuzz::Require(asking.messages == std::vector<std::string>{"A Help topic must be supplied"} && !asking.presented,
                    "an empty name asks for a topic");
      continue;
    }
    // The first topic of the name, letters a to z of either case alike.
    std::size_t first = 0;
    while (Folded(plain[first].name) != Folded(name)) ++first;
    fuzz::Require(asking.messages.empty() && asking.presented == 1 && asking.shown == plain[first].name,
                  "a topic of the index is shown", [&] { return fuzz::Shown(name); });
    const std::vector<std::string>& shown = engine.TopicLines();
    fuzz::Require(shown.size() == plain[first].body.size(), "all of the topic's lines",
                  [&] { return fuzz::Shown(name); });
    for (std::size_t line = 0; line < shown.size(); ++line) {
      fuzz::Require(shown[line] == Expanded(plain[first].body[line]) && shown[line].size() <= kMaxHelpLineLength &&
                        shown[line].find('\t') == std::string::npos,
                    "each line as in the file, TABs opened, within the limit",
                    [&] { return fuzz::Shown(shown[line]) + " for " + fuzz::Shown(plain[first].body[line]); });
    }
    fuzz::Require(engine.History().Count() <= quarlo::HelpHistory::kMaxEntries &&
                      engine.History().MostRecentFirst().front() == plain[first].name,
                  "the history holds what was shown");
    CheckLinks(shown);
  }

  Viewer searching;
  const auto names = engine.HelpSearchTopics(searching);
  fuzz::Require(names.has_value() && names->size() == index.size(), "Search lists every topic");
  const auto lower = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  };
  fuzz::Require(std::is_sorted(names->begin(), names->end(), lower), "the list is sorted");
  std::vector<std::string> listed = *names;
  std::vector<std::string> indexed;
  for (const auto& entry : index) indexed.push_back(entry.name);
  std::sort(listed.begin(), listed.end());
  std::sort(indexed.begin(), indexed.end());
  fuzz::Require(listed == indexed, "the list holds the index's names");

  for (int back = 0; back < quarlo::HelpHistory::kMaxEntries + 2; ++back) {
    Viewer going;
    engine.HelpBack(going);
    fuzz::Require(engine.History().Count() <= quarlo::HelpHistory::kMaxEntries, "the history keeps its limit");
  }
  return 0;
}
