/*
 * Draws the controls and turns keys and mouse presses into changes of their values. Position,
 * visibility, enabling and inherited colours are worked out on demand along the chain of
 * containers up to the window, so a nested control follows its parents at once. Value setters
 * store the new value before they fire an event, and stay silent when nothing changes. Drawing
 * uses coordinates relative to the control and asks the running App which control has the focus.
 */
#include "toolkit/controls.h"

#include <algorithm>
#include <cctype>

#include "toolkit/app.h"
#include "toolkit/keys.h"
#include "toolkit/window.h"

namespace tk {

// Returns 0 when the caption marks no letter. The cast to unsigned char matters because toupper is
// undefined for negative values, which PC characters above 127 can be.
char AccessText::accessKey() const {
  if (accessPos < 0) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[accessPos])));
}

// '&' marks the character after it and is left out of the text; "&&" stands for one plain '&'.
// "Save &As" gives "Save As" with accessPos 5, while "R&&D" gives "R&D" with -1. The first mark
// counts and later ones are dropped; a single '&' at the very end stays as text.
AccessText ParseAccess(const std::string& caption) {
  AccessText out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      if (caption[i + 1] == '&') {
        out.text.push_back('&');
        ++i;
        continue;
      }
      if (out.accessPos < 0) out.accessPos = static_cast<int>(out.text.size());
      continue;
    }
    out.text.push_back(caption[i]);
  }
  return out;
}

Control::Control(ControlKind kind, Window& window, Control* container, std::string name, int index)
    : kind_(kind), window_(window), container_(container), name_(std::move(name)), index_(index) {}

// Without a running App this does nothing. The window stack decides whether the focus really
// moves, so callers that depend on it check hasFocus() afterwards.
void Control::setFocus() {
  if (App::exists()) App::current().windows().setFocus(this);
}

bool Control::hasFocus() const { return App::exists() && App::current().activeControl() == this; }

// One hidden container hides everything inside it. The window's own visibility is not asked here;
// callers that need it test it separately.
bool Control::effectivelyVisible() const {
  for (const Control* c = this; c; c = c->container_)
    if (!c->visible) return false;
  return true;
}

bool Control::effectivelyEnabled() const {
  for (const Control* c = this; c; c = c->container_)
    if (!c->enabled) return false;
  return true;
}

// A negative colour means "inherit": the nearest container with a colour of its own decides, and
// failing that the window.
int Control::foreColour() const {
  if (fg >= 0) return fg;
  return container_ ? container_->foreColour() : window_.fg;
}

int Control::backColour() const {
  if (bg >= 0) return bg;
  return container_ ? container_->backColour() : window_.bg;
}

// row and col count from the inside of the container, or of the window at the top level, so moving
// a container moves its contents.
Rect Control::screenRect() const {
  Rect base = container_ ? container_->innerRect() : window_.innerRect();
  return Rect{base.row + row, base.col + col, height, width};
}

// Clips the control to every container around it and to the window. App::controlAt tests this
// rectangle, so a part cut off by a container takes no clicks.
Rect Control::visibleRect() const {
  Rect r = screenRect();
  for (const Control* c = container_; c; c = c->container_) r = r.intersect(c->innerRect());
  return r.intersect(window_.innerRect());
}

// Draws into w columns from c and cuts off what does not fit. Too long a text loses its start when
// right-aligned and both ends when centred: 8 characters in 5 columns, centred, start at c - 1 and
// lose one on the left and two on the right.
void Control::drawCaption(Painter& p, int r, int c, int w, const std::string& caption, int fgc, int bgc,
                          Align align) const {
  AccessText at = ParseAccess(caption);
  int len = static_cast<int>(at.text.size());
  int start = c;
  if (align == Align::Right) start = c + w - len;
  if (align == Align::Centre) start = c + (w - len) / 2;
  bool on = effectivelyEnabled();
  int textFg = on ? fgc : p.look(kDisabledColour);
  for (int i = 0; i < len; ++i) {
    int x = start + i;
    if (x < c || x >= c + w) continue;
    // A disabled control shows no access letter, matching App::accessKey, which passes over it.
    int f = (i == at.accessPos && on) ? p.look(kAccessKeyColour) : textFg;
    p.put(r, x, static_cast<std::uint8_t>(at.text[i]), f, bgc);
  }
}

