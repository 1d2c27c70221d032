/*
 * Turns a test's chained calls into steps of the backend's script and plays them against the app.
 * Nothing happens while the chain is built: run() draws the screen, takes one step, and repeats
 * until the script is empty. Clicks by name are queued as deferred steps, so the control is looked
 * up on the windows as they stand when the step is reached, and the cell chosen is one where a
 * real click would hit that control. The reading methods look at the last screen presented, so
 * they belong after run() or inside a callback.
 */
#include "toolkit/testing/headless_session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "charset/cp437.h"
#include "toolkit/keys.h"
#include "toolkit/window.h"

namespace tk {

// Prefixes are taken off in a loop, so they may come in any order and number; what is left must be
// a named key, a function key or one character.
InputEvent KeyNamed(std::string_view name) {
  int shift = 0;
  for (;;) {
    if (name.rfind("Shift+", 0) == 0) {
      shift |= ShiftMask;
      name.remove_prefix(6);
      continue;
    }
    if (name.rfind("Ctrl+", 0) == 0) {
      shift |= CtrlMask;
      name.remove_prefix(5);
      continue;
    }
    if (name.rfind("Alt+", 0) == 0) {
      shift |= AltMask;
      name.remove_prefix(4);
      continue;
    }
    break;
  }
  static const std::map<std::string_view, std::pair<int, int>> kNamed = {
      {"Enter", {key::Return, 13}},     {"Esc", {key::Escape, 27}},    {"Tab", {key::Tab, 9}},
      {"Space", {key::Space, 32}},      {"Backspace", {key::Back, 8}}, {"Up", {key::Up, 0}},
      {"Down", {key::Down, 0}},         {"Left", {key::Left, 0}},      {"Right", {key::Right, 0}},
      {"Home", {key::Home, 0}},         {"End", {key::End, 0}},        {"PageUp", {key::PageUp, 0}},
      {"PageDown", {key::PageDown, 0}}, {"Delete", {key::Delete, 0}},  {"Insert", {key::Insert, 0}},
  };
  if (auto it = kNamed.find(name); it != kNamed.end()) {
    int ascii = it->second.second;
    // With Alt or Ctrl held a named key types nothing: Ctrl+Enter carries character 0, while
    // Shift+Tab keeps its 9.
    if (shift & (AltMask | CtrlMask)) ascii = 0;
    return InputEvent::Key(it->second.first, ascii, shift);
  }
  // The length test leaves a bare "F", as in "Alt+F", to the single-character case below.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
    return InputEvent::Key(key::Fn(std::stoi(std::string(name.substr(1)))), 0, shift);
  if (name.size() == 1) {
    unsigned char ch = static_cast<unsigned char>(name[0]);
    // Letters and digits use the upper-case character as key code, so "a" and "A" share 65; other
    // characters have code 0.
    int code = std::isalnum(ch) ? std::toupper(ch) : 0;
    if (shift & AltMask) return InputEvent::Key(code, 0, shift);
    // Ctrl with a letter types its control character: for C, 67 & 31 = 3.
    if (shift & CtrlMask) return InputEvent::Key(code, std::toupper(ch) & 31, shift);
    // A capital implies Shift even when the name does not say so.
    return InputEvent::Key(code, ch, shift | (std::isupper(ch) ? ShiftMask : 0));
  }
  throw std::invalid_argument("unknown key name: " + std::string(name));
}

Session::Session() = default;
Session::~Session() = default;

Session& Session::keys(std::initializer_list<std::string_view> names) {
  for (auto n : names) backend.push(KeyNamed(n));
  return *this;
}

Session& Session::keysWhileWaiting(std::initializer_list<std::string_view> names) {
  for (auto n : names) backend.pushWhileWaiting(KeyNamed(n));
  return *this;
}

// Each byte becomes one key and no names are read here: "Tab" types three letters. The bytes are
// passed on without conversion.
Session& Session::type(std::string_view text) {
  for (char c : text) {
    unsigned char ch = static_cast<unsigned char>(c);
    int code = std::isalnum(ch) ? std::toupper(ch) : 0;
    backend.push(InputEvent::Key(code, ch, std::isupper(ch) ? ShiftMask : 0));
  }
  return *this;
}

// Press and release are ordinary steps 1000 ms apart, so two calls in a row stay far from a double
// click.
Session& Session::click(int row, int col, int button) {
  backend.push(InputEvent::Mouse(InputEvent::MouseAction::Press, row, col, button));
  backend.push(InputEvent::Mouse(InputEvent::MouseAction::Release, row, col, button));
  return *this;
}

Session& Session::doubleClick(int row, int col) {
  click(row, col);
  // The second click follows closely.
  InputEvent press = InputEvent::Mouse(InputEvent::MouseAction::Press, row, col);
  // From a fresh clock the four events fall at 11000, 12000, 12050 and 12100; the second press
  // comes 50 ms after the first release.
  InputEvent release = InputEvent::Mouse(InputEvent::MouseAction::Release, row, col);
  backend.pushSoon(press);
  backend.pushSoon(release);
  return *this;
}

// Clicks by name ----------------------------------------------------------------

namespace {

struct Spot {
  int row, col;
};

// Whether the user sees the control at the cell: its window is the front
// one there, and no control of that window drawn after it covers the cell
// (the toolkit's own way of finding what a click hits).
bool ShowsAt(App& app, const Control& c, int row, int col) {
  if (row < 0 || row >= app.visibleRows() || col < 0 || col >= ScreenBuffer::kCols) return false;
  if (app.windows().windowAt(row, col) != &c.window()) return false;
  const auto& controls = c.window().controls();
  // Searched from the end because Window::draw paints the controls in list order, so the last one
  // that covers the cell is on top.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    const Control* other = it->get();
    if (other->effectivelyVisible() && other->visibleRect().contains(row, col)) return other == &c;
  }
  return false;
}

// The middle of the cells of `area` where the control shows: the row
// nearest the area's middle row that has any (the upper of two), then the
// middle of that row's longest run of them (the leftmost of equals).
std::optional<Spot> MiddleShown(App& app, const Control& c, const Rect& area) {
  std::optional<Spot> best;
  int bestDistance = 0;
  // For an even height this is the upper of the two middle rows: row 5 with height 4 gives 6.
  const int middleRow = area.row + (area.height - 1) / 2;
  for (int row = area.row; row < area.row + area.height; ++row) {
    int runStart = -1, longestStart = -1, longest = 0;
    // Goes one column past the area, where nothing counts as showing, so that a run reaching the
    // right edge is closed and measured too.
    for (int col = area.col; col <= area.col + area.width; ++col) {
      const bool shows = col < area.col + area.width && ShowsAt(app, c, row, col);
      if (shows && runStart < 0) runStart = col;
      if (!shows && runStart >= 0) {
        if (col - runStart > longest) longest = col - runStart, longestStart = runStart;
        runStart = -1;
      }
    }
    if (longest == 0) continue;
    const int distance = std::abs(row - middleRow);
    if (!best || distance < bestDistance) {
      // A run of 4 cells from column 10 gives column 11. The strict comparison above keeps the
      // upper row when two are equally near.
      best = Spot{row, longestStart + (longest - 1) / 2};
      bestDistance = distance;
    }
  }
  return best;
}

// The windows shown, as the user looks for a control: the active window,
// then the others from the front to the back.
std::vector<Window*> WindowsToSearch(App& app) {
  std::vector<Window*> out;
  Window* active = app.activeWindow();
  if (active && active->isVisible()) out.push_back(active);
  // The stack runs from back to front, hence the reversed walk.
  const auto& stack = app.windows().windows();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (*it != active && (*it)->isVisible()) out.push_back(*it);
  return out;
}

// Where a click by name lands, or ControlNotShown.
Spot FindClickSpot(App& app, const std::string& name, int index, const std::optional<std::string>& item) {
  std::string what = "\"" + name + "\"";
  if (index >= 0) what += " (index " + std::to_string(index) + ")";
  if (item) what += " item \"" + cp437::ToUtf8(*item) + "\"";
  // Builds the exception and leaves the throw to the caller, so the screen is dumped only when a
  // search has failed.
  auto fail = [&](const std::string& why) {
    return ControlNotShown("cannot click " + what + ": " + why + "; screen:\n" + app.screen().dumpUtf8());
  };
  // These remember how near the search came, so that the message at the end can tell a covered
  // control from a missing index or an unknown name.
  bool found = false, indexed = false;
  for (Window* w : WindowsToSearch(app)) {
    for (const auto& owned : w->controls()) {
      const Control& c = *owned;
      if (c.name() != name || !c.effectivelyVisible()) continue;
      // An index of -1 matches only a control whose own index is -1. A same-named control with
      // another index is noted as a possible array, and the search goes on.
      if (c.index() != index) {
        indexed = indexed || index < 0;
        continue;
      }
      found = true;
      Rect area = c.visibleRect();
      if (item) {
        const auto* list = dynamic_cast<const ListBox*>(&c);
        if (!list) throw fail("it is not a list");
        int i = 0;
        while (i < list->listCount() && list->list(i) != *item) ++i;
        if (i == list->listCount()) throw fail("the list holds no such item");
        // With item 6 wanted and item 4 at the top, the item stands on row 2 of the list, counted
        // from 0.
        const int shownRow = i - list->topIndex();
        if (shownRow < 0 || shownRow >= list->height) throw fail("the item is scrolled out of view");
        const Rect r = list->screenRect();
        // A list with more items than rows gives up its last column: 30 items in a list 8 high and
        // 20 wide leave 19 columns of text.
        const int textWidth = list->listCount() > list->height ? list->width - 1 : list->width;
        area = area.intersect(Rect{r.row + shownRow, r.col, 1, textWidth});
      }
      // A control wholly covered does not end the search; another window may show one of the same
      // name.
      if (auto spot = MiddleShown(app, c, area)) return *spot;
    }
  }
  if (found) throw fail("what shows of it is covered by windows or controls in front");
  if (indexed) throw fail("it is a control array: give the index");
  throw fail("no control of that name shows in the windows shown");
}

}  // namespace

