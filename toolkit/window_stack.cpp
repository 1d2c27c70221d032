#include "toolkit/window_stack.h"

#include <algorithm>

#include "toolkit/window.h"

namespace tk {

Window* WindowStack::activeWindow() const {
  if (!modal_.empty()) return modal_.back();
  return active_;
}

Control* WindowStack::activeControl() const {
  Window* w = activeWindow();
  return w ? w->focus_ : nullptr;
}

Window* WindowStack::windowAt(int row, int col) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->isVisible() && (*it)->outerRect().contains(row, col)) return *it;
  return nullptr;
}

// Windows ---------------------------------------------------------------------

void WindowStack::loaded(Window& w) {
  if (std::find(windows_.begin(), windows_.end(), &w) == windows_.end()) {
    if (w.alwaysAtBack)
      windows_.insert(windows_.begin(), &w);
    else
      windows_.push_back(&w);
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

void WindowStack::unloaded(Window& w) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), &w), windows_.end());
  modal_.erase(std::remove(modal_.begin(), modal_.end(), &w), modal_.end());
  hiddenByHideAll_.erase(std::remove(hiddenByHideAll_.begin(), hiddenByHideAll_.end(), &w), hiddenByHideAll_.end());
  if (pending_ && &pending_->window() == &w) pending_ = nullptr;
  if (main_ == &w) main_ = nullptr;
  if (active_ == &w) {
    active_ = nullptr;
    if (Window* next = FrontMost(windows_, &w)) activate(*next);
  }
}

void WindowStack::shown(Window& w) {
  if (!w.alwaysAtBack) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), &w), windows_.end());
    windows_.push_back(&w);
  }
  // A notice without controls does not take the keyboard from a window.
  bool takesKeys =
      !w.tabOrder().empty() || !active_ || !active_->isVisible() || (active_->alwaysAtBack && !w.alwaysAtBack);
  if (w.alwaysAtBack && active_ && active_ != &w && active_->isVisible()) takesKeys = false;
  if (takesKeys) activate(w);
}

void WindowStack::hidden(Window& w) {
  if (active_ == &w) {
    active_ = nullptr;
    if (Window* next = FrontMost(windows_, &w)) activate(*next);
  }
}

void WindowStack::activate(Window& w) {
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

void WindowStack::bringNextToFront() {
  if (!modal_.empty()) return;
  for (Window* w : windows_)  // back to front
    if (w != active_ && w->isVisible() && !w->alwaysAtBack && !w->tabOrder().empty()) {
      activate(*w);
      return;
    }
}

void WindowStack::popModal(Window& w) {
  modal_.erase(std::remove(modal_.begin(), modal_.end(), &w), modal_.end());
  if (!modal_.empty()) {
    activate(*modal_.back());
  } else if (active_ == &w || !active_ || !active_->isVisible()) {
    active_ = nullptr;
    if (Window* next = FrontMost(windows_, &w)) activate(*next);
  }
}

// Focus -------------------------------------------------------------------------

void WindowStack::setFocus(Control* c) {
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

void WindowStack::moveFocusInOrder(Window& w, bool forward) {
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

void WindowStack::hideAll() {
  if (hideDepth_++ > 0) return;
  hiddenByHideAll_.clear();
  for (Window* w : windows_)
    if (w->isVisible()) {
      hiddenByHideAll_.push_back(w);
      w->visible_ = false;
    }
  active_ = nullptr;
}

void WindowStack::showAll() {
  if (hideDepth_ == 0) return;
  if (--hideDepth_ > 0) return;
  auto shown = hiddenByHideAll_;
  hiddenByHideAll_.clear();
  for (Window* w : shown)
    if (w->isLoaded()) w->visible_ = true;
  if (!modal_.empty())
    activate(*modal_.back());
  else if (Window* front = FrontMost(windows_, nullptr))
    activate(*front);
  for (Window* w : shown)
    if (w->isVisible()) w->raisePaint();
}

void WindowStack::forgetHiddenByHideAll(Window& w) {
  hiddenByHideAll_.erase(std::remove(hiddenByHideAll_.begin(), hiddenByHideAll_.end(), &w), hiddenByHideAll_.end());
}

}  // namespace tk
