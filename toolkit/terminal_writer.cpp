#include "toolkit/terminal_writer.h"

#include <algorithm>

namespace tk::terminal {
namespace {

// A cell no PC picture holds: what the terminal shows is not known there.
constexpr Cell kUnknown{0, 0xFF, 0xFF};

// Shorter runs of blanks are cheaper written than erased and moved past.
constexpr int kShortestErase = 16;

// The length of an attribute sequence ESC [ digits and semicolons m at i,
// or 0.
std::size_t AttributeSequenceAt(const std::string& s, std::size_t i) {
  if (i + 2 >= s.size() || s[i] != '\x1b' || s[i + 1] != '[') return 0;
  std::size_t j = i + 2;
  while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
  return j < s.size() && s[j] == 'm' ? j + 1 - i : 0;
}

}  // namespace

std::string JoinAttributeSequences(const std::string& bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t n = AttributeSequenceAt(bytes, i);
    if (n == 0) {
      out.push_back(bytes[i++]);
      continue;
    }
    out += "\x1b[";
    bool first = true;
    while (n != 0) {
      if (!first) out.push_back(';');
      first = false;
      if (n == 3)
        out.push_back('0');  // ESC [ m resets, as ESC [ 0 m does
      else
        out.append(bytes, i + 2, n - 3);
      i += n;
      n = AttributeSequenceAt(bytes, i);
    }
    out.push_back('m');
  }
  return out;
}

void TerminalWriter::forget() {
  shownKnown_ = false;
  cursorKnown_ = false;
  lookKnown_ = false;
  cursorShown_ = -1;
}

void TerminalWriter::setLook(const Look& want, std::string& out) {
  if (lookKnown_ && want == look_) return;
  std::string change;
  Look now = look_;
  // Attributes go off only all together, and take the colours with them.
  if (!lookKnown_ || (now.attributes & ~want.attributes) != 0 || (want.fg < 0 && now.fg >= 0) ||
      (want.bg < 0 && now.bg >= 0)) {
    // The reset ends the line-drawing set as well where it says so; where it
    // does not, the set is ended first.
    if (lineSetOn_ && caps_.attributesOff.find(caps_.lineSetOff) == std::string::npos) change += caps_.lineSetOff;
    change += caps_.attributesOff;
    lineSetOn_ = false;
    now = Look{};
  }
  const unsigned added = want.attributes & ~now.attributes;
  if (added & kBold) change += caps_.bold;
  if (added & kDim) change += caps_.dim;
  if (added & kReverse) change += caps_.reverse;
  if (added & kUnderline) change += caps_.underline;
  if (want.fg >= 0 && want.fg != now.fg) change += palette_.foreground(want.fg);
  if (want.bg >= 0 && want.bg != now.bg) change += palette_.background(want.bg);
  out += JoinAttributeSequences(change);
  look_ = want;
  lookKnown_ = true;
}

void TerminalWriter::lineSet(bool on, std::string& out) {
  if (on == lineSetOn_) return;
  out += on ? caps_.lineSetOn : caps_.lineSetOff;
  lineSetOn_ = on;
}

void TerminalWriter::put(const Cell& cell, std::string& out) {
  const Glyph& g = palette_.glyph(cell.ch);
  setLook(palette_.look(cell), out);
  lineSet(g.lineSet, out);
  out += g.bytes;
}

void TerminalWriter::clearAll(std::string& out) {
  // Cleared in the PC's black, where the terminal clears in colour.
  setLook(palette_.look(Cell{}), out);
  lineSet(false, out);
  out += caps_.clear;
  cursorKnown_ = true;
  cursorRow_ = cursorCol_ = 0;
  if (caps_.erasesInColour) {
    for (int r = 0; r < ScreenBuffer::kRows; ++r)
      for (int c = 0; c < ScreenBuffer::kCols; ++c) shown_.at(r, c) = Cell{};
  } else {
    for (int r = 0; r < ScreenBuffer::kRows; ++r)
      for (int c = 0; c < ScreenBuffer::kCols; ++c) shown_.at(r, c) = kUnknown;
  }
  shownKnown_ = true;
}

// To a cell of the screen: by rewriting the few cells before it on the same
// row where that is shorter than a cursor move.
void TerminalWriter::moveTo(int row, int col, const ScreenBuffer& picture, const Placement& at, std::string& out) {
  const int tr = at.top + row, tc = at.left + col;
  if (cursorKnown_ && cursorRow_ == tr && cursorCol_ == tc) return;
  const std::string jump = MoveTo(caps_, tr, tc);
  if (cursorKnown_ && cursorRow_ == tr && cursorCol_ < tc && cursorCol_ >= at.left) {
    std::string again;
    bool usable = true;
    for (int c = cursorCol_ - at.left; c < col && usable; ++c) {
      const Cell& cell = picture.at(row, c);
      const Glyph& g = palette_.glyph(cell.ch);
      usable = shown_.at(row, c) == cell && lookKnown_ && palette_.look(cell) == look_ && g.lineSet == lineSetOn_;
      again += g.bytes;
      if (again.size() >= jump.size()) usable = false;
    }
    if (usable) {
      out += again;
      cursorCol_ = tc;
      return;
    }
  }
  out += jump;
  cursorKnown_ = true;
  cursorRow_ = tr;
  cursorCol_ = tc;
}