Session& Session::click(std::string_view name, int index) { return clickNamed(std::string(name), index, {}, false); }

Session& Session::doubleClick(std::string_view name, int index) {
  return clickNamed(std::string(name), index, {}, true);
}

Session& Session::clickItem(std::string_view list, std::string_view item) {
  return clickNamed(std::string(list), -1, cp437::FromUtf8(item), false);
}

Session& Session::doubleClickItem(std::string_view list, std::string_view item) {
  return clickNamed(std::string(list), -1, cp437::FromUtf8(item), true);
}

Session& Session::clickNamed(std::string name, int index, std::optional<std::string> item, bool twice) {
  // The step keeps a pointer to this session, so the session must stay in place until the script
  // has been played. Name and item are moved in, since the caller's text may be gone by then.
  backend.pushDeferred([this, name = std::move(name), index, item = std::move(item), twice] {
    const Spot at = FindClickSpot(app, name, index, item);
    // Times from the step's own; a second click follows closely, as in a
    // double click.
    const std::vector<std::uint64_t> times =
        twice ? std::vector<std::uint64_t>{0, 1, 50, 51} : std::vector<std::uint64_t>{0, 1};
    std::vector<InputEvent> events;
    for (std::uint64_t t : times) {
      // Even places press and odd ones release. A double click in a step timed 11000 gives 11000,
      // 11001, 11050 and 11051.
      const auto action = events.size() % 2 ? InputEvent::MouseAction::Release : InputEvent::MouseAction::Press;
      events.push_back(InputEvent::Mouse(action, at.row, at.col, 1));
      events.back().timeMs = t;
    }
    return events;
  });
  return *this;
}

