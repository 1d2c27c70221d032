/*
 * Keeps the screen as one array, row after row, so row 1, column 0 is cell 80. Drawing clips to
 * the edges, while reading goes through at(), which checks nothing: rowText needs a row from 0 to
 * 24. UTF-8 output is built from rowText.
 */
#include "toolkit/screen_buffer.h"

#include <algorithm>

#include "charset/cp437.h"

namespace tk {

void ScreenBuffer::put(int row, int col, std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  cells_[row * kCols + col] = Cell{ch, fg, bg};
}

void ScreenBuffer::write(int row, int col, std::string_view text, std::uint8_t fg, std::uint8_t bg) {
  // The column advances past clipped characters too: from column -2, the third character lands in
  // column 0.
  for (char c : text) put(row, col++, static_cast<std::uint8_t>(c), fg, bg);
}

void ScreenBuffer::fill(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
  const int top = std::max(row, 0), bottom = std::min(row + height, kRows);
  const int left = std::max(col, 0), right = std::min(col + width, kCols);
  // A rectangle wholly outside has crossed bounds (column 85: left 85, right 80), an invalid range
  // for std::fill.
  if (top >= bottom || left >= right) return;
  const Cell cell{ch, fg, bg};
  for (int r = top; r < bottom; ++r)
    std::fill(cells_.begin() + r * kCols + left, cells_.begin() + r * kCols + right, cell);
}

std::string ScreenBuffer::rowText(int row) const {
  std::string s;
  s.reserve(kCols);
  for (int c = 0; c < kCols; ++c) s.push_back(static_cast<char>(at(row, c).ch));
  return s;
}

std::string ScreenBuffer::rowUtf8(int row) const { return cp437::ToUtf8(rowText(row)); }

std::string ScreenBuffer::dumpUtf8() const {
  std::string s;
  for (int r = 0; r < kRows; ++r) {
    s += rowUtf8(r);
    s += '\n';
  }
  return s;
}

}  // namespace tk
