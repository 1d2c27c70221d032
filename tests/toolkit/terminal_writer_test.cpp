// The bytes the terminal backend sends, replayed on a small model of a
// terminal: after every picture the terminal must show exactly that picture,
// and a character typed at the caret must cost one byte.
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "toolkit/terminal_caps.h"
#include "toolkit/terminal_palette.h"
#include "toolkit/terminal_writer.h"

namespace {

using tk::Caret;
using tk::Cell;
using tk::ScreenBuffer;
using namespace tk::terminal;

// What the model terminal holds in a cell.
struct ModelCell {
  // A cell that was never written reads as a blank, so a character the writer failed to send shows
  // up as a difference.
  std::string text = " ";
  // The same byte draws another shape when the line-drawing set is selected, so the text alone
  // does not tell what the cell shows.
  bool lineSet = false;
  Look look;
};

// Enough of an ECMA-48 terminal for the sequences of the descriptions
// used here: cursor moves, clears (erasing in the current colours, as
// xterm does), attributes, the line-drawing set, automatic margins.
class ModelTerminal {
 public:
  // With wrapGlitch the cursor waits at the last column until the next character arrives; without
  // it the cursor goes to the next row at once.
  ModelTerminal(int rows, int cols, bool wrapGlitch)
      : rows_(rows), cols_(cols), wrapGlitch_(wrapGlitch), cells_(rows * cols) {}