Session& Session::answer(int code) {
  backend.queueAnswer(code);
  return *this;
}

Session& Session::answerInput(const std::string& text) {
  backend.queueInput(text);
  return *this;
}

Session& Session::then(std::function<void()> f) {
  backend.pushCallback(std::move(f));
  return *this;
}

Session& Session::resize(int rows) {
  // The height changes in a step of its own just before the event, so the program already finds
  // the new number of rows when it handles the resize.
  backend.pushCallback([this, rows] { backend.rows = rows; });
  backend.push(InputEvent::Resized());
  return *this;
}

void Session::run() {
  while (backend.pending()) {
    app.render();
    // Callbacks are run here and not left to nextEvent(), which would go on to look for an event
    // and throw if the callback was the last step.
    if (backend.frontIsCallback()) {
      backend.runFrontCallback();
      continue;
    }
    app.dispatch(backend.nextEvent());
  }
  // Shows the effect of the last step, which the tests read.
  app.render();
}

std::string Session::row(int r, bool trimRight) const {
  std::string s = backend.screen().rowUtf8(r);
  if (trimRight) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
  }
  return s;
}

std::string Session::text(int r, int c, int length) const {
  // Cut before the conversion, while one byte is one cell; in UTF-8 the column and length would
  // count bytes.
  return cp437::ToUtf8(backend.screen().rowText(r).substr(c, length));
}

// Looks within single rows, so text that runs on to the next row is not found. An empty text is
// found at once.
bool Session::showing(std::string_view utf8) const {
  std::string want = cp437::FromUtf8(utf8);
  for (int r = 0; r < ScreenBuffer::kRows; ++r)
    if (backend.screen().rowText(r).find(want) != std::string::npos) return true;
  return false;
}

}  // namespace tk
