// The 80 x 25 text screen as the program draws it: one PC character and
// two of the 16 text colours per cell. Windows draw only into this buffer;
// a backend shows it (the terminal) or keeps it for tests (headless).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// Where the text cursor stands; hidden when no text box has the focus.
struct Caret {
  int row = 0;
  int col = 0;
  bool visible = false;
  bool operator==(const Caret&) const = default;
};

class ScreenBuffer {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  ScreenBuffer() : cells_(kRows * kCols) {}

  int rows() const { return kRows; }
  int cols() const { return kCols; }

  const Cell& at(int row, int col) const { return cells_[row * kCols + col]; }
  Cell& at(int row, int col) { return cells_[row * kCols + col]; }

  // Writes clip at the screen edges.
  void put(int row, int col, std::uint8_t ch, std::uint8_t fg, std::uint8_t bg);
  void write(int row, int col, std::string_view text, std::uint8_t fg, std::uint8_t bg);
  void fill(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t fg, std::uint8_t bg);
  void clear(std::uint8_t fg, std::uint8_t bg) { fill(0, 0, kRows, kCols, ' ', fg, bg); }

  // A row as PC characters, and as UTF-8 for reading in tests and dumps.
  std::string rowText(int row) const;
  std::string rowUtf8(int row) const;
  std::string dumpUtf8() const;  // all rows, one per line

  bool operator==(const ScreenBuffer&) const = default;

 private:
  std::vector<Cell> cells_;
};

}  // namespace tk
