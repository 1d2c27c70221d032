#include "toolkit/terminal_palette.h"

#include <cwchar>

#include "charset/cp437.h"

namespace tk::terminal {
namespace {

// PC colour numbers (blue 1, red 4) against curses' (red 1, blue 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short CursesColour(std::uint8_t pc) {
  return static_cast<short>(kCursesColour[pc & 7] + ((pc & 8) ? 8 : 0));
}

// Without a Unicode locale, frames and blocks come from the terminal's
// line-drawing set; double lines become single ones.
const cchar_t* LineDrawing(std::uint8_t ch) {
  switch (ch) {
    case 179: case 186: return WACS_VLINE;
    case 196: case 205: return WACS_HLINE;
    case 218: case 201: case 213: case 214: return WACS_ULCORNER;
    case 191: case 187: case 183: case 184: return WACS_URCORNER;
    case 192: case 200: case 211: case 212: return WACS_LLCORNER;
    case 217: case 188: case 189: case 190: return WACS_LRCORNER;
    case 195: case 204: case 198: case 199: return WACS_LTEE;
    case 180: case 185: case 181: case 182: return WACS_RTEE;
    case 194: case 203: case 209: case 210: return WACS_TTEE;
    case 193: case 202: case 207: case 208: return WACS_BTEE;
    case 197: case 206: case 215: case 216: return WACS_PLUS;
    case 176: return WACS_BOARD;
    case 177: case 178: return WACS_CKBOARD;
    case 219: case 220: case 221: case 222: case 223: case 254: return WACS_BLOCK;
    case 16: case 26: return WACS_RARROW;
    case 17: case 27: return WACS_LARROW;
    case 24: case 30: return WACS_UARROW;
    case 25: case 31: return WACS_DARROW;
    case 4: return WACS_DIAMOND;
    case 7: case 249: case 250: return WACS_BULLET;
    case 248: return WACS_DEGREE;
    case 241: return WACS_PLMINUS;
    case 242: return WACS_GEQUAL;
    case 243: return WACS_LEQUAL;
    case 227: return WACS_PI;
    case 156: return WACS_STERLING;
    default: return nullptr;
  }
}

}  // namespace

void Palette::init(bool utf8) {
  utf8_ = utf8;
  mode_ = Mode::Mono;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 256) mode_ = Mode::Sixteen;
    else if (COLORS >= 8) mode_ = Mode::Eight;
  }
  maxPair_ = COLOR_PAIRS - 1 < 255 ? COLOR_PAIRS - 1 : 255;
  nextPair_ = 1;
  looks_.fill(std::nullopt);
  pairs_.fill(0);
  for (int ch = 0; ch < 256; ++ch) sources_[ch] = sourceFor(static_cast<std::uint8_t>(ch));
}

Palette::Source Palette::sourceFor(std::uint8_t ch) const {
  Source s;
  const char32_t cp = cp437::ToUnicode(ch);
  if (utf8_) {
    const auto wide = static_cast<wchar_t>(cp);
    s.wide = wcwidth(wide) == 1 ? wide : L'?';
    return s;
  }
  if (cp >= 0x20 && cp < 0x7F) {
    s.wide = static_cast<wchar_t>(cp);
  } else if (const cchar_t* acs = LineDrawing(ch)) {
    s.acs = acs;
  } else if (cp == 0xA0) {
    s.wide = L' ';
  } else if (wctob(static_cast<wint_t>(cp)) != EOF && wcwidth(static_cast<wchar_t>(cp)) == 1) {
    s.wide = static_cast<wchar_t>(cp);  // an 8-bit locale that has the letter
  }
  return s;
}

short Palette::pair(short fg, short bg) {
  short& p = pairs_[fg * 16 + bg];
  if (p == 0 && nextPair_ <= maxPair_ && init_pair(nextPair_, fg, bg) == OK) p = nextPair_++;
  return p;  // 0, the terminal's own colours, once every pair is taken
}

Palette::Look Palette::look(std::uint8_t fg, std::uint8_t bg) {
  fg &= 15;
  bg &= 15;
  auto& cached = looks_[fg * 16 + bg];
  if (cached) return *cached;
  Look l;
  switch (mode_) {
    case Mode::Sixteen:
      l.pair = pair(CursesColour(fg), CursesColour(bg));
      break;
    case Mode::Eight:
      // Bright text as bold of its base colour; a bright background loses
      // its brightness.
      l.pair = pair(CursesColour(fg & 7), CursesColour(bg & 7));
      if (fg & 8) l.attr |= A_BOLD;
      break;
    case Mode::Mono: {
      // Light backgrounds (menus, buttons, selections) as reverse video.
      // Dark grey text is a disabled item: dim where the terminal can, else
      // out of the reverse video, so it still stands apart. Bright white on
      // a light background is an access letter: underlined.
      const bool lightBackground = bg == 7 || bg >= 8;
      const bool canDim = (termattrs() & A_DIM) != 0;
      if (fg == 8) {
        if (canDim) l.attr |= A_DIM | (lightBackground ? A_REVERSE : 0);
      } else if (lightBackground) {
        l.attr |= A_REVERSE;
        if (fg == 15) l.attr |= A_UNDERLINE | A_BOLD;
      } else if (fg >= 8) {
        l.attr |= A_BOLD;
      }
      break;
    }
  }
  cached = l;
  return l;
}

cchar_t Palette::glyph(const Cell& cell) {
  const Look l = look(cell.fg, cell.bg);
  const Source& s = sources_[cell.ch];
  cchar_t out{};
  if (s.acs != nullptr) {
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attr = 0;
    short ignored = 0;
    getcchar(s.acs, text, &attr, &ignored, nullptr);
    setcchar(&out, text, attr | l.attr, l.pair, nullptr);
  } else {
    const wchar_t text[2] = {s.wide, L'\0'};
    setcchar(&out, text, l.attr, l.pair, nullptr);
  }
  return out;
}

cchar_t Palette::blank() { return glyph(Cell{' ', 7, 0}); }

}  // namespace tk::terminal