// Label ---------------------------------------------------------------------

namespace {

// Splits at CR LF, lone CR and lone LF, then wraps words to the width.
std::vector<std::string> LayoutLines(const std::string& text, int width) {
  std::vector<std::string> raw;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      raw.push_back(cur);
      cur.clear();
      // CR LF counts as one break; without this skip it would give an extra empty line.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur.push_back(ch);
    }
  }
  // The last piece is added even when empty, so empty text still gives one line.
  raw.push_back(cur);
  // With no width the wrapping loop below could never shorten the text and would not end.
  if (width <= 0) return raw;
  std::vector<std::string> out;
  for (const std::string& line : raw) {
    if (static_cast<int>(line.size()) <= width) {
      out.push_back(line);
      continue;
    }
    std::string rest = line;
    while (static_cast<int>(rest.size()) > width) {
      // The search includes position width itself, so a word that exactly fills the line stays
      // whole: "hello world" at width 5 cuts at 5 into "hello" and "world".
      std::size_t cut = rest.rfind(' ', width);
      // With no space to break at, or just a leading one, the line is cut at the full width. A cut
      // at 0 would put out an empty line.
      if (cut == std::string::npos || cut == 0) cut = width;
      out.push_back(rest.substr(0, cut));
      rest = rest.substr(cut);
      // The space at the break is dropped, so the next line does not start indented.
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    }
    out.push_back(rest);
  }
  return out;
}

}  // namespace

void Label::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  p.fill(0, 0, height, width, ' ', f, b);
  // A label of one row is not wrapped: text too long for it is cut off.
  if (height <= 1) {
    drawCaption(p, 0, 0, width, caption_, f, b, alignment);
    return;
  }
  auto lines = LayoutLines(caption_, width);
  for (int r = 0; r < height && r < static_cast<int>(lines.size()); ++r)
    drawCaption(p, r, 0, width, lines[r], f, b, alignment);
}

// Printed text ----------------------------------------------------------------

void PrintSurface::resize(int height, int width) {
  // An unchanged size keeps the printed text, so callers may resize before every print. Any other
  // size clears the surface but leaves currentRow and currentCol alone.
  if (height == height_ && width == width_) return;
  height_ = std::max(0, height);
  width_ = std::max(0, width);
  cells_.assign(static_cast<std::size_t>(height_) * width_, Cell{});
  set_.assign(cells_.size(), false);
  used_ = Rect{};
}

void PrintSurface::cls() {
  // Clearing the flags is enough, since drawOnto skips cells that are not set.
  std::fill(set_.begin(), set_.end(), false);
  used_ = Rect{};
  currentRow = currentCol = 0;
}

void PrintSurface::print(const std::string& text, int fg, int bg) {
  for (char ch : text) {
    // Characters outside the surface are dropped, yet the column still advances. "abcd" printed
    // from column -2 shows "cd" at column 0. Nothing wraps to the next row.
    if (currentRow >= 0 && currentRow < height_ && currentCol >= 0 && currentCol < width_) {
      std::size_t i = static_cast<std::size_t>(currentRow) * width_ + currentCol;
      cells_[i] = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
      set_[i] = true;
      const Rect cell{currentRow, currentCol, 1, 1};
      // A height of 0 marks an area not printed on yet. Otherwise the rectangle grows to take in
      // the cell: 1 by 3 at (0, 0) and a cell at (2, 5) give 3 by 6.
      if (used_.height == 0) {
        used_ = cell;
      } else {
        const int top = std::min(used_.row, cell.row), left = std::min(used_.col, cell.col);
        used_ = Rect{top, left, std::max(used_.row + used_.height, cell.row + 1) - top,
                     std::max(used_.col + used_.width, cell.col + 1) - left};
      }
    }
    ++currentCol;
  }
}