  // Cursor, attributes and character set carry over from call to call, as on a real terminal. An
  // escape sequence must be whole within one call, since no partial one is kept.
  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = escape(bytes, i + 1);
      } else if (b == 0x0e || b == 0x0f) {
        // SO (0x0e) selects the line-drawing set, SI (0x0f) goes back to the ordinary one.
        lineSet_ = b == 0x0e;
        ++i;
      } else if (b == 0x07) {
        ++i;
      } else if (b < 0x20) {
        // CR, LF and backspace end up here too: the model expects the cursor to be moved by escape
        // sequences, so a writer using these bytes fails the test.
        ADD_FAILURE() << "control byte " << int(b) << " in the output";
        ++i;
      } else {
        // The lead byte gives the length in UTF-8: U+2500 starts with 0xE2, which is below 0xF0,
        // so three bytes are taken and fill one cell.
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        put(bytes.substr(i, n));
        i += n;
      }
    }
  }

  const ModelCell& at(int r, int c) const { return cells_[r * cols_ + c]; }
  bool scrolled() const { return scrolled_; }
  bool cursorVisible() const { return cursorVisible_; }
  int row() const { return row_; }
  int col() const { return col_; }

 private:
  void put(const std::string& text) {
    // A wrap held back at the last column happens now, before the character is stored: after
    // column 79 of row 3 it lands in row 4, column 0.
    if (pendingWrap_) {
      pendingWrap_ = false;
      col_ = 0;
      if (++row_ >= rows_) {
        // The contents are not moved up. The flag alone records the scroll, and it stays set for
        // the life of the model.
        scrolled_ = true;
        row_ = rows_ - 1;
      }
    }
    ModelCell& cell = cells_[row_ * cols_ + col_];
    cell.text = text;
    cell.lineSet = lineSet_;
    cell.look = look_;
    // With automatic margins off neither branch applies at the last column: the cursor stays and
    // the next character overwrites the cell.
    if (col_ + 1 < cols_) {
      ++col_;
    } else if (wrap_) {
      if (wrapGlitch_) {
        pendingWrap_ = true;
      } else {
        // Here a character in the bottom right cell scrolls the screen immediately, even if
        // nothing follows it.
        col_ = 0;
        if (++row_ >= rows_) {
          scrolled_ = true;
          row_ = rows_ - 1;
        }
      }
    }
  }

  // A missing number counts as 0: "" gives {0} and ";5" gives {0, 5}. The result is never empty,
  // so callers may read ps[0] unchecked.
  std::vector<int> params(const std::string& p) {
    std::vector<int> out;
    int v = 0;
    bool any = false;
    for (char ch : p) {
      if (ch == ';') {
        out.push_back(any ? v : 0);
        v = 0;
        any = false;
      } else if (ch >= '0' && ch <= '9') {
        v = v * 10 + (ch - '0');
        any = true;
      }
    }
    out.push_back(any ? v : 0);
    return out;
  }

  // Numbers apply from left to right, so 0;37;40 resets first and then sets both colours. Bright
  // colours map to 8 to 15: 97 gives 97 - 90 + 8 = 15. Indexed colours (38;5;n) are not modelled
  // and fail.
  void attributes(const std::vector<int>& ps) {
    for (int p : ps) {
      if (p == 0)
        look_ = Look{};
      else if (p == 1)
        look_.attributes |= kBold;
      else if (p == 2)
        look_.attributes |= kDim;
      else if (p == 4)
        look_.attributes |= kUnderline;
      else if (p == 7)
        look_.attributes |= kReverse;
      else if (p >= 30 && p <= 37)
        look_.fg = p - 30;
      else if (p >= 40 && p <= 47)
        look_.bg = p - 40;
      else if (p >= 90 && p <= 97)
        look_.fg = p - 90 + 8;
      else if (p >= 100 && p <= 107)
        look_.bg = p - 100 + 8;
      else if (p == 39)
        look_.fg = -1;
      else if (p == 49)
        look_.bg = -1;
      else
        ADD_FAILURE() << "attribute " << p;
    }
  }

  // Takes the index just past ESC and returns the index just past the sequence, where feed goes
  // on.
  std::size_t escape(const std::string& s, std::size_t i) {
    if (i >= s.size()) return i;
    if (s[i] == '(' || s[i] == ')') {
      // ESC ( 0 selects line drawing, ESC ( with another byte the ordinary set. ESC ) is consumed
      // without effect.
      if (s[i] == '(' && i + 1 < s.size()) lineSet_ = s[i + 1] == '0';
      return i + 2;
    }
    if (s[i] != '[') return i + 1;
    std::size_t j = i + 1;
    const bool isPrivate = j < s.size() && s[j] == '?';
    if (isPrivate) ++j;
    std::size_t from = j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
    const std::string p = s.substr(from, j - from);
    // A sequence cut short gets 0 as its final byte, which ends in the failure below unless the
    // sequence is a private one.
    const char final = j < s.size() ? s[j] : 0;
    const std::vector<int> ps = params(p);
    if (isPrivate) {
      for (int mode : ps) {
        // Mode 25 is the cursor's visibility and mode 7 the automatic margins; h switches a mode
        // on. Other modes are ignored.
        if (mode == 25) cursorVisible_ = final == 'h';
        if (mode == 7) wrap_ = final == 'h';
      }
    } else if (final == 'H') {
      // Positions count from 1 and a missing one means 1: ESC [ 11;21H goes to row 10, column 20.
      // The move also drops a wrap still held back.
      row_ = std::max(1, ps[0]) - 1;
      col_ = ps.size() > 1 ? std::max(1, ps[1]) - 1 : 0;
      pendingWrap_ = false;
    } else if (final == 'J') {
      // The whole screen is cleared whatever the parameter. Erased cells take the current
      // background but no attributes, and the cursor stays.
      for (ModelCell& c : cells_) c = ModelCell{" ", false, Look{-1, look_.bg, 0}};
    } else if (final == 'X') {
      // Erases at least one cell, stops at the right edge and leaves the cursor where it was.
      for (int k = 0; k < std::max(1, ps[0]) && col_ + k < cols_; ++k)
        cells_[row_ * cols_ + col_ + k] = ModelCell{" ", false, Look{-1, look_.bg, 0}};
    } else if (final == 'm') {
      attributes(ps);
    } else if (final != 't') {
      ADD_FAILURE() << "sequence ESC [ " << p << " " << final;
    }
    return j + 1;
  }

  int rows_, cols_;
  bool wrapGlitch_;
  std::vector<ModelCell> cells_;
  int row_ = 0, col_ = 0;
  bool pendingWrap_ = false;
  bool wrap_ = true;
  bool lineSet_ = false;
  bool scrolled_ = false;
  bool cursorVisible_ = true;
  Look look_;
};

// A failed probe is reported but does not stop the test, which then goes on with whatever is in
// caps.
TerminalCaps Caps(const char* term) {
  TerminalCaps caps;
  std::string error;
  EXPECT_TRUE(ProbeTerminal(term, caps, error, -1)) << error;
  return caps;
}

