// How a cell of the PC screen looks on this terminal: its character as the
// terminal's bytes and its two colours as the terminal's attributes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/screen_buffer.h"
#include "toolkit/terminal_caps.h"

namespace tk::terminal {

// The attributes a look may switch on.
enum Attribute : unsigned { kBold = 1, kDim = 2, kReverse = 4, kUnderline = 8 };

// A cell's look on the terminal: colours by the terminal's numbers (-1 for
// the terminal's own, as after an attribute reset) and attributes.
struct Look {
  int fg = -1, bg = -1;
  unsigned attributes = 0;
  bool operator==(const Look&) const = default;
};

// Where a PC character comes from: its bytes in the terminal's character
// set, or one character of the line-drawing set.
struct Glyph {
  std::string bytes = "?";
  bool lineSet = false;
};

class Palette {
 public:
  // utf8 when the locale can show any character.
  void init(const TerminalCaps& caps, bool utf8);

  bool hasColour() const { return mode_ != Mode::Mono; }

  const Look& look(const Cell& cell) const { return looks_[(cell.fg & 15) * 16 + (cell.bg & 15)]; }
  const Glyph& glyph(std::uint8_t ch) const { return glyphs_[ch]; }

  // The sequences that set the text and background colours of the looks
  // (their colour numbers are below 16), expanded once.
  const std::string& foreground(int colour) const { return foreground_[colour & 15]; }
  const std::string& background(int colour) const { return background_[colour & 15]; }

 private:
  enum class Mode { Mono, Eight, Sixteen };
  Look lookFor(std::uint8_t fg, std::uint8_t bg, bool canDim) const;
  Glyph glyphFor(std::uint8_t ch, const TerminalCaps& caps) const;

  Mode mode_ = Mode::Mono;
  bool utf8_ = false;
  std::array<Look, 256> looks_{};  // by fg * 16 + bg
  std::array<Glyph, 256> glyphs_{};
  std::array<std::string, 16> foreground_{}, background_{};
};

}  // namespace tk::terminal
