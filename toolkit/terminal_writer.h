// The bytes that bring the terminal from what it shows to the program's
// next picture: the cells that changed, each with no more cursor movement
// and attribute changes than it needs, and the caret. The terminal keeps the
// attributes of the last cell between pictures, so a character typed at the
// caret costs one byte; the reset bytes give the shell plain text back.
#pragma once

#include <string>
#include <vector>

#include "toolkit/screen_buffer.h"
#include "toolkit/terminal_caps.h"
#include "toolkit/terminal_palette.h"

namespace tk::terminal {

// Where the program's screen stands on the terminal.
struct Placement {
  int top = 0, left = 0;           // the screen's top-left cell
  int rows = ScreenBuffer::kRows;  // how many of its rows are shown
  int terminalRows = 25, terminalColumns = 80;
};

class TerminalWriter {
 public:
  TerminalWriter(const TerminalCaps& caps, const Palette& palette) : caps_(caps), palette_(palette) {}

  // Appends what shows `picture` with its caret. The first picture, and the
  // first after forget(), clears the terminal and draws every cell.
  void picture(const ScreenBuffer& picture, const Caret& caret, const Placement& at, std::string& out);

  // Appends a cleared terminal with the lines centred on it (the request to
  // enlarge a small terminal). The next picture is drawn whole.
  void notice(const std::vector<std::string>& lines, int terminalRows, int terminalColumns, std::string& out);

  // The terminal's contents, cursor and attributes are no longer known (a
  // resize, a return from a stop).
  void forget();

 private:
  void clearAll(std::string& out);
  void moveTo(int row, int col, const ScreenBuffer& picture, const Placement& at, std::string& out);
  void setLook(const Look& look, std::string& out);
  void lineSet(bool on, std::string& out);
  void put(const Cell& cell, std::string& out);
  int eraseRun(const ScreenBuffer& picture, int row, int col, int& likeEnd) const;

  const TerminalCaps& caps_;
  const Palette& palette_;
  ScreenBuffer shown_;
  bool shownKnown_ = false;
  bool cursorKnown_ = false;  // where the terminal's cursor stands
  int cursorRow_ = 0, cursorCol_ = 0;
  bool lookKnown_ = false;
  Look look_;
  bool lineSetOn_ = false;
  int cursorShown_ = -1;  // -1 unknown
};

// Joins runs of attribute sequences (ESC [ ... m) into one, as ESC [ 30 m
// ESC [ 47 m and ESC [ 30 ; 47 m mean the same to every terminal that
// speaks them.
std::string JoinAttributeSequences(const std::string& bytes);

}  // namespace tk::terminal