// The next line starts in the column where this one began, not in column 0, so a block of lines
// stays aligned.
void PrintSurface::printLine(const std::string& text, int fg, int bg) {
  int startCol = currentCol;
  print(text, fg, bg);
  ++currentRow;
  currentCol = startCol;
}

void PrintSurface::drawOnto(Painter& p) const {
  // Only the part ever printed on: the main window's logo is a small piece
  // of a full-screen surface, drawn at every redraw.
  for (int r = used_.row; r < used_.row + used_.height; ++r)
    for (int c = used_.col; c < used_.col + used_.width; ++c) {
      std::size_t i = static_cast<std::size_t>(r) * width_ + c;
      if (set_[i]) p.put(r, c, cells_[i].ch, cells_[i].fg, cells_[i].bg);
    }
}

// Frame and picture box ---------------------------------------------------------

Rect Frame::innerRect() const {
  // The border takes one cell on each side; a frame too small for that has an empty inside rather
  // than a negative size.
  Rect r = screenRect();
  return Rect{r.row + 1, r.col + 1, std::max(0, r.height - 2), std::max(0, r.width - 2)};
}

void Frame::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  p.fill(0, 0, height, width, ' ', f, b);
  p.frame(0, 0, height, width, f, b, false);
  // The caption is written over the top border; an empty one leaves the border unbroken.
  if (!caption_.empty()) drawCaption(p, 0, 2, width - 3, caption_, f, b, Align::Left);
}

Rect PictureBox::innerRect() const {
  Rect r = screenRect();
  if (!border) return r;
  return Rect{r.row + 1, r.col + 1, std::max(0, r.height - 2), std::max(0, r.width - 2)};
}

void PictureBox::print(const std::string& text) {
  Rect in = innerRect();
  // The surface takes its size from the box at each print, so printing after the box changed size
  // drops the earlier text.
  surface.resize(in.height, in.width);
  surface.printLine(text, foreColour(), backColour());
}

void PictureBox::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  p.fill(0, 0, height, width, ' ', f, b);
  if (border) {
    p.frame(0, 0, height, width, f, b, false);
    // The inner painter puts the surface's (0, 0) just inside the border, matching the size taken
    // from innerRect() in print().
    Painter in = p.sub(1, 1, height - 2, width - 2);
    surface.drawOnto(in);
  } else {
    surface.drawOnto(p);
  }
}

// Buttons -------------------------------------------------------------------------

void CommandButton::draw(Painter& p) const {
  int b = backColour();
  // Unlike other controls, a button without its own text colour takes the screen-wide button
  // colour, not its container's.
  int f = fg >= 0 ? fg : p.look(kButtonText);
  bool focused = hasFocus();
  int cf = focused ? b : f, cb = focused ? f : b;
  p.fill(0, 0, height, width, ' ', f, b);
  if (height >= 3) {
    bool threeD = p.look(kThreeD) != 0;
    if (threeD) {
      // Raised look: light top and left edges, dark bottom and right edges.
      int light = kWhite, dark = kDarkGrey;
      p.put(0, 0, box::kTL, light, b);
      for (int c = 1; c < width - 1; ++c) p.put(0, c, box::kH, light, b);
      p.put(0, width - 1, box::kTR, dark, b);
      for (int r = 1; r < height - 1; ++r) {
        p.put(r, 0, box::kV, light, b);
        p.put(r, width - 1, box::kV, dark, b);
      }
      p.put(height - 1, 0, box::kBL, light, b);
      for (int c = 1; c < width - 1; ++c) p.put(height - 1, c, box::kH, dark, b);
      p.put(height - 1, width - 1, box::kBR, dark, b);
    } else {
      p.frame(0, 0, height, width, f, b, focused);
    }
    int mid = height / 2;
    AccessText at = ParseAccess(caption_);
    int len = static_cast<int>(at.text.size());
    // This must agree with the centring in drawCaption, so that the focus bar surrounds the text:
    // width 12 and 4 characters start at column 4, with the bar on columns 3 to 8.
    int start = 1 + (width - 2 - len) / 2;
    if (focused) p.fill(mid, std::max(1, start - 1), 1, std::min(width - 2, len + 2), ' ', cf, cb);
    drawCaption(p, mid, 1, width - 2, caption_, cf, cb, Align::Centre);
  } else {
    // Below three rows there is no room for a border, so brackets stand in: "OK" becomes "[ OK ]",
    // 6 columns, starting at column 2 of a button 10 wide.
    AccessText at = ParseAccess(caption_);
    int len = static_cast<int>(at.text.size()) + 4;
    int start = std::max(0, (width - len) / 2);
    p.write(0, start, "[ ", cf, cb);
    drawCaption(p, 0, start + 2, len - 4, caption_, cf, cb, Align::Left);
    p.write(0, start + len - 2, " ]", cf, cb);
  }
}

