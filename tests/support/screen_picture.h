// The whole 80 x 25 screen as a text to keep in a golden file: a ruler of
// the columns' tens, then each row as UTF-8 between "|" marks, numbered, so
// trailing blanks show and a diff names the row; last, a line with "^"
// under the caret's column and its row (or "caret hidden"). Colours are not
// shown: tests that care about one read the cell.
//
//     |0         1         2   ...   7         |
//    0|  File  Amortization  Loan Calculator ... |
//    ...
//   24|...                                       |
//     |                   ^                      | caret on row 5
#pragma once

#include <cstdio>
#include <string>

#include "toolkit/screen_buffer.h"

inline std::string ScreenPicture(const tk::ScreenBuffer& screen, const tk::Caret& caret) {
  constexpr int kCols = tk::ScreenBuffer::kCols;
  std::string out = "  |";
  for (int col = 0; col < kCols; ++col) out += col % 10 ? ' ' : static_cast<char>('0' + col / 10);
  out += "|\n";
  for (int row = 0; row < tk::ScreenBuffer::kRows; ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d|", row);
    out += number + screen.rowUtf8(row) + "|\n";
  }
  if (!caret.visible) return out + "  caret hidden\n";
  std::string mark(kCols, ' ');
  if (caret.col >= 0 && caret.col < kCols) mark[caret.col] = '^';
  return out + "  |" + mark + "| caret on row " + std::to_string(caret.row) + "\n";
}