// Where the model shows the picture differs from it, or "".
std::string Difference(const ModelTerminal& t, const ScreenBuffer& picture, const Placement& at,
                       const Palette& palette) {
  // Compares just the rows the placement shows: with at.rows at 24 the picture's last row is not
  // looked at, nor are cells around a centred picture.
  for (int r = 0; r < at.rows; ++r)
    for (int c = 0; c < ScreenBuffer::kCols; ++c) {
      const Cell& want = picture.at(r, c);
      const ModelCell& got = t.at(at.top + r, at.left + c);
      // The expected bytes and look come from the palette the writer uses too, so this checks what
      // was sent, not how the palette chose.
      const Glyph& g = palette.glyph(want.ch);
      const Look& look = palette.look(want);
      // A blank shows only its background.
      const bool blank = g.bytes == " " && !g.lineSet;
      // The writer may leave any foreground set when it sends a blank. Reverse still counts,
      // because it swaps foreground and background.
      const bool same = got.text == g.bytes && got.lineSet == g.lineSet && got.look.bg == look.bg &&
                        (blank ? (got.look.attributes & kReverse) == (look.attributes & kReverse) : got.look == look);
      if (!same)
        return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": '" + got.text + "' fg " +
               std::to_string(got.look.fg) + " bg " + std::to_string(got.look.bg) + " attributes " +
               std::to_string(got.look.attributes) + ", wanted '" + g.bytes + "' fg " + std::to_string(look.fg) +
               " bg " + std::to_string(look.bg) + " attributes " + std::to_string(look.attributes);
    }
  return "";
}

// A picture like the program's: a desktop, a framed window, a text box.
ScreenBuffer Desktop() {
  // The numbers after the character are foreground and background. 201, 205, 187, 200 and 188 are
  // double-line frame pieces in the PC set.
  ScreenBuffer b;
  b.fill(0, 0, 1, 80, ' ', 0, 7);
  b.write(0, 2, "File  Amortization", 0, 7);
  b.fill(1, 0, 24, 80, ' ', 14, 1);
  b.put(1, 0, 201, 7, 0);
  b.fill(1, 1, 1, 78, 205, 7, 0);
  b.put(1, 79, 187, 7, 0);
  b.put(24, 0, 200, 14, 1);
  b.fill(24, 1, 1, 78, 205, 14, 1);
  b.put(24, 79, 188, 14, 1);
  b.fill(10, 20, 1, 30, ' ', 0, 15);  // the text box
  return b;
}

// dropWrapGlitch overrides the probed description, so one terminal name can be tested with both
// ways of wrapping.
struct Terminal {
  const char* term;
  bool utf8;
  Placement at;
  bool dropWrapGlitch;  // as a terminal that wraps at once
};

class WriterTest : public ::testing::TestWithParam<Terminal> {
 protected:
  // The locale belongs to the whole process. TypingTest sets it as well, since either suite may be
  // run alone.
  static void SetUpTestSuite() { std::setlocale(LC_ALL, "C.UTF-8"); }
};

// One writer and one model live through the steps, so a wrong idea the writer has of the screen
// shows as a difference in a later picture.
TEST_P(WriterTest, TheTerminalShowsEveryPicture) {
  const Terminal setup = GetParam();
  TerminalCaps caps = Caps(setup.term);
  // Changed before the palette, writer and model are set up, so that they agree on what the last
  // column does.
  if (setup.dropWrapGlitch) caps.wrapGlitch = false;
  Palette palette;
  palette.init(caps, setup.utf8);
  TerminalWriter writer(caps, palette);
  ModelTerminal terminal(setup.at.terminalRows, setup.at.terminalColumns, caps.wrapGlitch);

  // The fixed seed repeats the same pictures on every run, so a failing step can be found again by
  // its number.
  std::mt19937 random(1234);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::uint8_t chars[] = {' ', 'A', 'z', '0', 196, 205, 179, 186, 201, 188, 219, 176, 177, 254, 16, 130, 225};
  ScreenBuffer picture = Desktop();
  Caret caret{10, 20, true};
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    std::string out;
    writer.picture(picture, caret, setup.at, out);
    terminal.feed(out);
    // Stops at the first wrong picture, because later ones build on what is on the screen.
    ASSERT_EQ(Difference(terminal, picture, setup.at, palette), "");
    EXPECT_FALSE(terminal.scrolled());
    // A caret in a row the placement leaves off, such as row 24 when 24 rows are shown, must be
    // hidden as well.
    if (caret.visible && caret.row < setup.at.rows) {
      EXPECT_TRUE(terminal.cursorVisible());
      EXPECT_EQ(terminal.row(), setup.at.top + caret.row);
      EXPECT_EQ(terminal.col(), setup.at.left + caret.col);
    } else if (!caps.hideCursor.empty()) {  // a VT100 cannot hide it
      EXPECT_FALSE(terminal.cursorVisible());
    }
    // The next picture: a window opens or closes, a field changes.
    const int r = pick(25), c = pick(80), h = 1 + pick(12), w = 1 + pick(40);
    // Place and size are picked independently, so the area may reach past the edge: row 20 with
    // height 12 names rows up to 31. The test relies on fill accepting that.
    picture.fill(r, c, h, w, chars[pick(sizeof chars)], static_cast<std::uint8_t>(pick(16)),
                 static_cast<std::uint8_t>(pick(16)));
    picture.put(pick(25), pick(80), chars[pick(sizeof chars)], static_cast<std::uint8_t>(pick(16)), 1);
    if (step % 7 == 0) picture.put(24, 79, chars[pick(sizeof chars)], 15, 4);  // the last cell
    caret = Caret{pick(25), pick(80), pick(3) != 0};
    if (step == 30) {
      // As after a resize or a return from a stop: drawn whole again.
      writer.forget();
      // The model goes blank together with the writer's memory, so a cell the writer wrongly
      // believed still drawn would be reported in the next step.
      terminal = ModelTerminal(setup.at.terminalRows, setup.at.terminalColumns, caps.wrapGlitch);
    }
  }
}