// Enter reaches a focused button here because App::controlKey does not pass it to the default
// button in that case.
bool CommandButton::defaultKeyPress(int ascii) {
  if (ascii == ' ' || ascii == 13) {
    userClick();
    return true;
  }
  return false;
}

// A change made by the program fires the click event just as one by the user does. The value is
// stored first, so the handler reads the new one.
void CheckBox::setValue(int v) {
  if (v == value_) return;
  value_ = v;
  fireClick();
}

void CheckBox::userClick() { setValue(value_ ? 0 : 1); }

bool CheckBox::defaultKeyPress(int ascii) {
  if (ascii != ' ') return false;
  userClick();
  return true;
}

void CheckBox::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  p.fill(0, 0, height, width, ' ', f, b);
  p.write(0, 0, value_ ? "[X]" : "[ ]", f, b);
  bool focused = hasFocus();
  drawCaption(p, 0, 4, width - 4, caption_, focused ? b : f, focused ? f : b, Align::Left);
}

// Option buttons belong together when they share a container. The order is by tabIndex, which is
// the order the arrow keys follow.
std::vector<OptionButton*> OptionButton::group() const {
  std::vector<OptionButton*> out;
  for (const auto& c : window().controls())
    if (c->kind() == ControlKind::OptionButton && c->container() == container())
      out.push_back(static_cast<OptionButton*>(c.get()));
  std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
  return out;
}

// Switching an option off is silent and may leave the group with none selected.
void OptionButton::setValue(bool v) {
  if (!v) {
    value_ = false;
    return;
  }
  // The others are cleared directly, without events, and before this one fires, so its handler
  // finds a single option selected.
  for (OptionButton* o : group())
    if (o != this) o->value_ = false;
  if (value_) return;
  value_ = true;
  fireClick();
}

void OptionButton::userClick() {
  if (value_) {
    fireClick();  // clicking the selected option still counts as a click
    return;
  }
  setValue(true);
}

bool OptionButton::defaultKeyPress(int ascii) {
  if (ascii != ' ') return false;
  userClick();
  return true;
}

bool OptionButton::defaultKeyDown(int keyCode, int shift) {
  (void)shift;
  int step = 0;
  if (keyCode == key::Down || keyCode == key::Right) step = 1;
  if (keyCode == key::Up || keyCode == key::Left) step = -1;
  if (step == 0) return false;
  auto g = group();
  std::vector<OptionButton*> usable;
  // This button is kept even if it cannot take the focus, because its place is the starting point
  // for the step.
  for (auto* o : g)
    if (o->focusable() || o == this) usable.push_back(o);
  auto it = std::find(usable.begin(), usable.end(), this);
  if (it == usable.end() || usable.size() < 2) return true;
  int i = static_cast<int>(it - usable.begin());
  int n = static_cast<int>(usable.size());
  // Adding n keeps the index from going negative: with 3 buttons, a step of -1 from 0 gives 2.
  OptionButton* next = usable[(i + step + n) % n];
  next->setFocus();
  // The focus may not arrive, for instance when a handler sends it elsewhere; the option is then
  // left unselected.
  if (next->hasFocus()) next->setValue(true);
  return true;
}

