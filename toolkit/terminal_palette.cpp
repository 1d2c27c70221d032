#include "toolkit/terminal_palette.h"

#include <cwchar>

#include "charset/cp437.h"

namespace tk::terminal {
namespace {

// PC colour numbers (blue 1, red 4) against the terminal's (red 1, blue 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int AnsiColour(std::uint8_t pc) { return kAnsiColour[pc & 7] + ((pc & 8) ? 8 : 0); }

// Without a Unicode locale, frames and blocks come from the terminal's
// line-drawing set, by their VT100 symbols; double lines become single ones.
char LineSymbol(std::uint8_t ch) {
  switch (ch) {
    case 179:
    case 186:
      return 'x';
    case 196:
    case 205:
      return 'q';
    case 218:
    case 201:
    case 213:
    case 214:
      return 'l';
    case 191:
    case 187:
    case 183:
    case 184:
      return 'k';
    case 192:
    case 200:
    case 211:
    case 212:
      return 'm';
    case 217:
    case 188:
    case 189:
    case 190:
      return 'j';
    case 195:
    case 204:
    case 198:
    case 199:
      return 't';
    case 180:
    case 185:
    case 181:
    case 182:
      return 'u';
    case 194:
    case 203:
    case 209:
    case 210:
      return 'w';
    case 193:
    case 202:
    case 207:
    case 208:
      return 'v';
    case 197:
    case 206:
    case 215:
    case 216:
      return 'n';
    case 176:
      return 'h';
    case 177:
    case 178:
      return 'a';
    case 219:
    case 220:
    case 221:
    case 222:
    case 223:
    case 254:
      return '0';
    case 16:
    case 26:
      return '+';
    case 17:
    case 27:
      return ',';
    case 24:
    case 30:
      return '-';
    case 25:
    case 31:
      return '.';
    case 4:
      return '`';
    case 7:
    case 249:
    case 250:
      return '~';
    case 248:
      return 'f';
    case 241:
      return 'g';
    case 242:
      return 'z';
    case 243:
      return 'y';
    case 227:
      return '{';
    case 156:
      return '}';
    default:
      return 0;
  }
}

// What stands in for a symbol the terminal's set lacks.
char PlainStandIn(char symbol) {
  switch (symbol) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'h':
    case 'g':
    case '0':
      return '#';
    case 'a':
      return ':';
    case '+':
    case 'z':
      return '>';
    case ',':
    case 'y':
      return '<';
    case '-':
      return '^';
    case '.':
      return 'v';
    case '~':
      return 'o';
    case 'f':
      return '\'';
    case '{':
      return '*';
    case '}':
      return 'f';
    default:
      return '+';
  }
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return s;
}

}  // namespace

void Palette::init(const TerminalCaps& caps, bool utf8) {
  utf8_ = utf8;
  mode_ = caps.colours >= 16 ? Mode::Sixteen : caps.colours >= 8 ? Mode::Eight : Mode::Mono;
  const bool canDim = !caps.dim.empty();
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 16; ++bg)
      looks_[fg * 16 + bg] = lookFor(static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), canDim);
  for (int ch = 0; ch < 256; ++ch) glyphs_[ch] = glyphFor(static_cast<std::uint8_t>(ch), caps);
  // Once here rather than at every change of colour: each is an expansion
  // of the terminal description's format.
  const int colours = mode_ == Mode::Sixteen ? 16 : mode_ == Mode::Eight ? 8 : 0;
  for (int c = 0; c < 16; ++c) {
    foreground_[c] = c < colours ? Foreground(caps, c) : std::string();
    background_[c] = c < colours ? Background(caps, c) : std::string();
  }
}

Look Palette::lookFor(std::uint8_t fg, std::uint8_t bg, bool canDim) const {
  Look l;
  switch (mode_) {
    case Mode::Sixteen:
      l.fg = AnsiColour(fg);
      l.bg = AnsiColour(bg);
      break;
    case Mode::Eight:
      // Bright text as bold of its base colour; a bright background loses
      // its brightness.
      l.fg = AnsiColour(fg & 7);
      l.bg = AnsiColour(bg & 7);
      if (fg & 8) l.attributes |= kBold;
      break;
    case Mode::Mono: {
      // Light backgrounds (menus, buttons, selections) as reverse video.
      // Dark grey text is a disabled item: dim where the terminal can, else
      // out of the reverse video, so it still stands apart. Bright white on
      // a light background is an access letter: underlined.
      const bool lightBackground = bg == 7 || bg >= 8;
      if (fg == 8) {
        if (canDim) l.attributes |= kDim | (lightBackground ? unsigned{kReverse} : 0u);
      } else if (lightBackground) {
        l.attributes |= kReverse;
        if (fg == 15) l.attributes |= kUnderline | kBold;
      } else if (fg >= 8) {
        l.attributes |= kBold;
      }
      break;
    }
  }
  return l;
}

Glyph Palette::glyphFor(std::uint8_t ch, const TerminalCaps& caps) const {
  Glyph g;
  const char32_t cp = cp437::ToUnicode(ch);
  if (utf8_) {
    if (cp < 0x20 || cp == 0x7F || wcwidth(static_cast<wchar_t>(cp)) != 1) return g;  // "?"
    g.bytes = Utf8(cp);
    return g;
  }
  if (cp >= 0x20 && cp < 0x7F) {
    g.bytes = std::string(1, static_cast<char>(cp));
  } else if (const char symbol = LineSymbol(ch)) {
    const char shown = caps.lineSet[static_cast<unsigned char>(symbol)];
    if (shown != 0) {
      g.bytes = std::string(1, shown);
      g.lineSet = true;
    } else {
      g.bytes = std::string(1, PlainStandIn(symbol));
    }
  } else if (cp == 0xA0) {
    g.bytes.assign(1, ' ');
  } else if (const int byte = wctob(static_cast<wint_t>(cp)); byte != EOF && wcwidth(static_cast<wchar_t>(cp)) == 1) {
    g.bytes = std::string(1, static_cast<char>(byte));  // an 8-bit locale that has the letter
  }
  return g;
}

}  // namespace tk::terminal
