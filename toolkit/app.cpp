#include "toolkit/app.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/keys.h"
#include "toolkit/window.h"

namespace tk {
namespace {
App* g_current = nullptr;
}

App::App(Backend& backend) : backend_(backend), appearance_(kStandardAppearance) {
  if (g_current) throw std::logic_error("only one App at a time");
  g_current = this;
}

App::~App() {
  for (Window* w : windows_) {
    w->loaded_ = false;
    w->visible_ = false;
  }
  g_current = nullptr;
}

App& App::current() {
  if (!g_current) throw std::logic_error("no App");
  return *g_current;
}

bool App::exists() { return g_current != nullptr; }

void App::setAppearance(int index, int value) { appearance_.at(index) = value; }

Window* App::activeWindow() const {
  if (!modal_.empty()) return modal_.back();
  return active_;
}

Control* App::activeControl() const {
  Window* w = activeWindow();
  return w ? w->focus_ : nullptr;
}

void App::retire(std::vector<std::unique_ptr<Control>> controls) {
  for (auto& c : controls) graveyard_.push_back(std::move(c));
}

// Windows ---------------------------------------------------------------------

void App::windowLoaded(Window& w) {
  if (std::find(windows_.begin(), windows_.end(), &w) == windows_.end()) {
    if (w.alwaysAtBack) windows_.insert(windows_.begin(), &w);
    else windows_.push_back(&w);
  }
  if (w.menuBar && !main_) main_ = &w;
}

namespace {
Window* FrontMost(const std::vector<Window*>& ws, const Window* except) {
  Window* fallback = nullptr;
  for (auto it = ws.rbegin(); it != ws.rend(); ++it) {
    Window* w = *it;
    if (w == except || !w->isVisible()) continue;
    if (!w->tabOrder().empty()) return w;
    if (!fallback) fallback = w;
  }
  return fallback;
}
}  // namespace

void App::windowUnloaded(Window& w) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), &w), windows_.end());
  modal_.erase(std::remove(modal_.begin(), modal_.end(), &w), modal_.end());
  hiddenByHideAll_.erase(std::remove(hiddenByHideAll_.begin(), hiddenByHideAll_.end(), &w),
                         hiddenByHideAll_.end());
  if (pressed_ && &pressed_->window() == &w) pressed_ = nullptr;
  if (lastClicked_ && &lastClicked_->window() == &w) lastClicked_ = nullptr;
  if (pending_ && &pending_->window() == &w) pending_ = nullptr;
  if (pressedWindow_ == &w) pressedWindow_ = nullptr;
  if (main_ == &w) main_ = nullptr;
  if (active_ == &w) {
    active_ = nullptr;
    if (Window* next = FrontMost(windows_, &w)) activate(*next);
  }
}

void App::windowShown(Window& w) {
  if (!w.alwaysAtBack) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), &w), windows_.end());
    windows_.push_back(&w);
  }
  // A notice without controls does not take the keyboard from a window.
  bool takesKeys = !w.tabOrder().empty() || !active_ || !active_->isVisible() ||
                   (active_->alwaysAtBack && !w.alwaysAtBack);
  if (w.alwaysAtBack && active_ && active_ != &w && active_->isVisible()) takesKeys = false;
  if (takesKeys) activate(w);
}

void App::windowHidden(Window& w) {
  if (pressedWindow_ == &w) pressedWindow_ = nullptr;
  if (active_ == &w) {
    active_ = nullptr;
    if (Window* next = FrontMost(windows_, &w)) activate(*next);
  }
}

void App::activate(Window& w) {
  if (!w.isVisible()) return;
  if (!modal_.empty() && &w != modal_.back()) return;
  if (!w.alwaysAtBack) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), &w), windows_.end());
    windows_.push_back(&w);
  }
  Control* target = w.focus_ && w.focus_->focusable() ? w.focus_ : nullptr;
  if (!target) {
    auto order = w.tabOrder();
    if (!order.empty()) target = order.front();
  }
  // Coming back to a window (a modal box closed, the desktop shown again)
  // raises nothing on the control that held its focus, nor on one whose
  // gaining is still waiting for a focus-lost handler to finish.
  if (target && (target == w.confirmed_ || target == pending_)) {
    active_ = &w;
    return;
  }
  if (target) {
    setFocus(target);
  } else {
    active_ = &w;
  }
}

void App::popModal(Window& w) {
  modal_.erase(std::remove(modal_.begin(), modal_.end(), &w), modal_.end());
  if (!modal_.empty()) {
    activate(*modal_.back());
  } else if (active_ == &w || !active_ || !active_->isVisible()) {
    active_ = nullptr;
    if (Window* next = FrontMost(windows_, &w)) activate(*next);
  }
}

// Focus -------------------------------------------------------------------------

