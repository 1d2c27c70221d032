/*
 * Edits one line of text with a caret, a selection and a sideways scroll. Four fields describe the
 * selection together: anchor_ is the end that stays, caret_ the end that moves, and selStart_ and
 * selLength_ give the same span as start and size. Keys and clicks that move or edit go through
 * moveCaret() or replaceSelection(), which bring all four back in step.
 */
#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/keys.h"
#include "toolkit/screen.h"

namespace tk {

// Setting the text it already holds returns early, so a Change handler that does this does not
// loop. Otherwise the caret goes to the old selStart_, cut to the new length.
void TextBox::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  int n = static_cast<int>(text_.size());
  selStart_ = std::min(selStart_, n);
  selLength_ = 0;
  caret_ = anchor_ = selStart_;
  keepCaretVisible();
  fireChange();
}

void TextBox::setSelStart(int start) {
  int n = static_cast<int>(text_.size());
  selStart_ = std::clamp(start, 0, n);
  selLength_ = 0;
  caret_ = anchor_ = selStart_;
  keepCaretVisible();
}

// Measures from selStart_, so the start must be set first, as select() does. Start 2 and length 3
// give anchor 2 and caret 5.
void TextBox::setSelLength(int length) {
  int n = static_cast<int>(text_.size());
  selLength_ = std::clamp(length, 0, n - selStart_);
  anchor_ = selStart_;
  caret_ = selStart_ + selLength_;
  keepCaretVisible();
}

void TextBox::select(int start, int length) {
  setSelStart(start);
  setSelLength(length);
}

int TextBox::textRow() const { return border ? height / 2 : 0; }
int TextBox::textWidth() const { return std::max(1, border ? width - 2 : width); }

// The caret may stand one place after the last character, so the text counts as size + 1 cells.
// With 12 characters, 10 cells and the caret at 12, scroll_ becomes 3.
void TextBox::keepCaretVisible() {
  int w = textWidth();
  if (caret_ < scroll_) scroll_ = caret_;
  if (caret_ >= scroll_ + w) scroll_ = caret_ - w + 1;
  // Never more scrolled than the text needs (with room for the caret).
  scroll_ = std::clamp(scroll_, 0, std::max(0, static_cast<int>(text_.size()) + 1 - w));
}

void TextBox::replaceSelection(const std::string& s) {
  std::string t = text_;
  t.replace(selStart_, selLength_, s);
  int pos = selStart_ + static_cast<int>(s.size());
  // Set the caret before raising Change so the handler sees where it is.
  text_.swap(t);
  selStart_ = caret_ = anchor_ = pos;
  selLength_ = 0;
  keepCaretVisible();
  // After the swap t holds the old text, so replacing a selection with the same characters raises
  // no Change.
  if (text_ != t) fireChange();
}

// Extending leaves anchor_ in place: from 5, two steps left with Shift give caret 3, selStart_ 3
// and selLength_ 2.
void TextBox::moveCaret(int pos, bool extend) {
  int n = static_cast<int>(text_.size());
  pos = std::clamp(pos, 0, n);
  if (!extend) {
    anchor_ = pos;
  } else if (selLength_ == 0 && caret_ != anchor_) {
    anchor_ = caret_;
  }
  caret_ = pos;
  selStart_ = std::min(anchor_, caret_);
  selLength_ = std::abs(caret_ - anchor_);
  keepCaretVisible();
}

bool TextBox::defaultKeyDown(int keyCode, int shift) {
  bool ext = (shift & ShiftMask) != 0;
  int n = static_cast<int>(text_.size());
  switch (keyCode) {
    case key::Left:
      if (!ext && selLength_ > 0)
        moveCaret(selStart_, false);
      else
        moveCaret(caret_ - 1, ext);
      return true;
    case key::Right:
      if (!ext && selLength_ > 0)
        moveCaret(selStart_ + selLength_, false);
      else
        moveCaret(caret_ + 1, ext);
      return true;
    case key::Home:
      moveCaret(0, ext);
      return true;
    case key::End:
      moveCaret(n, ext);
      return true;
    case key::Delete:
      // With nothing selected, the character after the caret becomes the selection to remove.
      if (selLength_ == 0) {
        if (caret_ >= n) return true;
        selStart_ = caret_;
        selLength_ = 1;
      }
      replaceSelection("");
      return true;
    default:
      return false;
  }
}

bool TextBox::defaultKeyPress(int ascii) {
  if (ascii == 8) {
    if (selLength_ == 0) {
      if (caret_ == 0) return true;
      selStart_ = caret_ - 1;
      selLength_ = 1;
    }
    replaceSelection("");
    return true;
  }
  if (ascii == 22) {  // Ctrl+V pastes the clipboard's first line
    std::string clip = ClipboardText();
    clip = clip.substr(0, clip.find_first_of("\r\n"));
    replaceSelection(clip);
    return true;
  }
  if (ascii == 3 || ascii == 24) {  // Ctrl+C copies, Ctrl+X cuts
    if (selLength_ > 0) SetClipboardText(selText());
    if (ascii == 24 && selLength_ > 0) replaceSelection("");
    return true;
  }
  if (ascii < 32 || ascii == 127) return false;
  replaceSelection(std::string(1, static_cast<char>(ascii)));
  return true;
}

void TextBox::mousePress(int r, int c) {
  (void)r;
  int x = border ? c - 1 : c;
  // With a border and scroll_ 3, a click in column 5 gives position 3 + 4 = 7; a click past the
  // text is clamped to its end.
  moveCaret(scroll_ + std::max(0, x), false);
}

bool TextBox::caretAt(int& r, int& c) const {
  Rect s = screenRect();
  r = s.row + textRow();
  c = s.col + (border ? 1 : 0) + (caret_ - scroll_);
  return true;
}

void TextBox::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  if (!effectivelyEnabled()) f = p.look(kDisabledColour);
  p.fill(0, 0, height, width, ' ', f, b);
  // Below three rows no frame is drawn, but the text keeps its inset of one column.
  if (border && height >= 3) p.frame(0, 0, height, width, f, b, false);
  int r = textRow();
  int x0 = border ? 1 : 0;
  int w = textWidth();
  bool focused = hasFocus();
  // A box without the focus shows its text from the start.
  const int first = focused ? scroll_ : 0;
  for (int i = 0; i < w; ++i) {
    int k = first + i;
    if (k >= static_cast<int>(text_.size())) break;
    bool sel = focused && k >= selStart_ && k < selStart_ + selLength_;
    p.put(r, x0 + i, static_cast<std::uint8_t>(text_[k]), sel ? b : f, sel ? f : b);
  }
}

}  // namespace tk
