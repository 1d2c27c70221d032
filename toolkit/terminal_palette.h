// How a cell of the PC screen looks on this terminal: its character in the
// terminal's character set and its two colours as curses attributes.
#pragma once

#define NCURSES_NOMACROS
#include <curses.h>

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/screen_buffer.h"

namespace tk::terminal {

class Palette {
 public:
  // After curses has started; utf8 when the locale can show any character.
  void init(bool utf8);

  bool hasColour() const { return mode_ != Mode::Mono; }

  cchar_t glyph(const Cell& cell);
  // A blank with the PC's black background, for the margins and the notice.
  cchar_t blank();

 private:
  enum class Mode { Mono, Eight, Sixteen };
  struct Look {
    attr_t attr = A_NORMAL;
    short pair = 0;
  };
  // Where a PC character comes from: a wide character, or a line-drawing
  // character of the terminal's alternate set.
  struct Source {
    wchar_t wide = L'?';
    const cchar_t* acs = nullptr;
  };

  Look look(std::uint8_t fg, std::uint8_t bg);
  short pair(short fg, short bg);
  Source sourceFor(std::uint8_t ch) const;

  Mode mode_ = Mode::Mono;
  bool utf8_ = false;
  int maxPair_ = 0;
  short nextPair_ = 1;
  std::array<std::optional<Look>, 256> looks_{};
  std::array<short, 256> pairs_{};  // by curses fg * 16 + bg; 0 not yet made
  std::array<Source, 256> sources_{};
};

}  // namespace tk::terminal
