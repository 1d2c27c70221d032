// Drawing into a rectangle of the screen buffer: coordinates are relative to
// the rectangle and everything outside it is clipped. The painter carries the
// screen-wide appearance settings the drawing follows.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/appearance.h"
#include "toolkit/screen_buffer.h"

namespace tk {

// Box characters of the PC character set.
namespace box {
inline constexpr std::uint8_t kH = 196, kV = 179, kTL = 218, kTR = 191, kBL = 192, kBR = 217;
inline constexpr std::uint8_t kDH = 205, kDV = 186, kDTL = 201, kDTR = 187, kDBL = 200, kDBR = 188;
inline constexpr std::uint8_t kTeeL = 195, kTeeR = 180;
inline constexpr std::uint8_t kShade1 = 176, kShade2 = 177, kFull = 219, kSquare = 254;
}  // namespace box

struct Rect {
  int row = 0, col = 0, height = 0, width = 0;
  bool contains(int r, int c) const { return r >= row && r < row + height && c >= col && c < col + width; }
  Rect intersect(const Rect& o) const;
};

class Painter {
 public:
  Painter(ScreenBuffer& buffer, Rect area, const AppearanceValues& look = kStandardAppearance)
      : buffer_(buffer), origin_(area), clip_(area), look_(&look) {}

  void put(int row, int col, std::uint8_t ch, int fg, int bg);
  void write(int row, int col, std::string_view text, int fg, int bg);
  void fill(int row, int col, int height, int width, std::uint8_t ch, int fg, int bg);
  void frame(int row, int col, int height, int width, int fg, int bg, bool doubleLine);
  // Recolours a cell and keeps its character (window shadows).
  void shade(int row, int col, int fg, int bg);

  // A painter for a part of this one, clipped to both.
  Painter sub(int row, int col, int height, int width) const;

  const Rect& origin() const { return origin_; }
  // An appearance setting (AppearanceSetting index).
  int look(int index) const { return look_->at(index); }

 private:
  Painter(ScreenBuffer& buffer, Rect origin, Rect clip, const AppearanceValues* look)
      : buffer_(buffer), origin_(origin), clip_(clip), look_(look) {}
  ScreenBuffer& buffer_;
  Rect origin_;
  Rect clip_;
  const AppearanceValues* look_;
};

}  // namespace tk