// The cells from (row, col) on that a single erase may blank: the same
// blank cell to the end of the run, worth erasing only when the run is
// longer than the erase and the cursor move after it. Only on terminals that
// erase in the current colours, for blanks with nothing but colours, and not
// up to the screen's right edge: a terminal (tmux) may keep erased cells at
// the end of what a line holds as no cells at all, and report them
// uncoloured. `likeEnd` is where the run of cells like this one ends; no
// cell before it starts a run worth erasing either, when this one does not.
int TerminalWriter::eraseRun(const ScreenBuffer& picture, int row, int col, int& likeEnd) const {
  const Cell& cell = picture.at(row, col);
  likeEnd = col + 1;
  if (!caps_.erasesInColour || caps_.eraseFormat.empty()) {
    likeEnd = ScreenBuffer::kCols;
    return 0;
  }
  const Glyph& g = palette_.glyph(cell.ch);
  if (g.lineSet || g.bytes != " " || palette_.look(cell).attributes != 0) return 0;
  int end = col;
  while (end < ScreenBuffer::kCols && picture.at(row, end) == cell) ++end;
  likeEnd = end;
  const int run = end - col;
  if (end >= ScreenBuffer::kCols) return 0;
  return run >= kShortestErase ? run : 0;
}

void TerminalWriter::picture(const ScreenBuffer& picture, const Caret& caret, const Placement& at, std::string& out) {
  if (!shownKnown_) clearAll(out);
  const int rows = std::min(at.rows, ScreenBuffer::kRows);
  for (int r = 0; r < rows; ++r) {
    // The run of like cells last looked at for an erase, so that each row
    // is scanned once however many of its cells changed.
    int likeEnd = 0;
    for (int c = 0; c < ScreenBuffer::kCols; ++c) {
      const Cell& cell = picture.at(r, c);
      if (shown_.at(r, c) == cell) continue;
      const int tr = at.top + r, tc = at.left + c;
      const bool lastCell = tr == at.terminalRows - 1 && tc == at.terminalColumns - 1;
      // The terminal's last cell scrolls the screen on a terminal that
      // wraps at once, unless wrapping is off meanwhile.
      if (lastCell && caps_.autoMargins && !caps_.wrapGlitch && caps_.wrapOff.empty()) continue;
      moveTo(r, c, picture, at, out);
      if (const int run = c < likeEnd ? 0 : eraseRun(picture, r, c, likeEnd); run > 0) {
        // A long run of blanks (a box closing) erased in one go; the cursor
        // stays where the run began.
        setLook(palette_.look(cell), out);
        out += EraseCells(caps_, run);
        for (int k = c; k < c + run; ++k) shown_.at(r, k) = cell;
        c += run - 1;
        continue;
      }
      const bool unwrap = lastCell && caps_.autoMargins && !caps_.wrapGlitch;
      if (unwrap) out += caps_.wrapOff;
      put(cell, out);
      if (unwrap) out += caps_.wrapOn;
      shown_.at(r, c) = cell;
      // After the last column the cursor waits to wrap, or has wrapped.
      if (++cursorCol_ >= at.terminalColumns) cursorKnown_ = false;
    }
  }
  const bool caretShown =
      caret.visible && caret.row >= 0 && caret.row < rows && caret.col >= 0 && caret.col < ScreenBuffer::kCols;
  if (caretShown) moveTo(caret.row, caret.col, picture, at, out);
  if (caretShown != (cursorShown_ == 1)) {
    out += caretShown ? caps_.showCursor : caps_.hideCursor;
    cursorShown_ = caretShown ? 1 : 0;
  }
}

void TerminalWriter::notice(const std::vector<std::string>& lines, int terminalRows, int terminalColumns,
                            std::string& out) {
  clearAll(out);
  const int count = static_cast<int>(lines.size());
  const int first = terminalRows > count ? (terminalRows - count) / 2 : 0;
  for (int i = 0; i < count && first + i < terminalRows; ++i) {
    const int col = std::max(0, (terminalColumns - static_cast<int>(lines[i].size())) / 2);
    out += MoveTo(caps_, first + i, col);
    out += lines[i].substr(0, static_cast<std::size_t>(std::max(0, terminalColumns - col)));
  }
  cursorKnown_ = false;
  if (cursorShown_ != 0) {
    out += caps_.hideCursor;
    cursorShown_ = 0;
  }
  shownKnown_ = false;  // the screen comes back whole
}

}  // namespace tk::terminal