void App::setFocus(Control* c) {
  if (!c) return;
  Window& w = c->window();
  if (!w.isVisible() || !c->focusable()) return;
  if (!modal_.empty() && &w != modal_.back()) return;
  Control* old = activeControl();
  if (!w.alwaysAtBack) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), &w), windows_.end());
    windows_.push_back(&w);
  }
  if (old == c && w.confirmed_ == c) {
    active_ = &w;
    return;
  }
  active_ = &w;
  w.focus_ = c;
  // The losing control: one in the same window, or in a window the user
  // left for another modeless one. A modal window coming up only puts the
  // focus beneath it aside. The losing control's handler sees the new one
  // as the active control and may send the focus elsewhere (a message box
  // first, even); the new one then never gains it.
  const bool sameWindow = old && &old->window() == &w;
  if (old && old != c && old->window().confirmed_ == old && (sameWindow || !w.modal())) {
    old->window().confirmed_ = nullptr;
    Control* outer = pending_;
    pending_ = c;
    if (old->onLostFocus) old->onLostFocus();
    pending_ = outer;
  }
  if (activeControl() == c && w.confirmed_ != c) {
    w.confirmed_ = c;
    if (c->onGotFocus) c->onGotFocus();
  }
}

void App::moveFocusInOrder(Window& w, bool forward) {
  auto order = w.tabOrder();
  if (order.empty()) return;
  int n = static_cast<int>(order.size());
  auto it = std::find(order.begin(), order.end(), w.focus_);
  int i;
  if (it == order.end()) {
    // Start from the control's place in the tab order.
    int from = w.focus_ ? w.focus_->tabIndex : -1;
    i = forward ? 0 : n - 1;
    for (int k = 0; k < n; ++k)
      if (forward ? order[k]->tabIndex > from : order[n - 1 - k]->tabIndex < from) {
        i = forward ? k : n - 1 - k;
        break;
      }
  } else {
    i = static_cast<int>(it - order.begin());
    i = (i + (forward ? 1 : -1) + n) % n;
  }
  setFocus(order[i]);
}

// Hiding everything --------------------------------------------------------------

void App::hideAll() {
  closeMenu();
  if (hideDepth_++ > 0) return;
  hiddenByHideAll_.clear();
  for (Window* w : windows_)
    if (w->isVisible()) {
      hiddenByHideAll_.push_back(w);
      w->visible_ = false;
    }
  active_ = nullptr;
}

void App::showAll() {
  if (hideDepth_ == 0) return;
  if (--hideDepth_ > 0) return;
  auto shown = hiddenByHideAll_;
  hiddenByHideAll_.clear();
  for (Window* w : shown)
    if (w->isLoaded()) w->visible_ = true;
  if (!modal_.empty()) activate(*modal_.back());
  else if (Window* front = FrontMost(windows_, nullptr)) activate(*front);
  for (Window* w : shown)
    if (w->isVisible()) w->raisePaint();
}

void App::forgetHiddenByHideAll(Window& w) {
  hiddenByHideAll_.erase(std::remove(hiddenByHideAll_.begin(), hiddenByHideAll_.end(), &w),
                         hiddenByHideAll_.end());
}

TextScreen& App::beginTextScreen() {
  textMode_ = true;
  text_.buffer_.clear(text_.fg_, text_.bg_);
  text_.row_ = text_.col_ = 1;
  return text_;
}

void App::endTextScreen() { textMode_ = false; }

// The loop ------------------------------------------------------------------------

void App::run(Window& main) {
  main_ = &main;
  if (!main.isVisible()) main.show();
  runUntil([&main] { return !main.isLoaded(); });
}

void App::runUntil(const std::function<bool()>& done) {
  while (!done()) {
    render();
    InputEvent e = backend_.nextEvent();
    dispatch(e);
  }
}

void App::dispatch(const InputEvent& e) {
  // The text screen reads its own keys; a box shown over it takes them.
  if (textMode_ && modal_.empty()) return;
  struct Dispatching {
    int& d;
    explicit Dispatching(int& x) : d(x) { ++d; }
    ~Dispatching() { --d; }
  };
  {
    Dispatching guard(dispatching_);
    if (e.type == InputEvent::Type::Key) handleKey(e);
    else handleMouse(e);
  }
  // Retired controls go once no handler of theirs can be running.
  if (dispatching_ == 0) graveyard_.clear();
}

// Drawing --------------------------------------------------------------------------

void App::drawDesktop(ScreenBuffer& screen) const {
  screen.fill(0, 0, ScreenBuffer::kRows, ScreenBuffer::kCols,
              static_cast<std::uint8_t>(appearance(kDesktopPattern)),
              static_cast<std::uint8_t>(appearance(kDesktopFore) & 15),
              static_cast<std::uint8_t>(appearance(kDesktopBack) & 15));
}

void App::render() {
  if (textMode_) {
    // The report's page, with any box it asked for drawn over it.
    screen_ = text_.buffer_;
  } else {
    drawDesktop(screen_);
  }
  Window* active = activeWindow();
  for (Window* w : windows_)
    if (w->isVisible()) w->draw(screen_, w == active);
  if (!textMode_ && main_ && main_->isVisible() && main_->menuBar) drawMenus(screen_);
  Caret caret;
  Control* c = activeControl();
  if (c && !menuActive_ && c->effectivelyVisible()) caret.visible = c->caretAt(caret.row, caret.col);
  backend_.present(screen_, caret);
}

// Direct text screen ------------------------------------------------------------------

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
    buffer_.fill(ScreenBuffer::kRows - 1, 0, 1, ScreenBuffer::kCols, ' ',
                 static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_));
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
    if (e.type != InputEvent::Type::Key) continue;
    if (e.ascii != 0) return e.ascii;
    return 256 + e.keyCode;
  }
}

}  // namespace tk
