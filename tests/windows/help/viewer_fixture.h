// The help viewer on the headless screen, reading a help file written into
// a scratch current directory (and nowhere else), with helpers that read
// its text area back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "charset/cp437.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/help/help_main_window.h"

struct HelpTopicText {
  std::string name;
  std::vector<std::string> lines;
};

// A topic's link as written in the file: the two triangles round the name.
inline std::string Link(const std::string& name) { return "\x11" + name + "\x10"; }

// The help file: a marker line, the name and the lines of each topic, CR LF.
inline std::string HelpFileText(const std::vector<HelpTopicText>& topics) {
  std::string text;
  for (const HelpTopicText& topic : topics) {
    text += ".TOPIC:\r\n" + topic.name + "\r\n";
    for (const std::string& line : topic.lines) text += line + "\r\n";
  }
  return text;
}

// `count` lines reading "line 1", "line 2" ...
inline std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int number = 1; number <= count; ++number) lines.push_back("line " + std::to_string(number));
  return lines;
}

class ViewerTest : public ScratchDir {
 protected:
  // On the 80 x 25 screen the viewer stands at row 3, column 7 below the
  // menu bar row: its frame on screen rows 4 to 22, its inside from row 5
  // and column 8, the buttons on rows 5 to 7 and the text area below them.
  static constexpr int kInsideRow = 5;
  static constexpr int kInsideCol = 8;
  static constexpr int kTextRow = kInsideRow + 3;
  static constexpr int kPageHeight = 14;
  static constexpr int kPageWidth = 64;

  ViewerTest() : ScratchDir("quarlo-viewer-", Current::Enter) {}
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(ScratchDir::SetUp()); }

  void PutHelp(const std::vector<HelpTopicText>& topics) const { Put("QUARLO.HLP", HelpFileText(topics)); }

  // Opens the viewer as the Help menu does, then runs what is scripted.
  void Open(const std::string& topic) {
    tk::SetClipboardText(topic);
    viewer.show();
    s.run();
  }

  // Row `r` of the text area as the screen shows it, trailing blanks cut.
  std::string PageRow(int r) const {
    std::string text = s.text(kTextRow + r, kInsideCol, kPageWidth);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // The text area's rows from the top, as far as they hold text.
  std::vector<std::string> Page() const {
    std::vector<std::string> rows;
    for (int r = 0; r < viewer.pctBackground->height; ++r) rows.push_back(PageRow(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  // The cell of the text area at row r and column x (from 0).
  tk::Cell PageCell(int r, int x) const { return s.cell(kTextRow + r, kInsideCol + x); }

  // Clicks text area row r, column x.
  void ClickPage(int r, int x) { s.click(kTextRow + r, kInsideCol + x).run(); }

  // The titles and texts of the boxes shown since `from`.
  std::vector<std::pair<std::string, std::string>> BoxesFrom(std::size_t from) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = from; i < s.boxes().size(); ++i)
      out.emplace_back(s.boxes()[i].request.title, s.boxes()[i].request.text);
    return out;
  }

  std::vector<std::string> History() { return viewer.Engine().History().MostRecentFirst(); }

  bool Enabled(int button) const { return viewer.cmdButtonBar[button]->enabled; }

  tk::Session s;
  // The scratch directory alone: a test without a help file finds none.
  quarlo::HelpMainWindow viewer{std::vector<std::string>{}};
};
