/*
 * Writes text into a screen buffer of its own at a 1-based cursor, wrapping and scrolling like a
 * terminal, and waits for keys. begin() comes first, since it marks the screen as in use and
 * clears it.
 */
#include "toolkit/text_screen.h"

#include "toolkit/app.h"
#include "toolkit/keys.h"

namespace tk {

void TextScreen::begin() {
  active_ = true;
  clear();
}

void TextScreen::clear() {
  buffer_.clear(static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_));
  row_ = col_ = 1;
}

void TextScreen::locate(int row, int col) {
  row_ = row;
  col_ = col;
}

void TextScreen::newLine() {
  col_ = 1;
  if (++row_ > ScreenBuffer::kRows) {
    // Scroll the screen up one row.
    for (int r = 0; r < ScreenBuffer::kRows - 1; ++r)
      for (int c = 0; c < ScreenBuffer::kCols; ++c) buffer_.at(r, c) = buffer_.at(r + 1, c);
    buffer_.fill(ScreenBuffer::kRows - 1, 0, 1, ScreenBuffer::kCols, ' ', static_cast<std::uint8_t>(fg_),
                 static_cast<std::uint8_t>(bg_));
    row_ = ScreenBuffer::kRows;
  }
}

void TextScreen::write(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      newLine();
      continue;
    }
    // The wrap waits for the next character, so text that exactly fills the last row does not
    // scroll the screen, and a line break after a full row moves down only once.
    if (col_ > ScreenBuffer::kCols) newLine();
    buffer_.put(row_ - 1, col_ - 1, static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg_),
                static_cast<std::uint8_t>(bg_));
    ++col_;
  }
}

int TextScreen::waitKey() {
  App& app = App::current();
  for (;;) {
    app.render();
    InputEvent e = app.backend().nextEvent();
    if (e.type == InputEvent::Type::End) app.endFromOutside(e.signal);
    if (e.type != InputEvent::Type::Key) continue;
    if (e.ascii == kCtrlC) return 27;  // leaving the report, as Esc does
    if (e.ascii != 0) return e.ascii;
    // Adding 256 keeps key codes apart from character codes.
    return 256 + e.keyCode;
  }
}

}  // namespace tk