void OptionButton::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  p.fill(0, 0, height, width, ' ', f, b);
  p.write(0, 0, "( )", f, b);
  if (value_) p.put(0, 1, 7, f, b);  // the PC bullet
  bool focused = hasFocus();
  drawCaption(p, 0, 4, width - 4, caption_, focused ? b : f, focused ? f : b, Align::Left);
}

// Scroll bar ----------------------------------------------------------------------

void VScrollBar::setValue(int v) {
  // max may lie below min, and std::clamp needs its bounds in order.
  v = std::clamp(v, std::min(min, max), std::max(min, max));
  if (v == value_) return;
  value_ = v;
  fireChange();
}

bool VScrollBar::defaultKeyDown(int keyCode, int /*shift*/) {
  switch (keyCode) {
    case key::Up:
      setValue(value_ - smallChange);
      return true;
    case key::Down:
      setValue(value_ + smallChange);
      return true;
    case key::PageUp:
      setValue(value_ - largeChange);
      return true;
    case key::PageDown:
      setValue(value_ + largeChange);
      return true;
    case key::Home:
      setValue(min);
      return true;
    case key::End:
      setValue(max);
      return true;
    default:
      return false;
  }
}

void VScrollBar::mousePress(int r, int /*c*/) {
  // The top and bottom rows are the arrows. A press between them moves by largeChange towards the
  // pointer; the thumb's own row counts as below.
  if (r == 0) {
    setValue(value_ - smallChange);
    return;
  }
  if (r == height - 1) {
    setValue(value_ + smallChange);
    return;
  }
  int track = height - 2;
  // The same formula as in draw(), so clicks agree with the picture. For 0 to 100 at 50 and height
  // 12, track is 10 and the thumb stands on row 1 + 50 * 9 / 100 = 5. The test of max > min avoids
  // a division by zero.
  int thumb = max > min ? 1 + (value_ - min) * (track - 1) / (max - min) : 1;
  setValue(r < thumb ? value_ - largeChange : value_ + largeChange);
}

void VScrollBar::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  p.fill(0, 0, height, width, box::kShade1, f, b);
  p.put(0, 0, 24, f, b);
  p.put(height - 1, 0, 25, f, b);
  int track = height - 2;
  if (track > 0) {
    int thumb = max > min ? 1 + (value_ - min) * (track - 1) / (max - min) : 1;
    p.put(thumb, 0, box::kSquare, f, b);
  }
}

// List box --------------------------------------------------------------------------

namespace {
bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}
}  // namespace

void ListBox::addItem(const std::string& item) {
  if (!sorted) {
    items_.push_back(item);
    return;
  }
  // Relies on the items being in order already. Equal items go after those present.
  auto at = std::upper_bound(items_.begin(), items_.end(), item, LessNoCase);
  int pos = static_cast<int>(at - items_.begin());
  items_.insert(at, item);
  // Keeps the selection on the same item, without a click event: with "a" and "c" and "c"
  // selected, adding "b" moves the index from 1 to 2.
  if (listIndex_ >= pos) ++listIndex_;
}

// An index out of range is ignored. Removing the selected item leaves nothing selected, and no
// event fires.
void ListBox::removeItem(int i) {
  if (i < 0 || i >= listCount()) return;
  items_.erase(items_.begin() + i);
  if (listIndex_ == i)
    listIndex_ = -1;
  else if (listIndex_ > i)
    --listIndex_;
}

void ListBox::clear() {
  items_.clear();
  listIndex_ = -1;
  top_ = 0;
}

