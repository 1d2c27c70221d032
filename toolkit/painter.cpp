/*
 * Turns coordinates relative to an area into screen cells and changes only those inside the clip
 * rectangle. write and frame go through put cell by cell, while fill clips a whole block at once,
 * and sub makes painters whose clip can only shrink.
 */
#include "toolkit/painter.h"

#include <algorithm>

namespace tk {

// Rectangles that do not meet give a height or width of 0, which contains no cell.
Rect Rect::intersect(const Rect& o) const {
  int top = std::max(row, o.row), lft = std::max(col, o.col);
  int bottom = std::min(row + height, o.row + o.height);
  int right = std::min(col + width, o.col + o.width);
  return Rect{top, lft, std::max(0, bottom - top), std::max(0, right - lft)};
}

void Painter::put(int row, int col, std::uint8_t ch, int fg, int bg) {
  int r = origin_.row + row, c = origin_.col + col;
  if (!clip_.contains(r, c)) return;
  // Colours are cut to the range 0 to 15, so 17 becomes 1.
  buffer_.put(r, c, ch, static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15));
}

void Painter::write(int row, int col, std::string_view text, int fg, int bg) {
  for (char ch : text) put(row, col++, static_cast<std::uint8_t>(ch), fg, bg);
}

void Painter::fill(int row, int col, int height, int width, std::uint8_t ch, int fg, int bg) {
  // Clipped once, then filled row by row: the whole screen is filled at every
  // redraw, so this is the painter's busiest path.
  const Rect area = Rect{origin_.row + row, origin_.col + col, height, width}.intersect(clip_);
  buffer_.fill(area.row, area.col, area.height, area.width, ch, static_cast<std::uint8_t>(fg & 15),
               static_cast<std::uint8_t>(bg & 15));
}

void Painter::frame(int row, int col, int height, int width, int fg, int bg, bool dbl) {
  // Anything smaller than 2 by 2 has no room for four separate corners.
  if (height < 2 || width < 2) return;
  using namespace box;
  const std::uint8_t h = dbl ? kDH : kH, v = dbl ? kDV : kV;
  put(row, col, dbl ? kDTL : kTL, fg, bg);
  put(row, col + width - 1, dbl ? kDTR : kTR, fg, bg);
  put(row + height - 1, col, dbl ? kDBL : kBL, fg, bg);
  put(row + height - 1, col + width - 1, dbl ? kDBR : kBR, fg, bg);
  for (int c = col + 1; c < col + width - 1; ++c) {
    put(row, c, h, fg, bg);
    put(row + height - 1, c, h, fg, bg);
  }
  for (int r = row + 1; r < row + height - 1; ++r) {
    put(r, col, v, fg, bg);
    put(r, col + width - 1, v, fg, bg);
  }
}

void Painter::shade(int row, int col, int fg, int bg) {
  int r = origin_.row + row, c = origin_.col + col;
  if (!clip_.contains(r, c)) return;
  Cell& cell = buffer_.at(r, c);
  cell.fg = static_cast<std::uint8_t>(fg);
  cell.bg = static_cast<std::uint8_t>(bg);
}

Painter Painter::sub(int row, int col, int height, int width) const {
  // The origin may lie outside this painter while the clip may not: with a clip starting at column
  // 0, a part placed at column -3 shows from its fourth column on.
  Rect o{origin_.row + row, origin_.col + col, height, width};
  return Painter(buffer_, o, clip_.intersect(o), look_);
}

}  // namespace tk