// The placement lists top, left, rows shown, terminal rows and terminal columns. Centred in 31 by
// 100 means top (31 - 25) / 2 = 3 and left (100 - 80) / 2 = 10.
INSTANTIATE_TEST_SUITE_P(
    Terminals, WriterTest,
    ::testing::Values(Terminal{"xterm-256color", true, {0, 0, 25, 25, 80}, false},
                      Terminal{"xterm-256color", true, {3, 10, 25, 31, 100}, false},  // centred
                      Terminal{"xterm-256color", true, {0, 0, 24, 24, 80}, false},    // the last row left off
                      Terminal{"xterm-256color", true, {0, 0, 25, 25, 80}, true},
                      Terminal{"xterm", true, {0, 0, 25, 25, 80}, false},     // eight colours
                      Terminal{"vt100", false, {0, 0, 25, 25, 80}, false}));  // no colours, line set

class TypingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { std::setlocale(LC_ALL, "C.UTF-8"); }
  // caps is filled as a member, before SetUp runs, so the palette can be built from it here.
  void SetUp() override { palette.init(caps, true); }
  TerminalCaps caps = Caps("xterm-256color");
  Palette palette;
  Placement at;
};

// The first picture draws the whole screen and is left out of the costs.
TEST_F(TypingTest, ACharacterTypedAtTheCaretCostsOneByte) {
  TerminalWriter writer(caps, palette);
  ScreenBuffer picture = Desktop();
  std::string out;
  writer.picture(picture, Caret{10, 20, true}, at, out);
  std::vector<std::size_t> costs;
  for (int i = 0; i < 5; ++i) {
    picture.put(10, 20 + i, static_cast<std::uint8_t>('a' + i), 0, 15);
    out.clear();
    // The caret goes one column past the new character, where the terminal's cursor already stands
    // after printing it, so no move has to be sent.
    writer.picture(picture, Caret{10, 21 + i, true}, at, out);
    costs.push_back(out.size());
  }
  // The first takes the text box's colours, in one attribute sequence.
  EXPECT_EQ(costs[0], JoinAttributeSequences(Foreground(caps, 0) + Background(caps, 15)).size() + 1);
  // The later characters share the look already set, so their cost is the character itself.
  EXPECT_EQ(costs, (std::vector<std::size_t>{costs[0], 1, 1, 1, 1}));
  // Nothing changed: nothing sent.
  out.clear();
  // The last character typed left the caret at 21 + 4 = 25, so picture and caret are both
  // unchanged.
  writer.picture(picture, Caret{10, 25, true}, at, out);
  EXPECT_EQ(out, "");
}

// Attribute sequences standing directly next to each other are merged with semicolons; other bytes
// must come through unchanged and in order.
TEST(JoinAttributeSequences, RunsBecomeOneSequence) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\x1b[30m\x1b[47m", "\x1b[30;47m"},
      {"\x1b(B\x1b[m\x1b[37m\x1b[40m", "\x1b(B\x1b[0;37;40m"},  // ESC [ m is a reset, 0
      {"\x1b[1mX\x1b[2m", "\x1b[1mX\x1b[2m"},                   // text between: apart
      {"\x1b[?25l\x1b[31m", "\x1b[?25l\x1b[31m"},               // other sequences stay
      {"\x1b[31", "\x1b[31"},                                   // cut short: left alone
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinAttributeSequences(c.in), c.out);
}

}  // namespace