// Any index out of range means no selection, -1. The list scrolls before the event fires; choosing
// the selected item again fires nothing.
void ListBox::setListIndex(int i) {
  if (i < -1 || i >= listCount()) i = -1;
  if (i == listIndex_) return;
  listIndex_ = i;
  keepSelectionVisible();
  fireClick();
}

// Scrolls no further than needed: with height 5 and top_ 0, selecting item 7 sets top_ to 3, which
// shows items 3 to 7.
void ListBox::keepSelectionVisible() {
  if (listIndex_ < 0) return;
  if (listIndex_ < top_) top_ = listIndex_;
  if (listIndex_ >= top_ + height) top_ = listIndex_ - height + 1;
  top_ = std::max(0, top_);
}

bool ListBox::defaultKeyDown(int keyCode, int /*shift*/) {
  int n = listCount();
  if (n == 0) return false;
  // With nothing selected this is -1, and Up and Down both land on item 0. Page Down counts from 0
  // instead, so it moves a full height.
  int cur = listIndex_;
  switch (keyCode) {
    case key::Up:
      setListIndex(std::max(0, cur - 1));
      return true;
    case key::Down:
      setListIndex(std::min(n - 1, cur + 1));
      return true;
    case key::PageUp:
      setListIndex(std::max(0, cur - height));
      return true;
    case key::PageDown:
      setListIndex(std::min(n - 1, std::max(0, cur) + height));
      return true;
    case key::Home:
      setListIndex(0);
      return true;
    case key::End:
      setListIndex(n - 1);
      return true;
    default:
      return false;
  }
}

void ListBox::mousePress(int r, int c) {
  // The last column scrolls just while the items overflow the box. Scrolling moves top_ and leaves
  // the selection alone, so the selected item may go out of view.
  bool scrollColumn = listCount() > height && c == width - 1;
  if (scrollColumn) {
    if (r == 0)
      top_ = std::max(0, top_ - 1);
    else if (r == height - 1)
      top_ = std::min(listCount() - height, top_ + 1);
    else
      top_ = std::clamp(top_ + (r < height / 2 ? -height : height), 0, listCount() - height);
    return;
  }
  int i = top_ + r;
  if (i < listCount()) setListIndex(i);
}

// width must not be negative, as the cast would turn it into a huge length; draw() passes at least
// 0.
std::string ListBox::shownItem(int i, int width) const { return items_[i].substr(0, static_cast<std::size_t>(width)); }

void ListBox::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  p.fill(0, 0, height, width, ' ', f, b);
  // No blank rows below the last item while items are scrolled off the top.
  top_ = std::max(0, std::min(top_, listCount() - height));
  bool scroll = listCount() > height;
  int textWidth = scroll ? width - 1 : width;
  bool focused = hasFocus();
  for (int r = 0; r < height; ++r) {
    int i = top_ + r;
    if (i >= listCount()) break;
    int rf = f, rb = b;
    // The selection stays visible without the focus, in the menu's selection colours; with the
    // focus it is shown in the list's own colours swapped.
    if (i == listIndex_) {
      rf = focused ? b : p.look(kMenuSelectedFore);
      rb = focused ? f : p.look(kMenuSelectedBack);
      p.fill(r, 0, 1, textWidth, ' ', rf, rb);
    }
    p.write(r, 0, shownItem(i, std::max(0, textWidth)), rf, rb);
  }
  if (scroll) {
    p.fill(0, width - 1, height, 1, box::kShade1, f, b);
    p.put(0, width - 1, 24, f, b);
    p.put(height - 1, width - 1, 25, f, b);
    int track = height - 2;
    int maxTop = listCount() - height;
    // Maps top_ from 0 to maxTop onto the rows between the arrows: 20 items in height 7 give
    // maxTop 13 and track 5, so the last position is row 1 + 13 * 4 / 13 = 5.
    if (track > 0 && maxTop > 0) p.put(1 + top_ * (track - 1) / maxTop, width - 1, box::kSquare, f, b);
  }
}

}  // namespace tk
