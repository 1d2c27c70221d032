// Keyboard and mouse: the menu bar sees keys first, then F6 for the next
// window, then the active window's own Key Down, its access keys, then the focused control
// with its Key Down, Key Press and Key Up handlers around the control's own
// reaction.
#include <algorithm>
#include <cctype>

#include "toolkit/app.h"
#include "toolkit/keys.h"
#include "toolkit/window.h"

namespace tk {
namespace {

bool Usable(const CommandButton* b) {
  return b && b->effectivelyVisible() && b->effectivelyEnabled() && b->window().isVisible();
}

constexpr std::uint64_t kDoubleClickMs = 500;

}  // namespace

void App::handleKey(const InputEvent& e) {
  if (e.refused) {
    // A character nothing can hold: the bell, and whatever has the focus
    // stays as it was.
    beep();
    return;
  }
  if (e.ascii == kCtrlC) {
    requestQuit();
    return;
  }
  // F1 is help wherever the keyboard is, as in every full-screen program.
  if (e.keyCode == key::F1 && e.ascii == 0 && e.shift == 0 && helpHandler_) {
    menu_.close();
    helpHandler_();
    return;
  }
  if (menu_.isOpen() || menuAvailable()) {
    if (menu_.key(e)) return;
  }
  // F6 (or Ctrl+F6) moves on to the next window: the keyboard's way
  // between the windows that stand side by side.
  if (e.keyCode == key::Fn(6) && e.ascii == 0 && !(e.shift & (AltMask | ShiftMask))) {
    stack_.bringNextToFront();
    return;
  }
  Window* w = activeWindow();
  if (!w) return;
  if (w->onKeyDown && e.keyCode != 0) {
    int code = e.keyCode;
    w->onKeyDown(code, e.shift);
    if (code == 0) return;
  }
  if ((e.shift & AltMask) && e.ascii == 0 && std::isalnum(e.keyCode) && e.keyCode < 128) {
    if (accessKey(*w, static_cast<char>(e.keyCode))) return;
  }
  Control* c = w->focus_;
  if (c && !c->focusable()) {
    // The focus stood on a control since disabled or hidden: Tab itself
    // moves on from there, any other key goes to the next control.
    if (e.keyCode == key::Tab) {
      stack_.moveFocusInOrder(*w, (e.shift & ShiftMask) == 0);
      return;
    }
    stack_.moveFocusInOrder(*w, true);
    c = w->focus_;
    if (c && !c->focusable()) c = nullptr;
  }
  if (!c) {
    if (e.ascii == 13 && Usable(w->defaultButton))
      w->defaultButton->userClick();
    else if (e.ascii == 27 && Usable(w->cancelButton))
      w->cancelButton->userClick();
    return;
  }
  controlKey(*c, e);
}

void App::controlKey(Control& c, const InputEvent& e) {
  Window& w = c.window();
  int code = e.keyCode;
  const int shift = e.shift;
  if (c.onKeyDown) c.onKeyDown(code, shift);
  if (!w.isLoaded()) return;
  if (code != 0 && activeControl() == &c) {
    if (code == key::Tab) {
      stack_.moveFocusInOrder(w, (shift & ShiftMask) == 0);
    } else if (e.ascii == 0 || code == key::Delete) {
      if (!c.defaultKeyDown(code, shift)) {
        bool arrows = code == key::Down || code == key::Right || code == key::Up || code == key::Left;
        if (arrows && (c.kind() == ControlKind::CommandButton || c.kind() == ControlKind::CheckBox))
          stack_.moveFocusInOrder(w, code == key::Down || code == key::Right);
      }
    }
  }
  int ascii = e.ascii;
  if (ascii != 0 && e.keyCode != key::Tab && w.isLoaded()) {
    Control* target = activeControl();
    if (target && &target->window() == &w) {
      if (target->onKeyPress) target->onKeyPress(ascii);
      if (ascii != 0 && w.isLoaded() && activeControl() == target) {
        bool isButton = target->kind() == ControlKind::CommandButton;
        if (ascii == 13 && !isButton && Usable(w.defaultButton))
          w.defaultButton->userClick();
        else if (ascii == 27 && Usable(w.cancelButton))
          w.cancelButton->userClick();
        else
          target->defaultKeyPress(ascii);
      }
    }
  }
  // A terminal reports no releases: Key Up follows at once, to whichever
  // control holds the focus now.
  Control* up = activeControl();
  if (up && up->onKeyUp && up->window().isLoaded()) {
    int k = e.keyCode;
    up->onKeyUp(k, shift);
  }
}

bool App::accessKey(Window& w, char key) {
  key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  std::vector<Control*> all;
  for (const auto& c : w.controls()) all.push_back(c.get());
  std::stable_sort(all.begin(), all.end(), [](Control* a, Control* b) { return a->tabIndex < b->tabIndex; });
  for (Control* c : all) {
    if (!c->effectivelyVisible() || !c->effectivelyEnabled()) continue;
    if (ParseAccess(c->caption()).accessKey() != key) continue;
    switch (c->kind()) {
      case ControlKind::Label:
      case ControlKind::Frame:
      case ControlKind::PictureBox: {
        // A label names the control after it in the tab order.
        for (Control* next : w.tabOrder())
          if (next->tabIndex > c->tabIndex) {
            stack_.setFocus(next);
            return true;
          }
        auto order = w.tabOrder();
        if (!order.empty()) stack_.setFocus(order.front());
        return true;
      }
      case ControlKind::CommandButton:
      case ControlKind::CheckBox:
      case ControlKind::OptionButton:
        stack_.setFocus(c);
        if (activeControl() == c) c->userClick();
        return true;
      default:
        break;
    }
  }
  return false;
}

Control* App::controlAt(Window& w, int row, int col) const {
  const auto& cs = w.controls();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    Control* c = it->get();
    if (!c->effectivelyVisible()) continue;
    if (c->visibleRect().contains(row, col)) return c;
  }
  return nullptr;
}

void App::handleMouse(const InputEvent& e) {
  if (menu_.isOpen() || (menuAvailable() && e.row == 0)) {
    if (menu_.mouse(e)) return;
  }
  if (e.action == InputEvent::MouseAction::Press) {
    pointer_.pressed = nullptr;
    pointer_.pressedClose = false;
    Window* w = stack_.windowAt(e.row, e.col);
    pointer_.pressedWindow = w;
    if (!w) return;
    if (stack_.anyModal() && w != stack_.activeWindow()) {
      beep();
      pointer_.pressedWindow = nullptr;
      return;
    }
    Rect o = w->outerRect();
    if (w->frameStyle != FrameStyle::None && w->controlBox && e.row == o.row && e.col >= o.col + 1 &&
        e.col <= o.col + 3) {
      pointer_.pressedClose = true;
      return;
    }
    Control* c = controlAt(*w, e.row, e.col);
    if (w != activeWindow() && !w->alwaysAtBack && !(c && c->focusable())) stack_.activate(*w);
    if (!c || !c->effectivelyEnabled()) return;
    if (c->focusable() && activeControl() != c) {
      stack_.setFocus(c);
      if (activeControl() != c) return;  // a handler sent the focus elsewhere
    }
    pointer_.pressed = c;
    pointer_.doubleClickPending = pointer_.lastClicked == c && e.timeMs - pointer_.lastClickMs <= kDoubleClickMs &&
                                  e.row == pointer_.lastClickRow && e.col == pointer_.lastClickCol;
    Rect r = c->screenRect();
    c->mousePress(e.row - r.row, e.col - r.col);
    return;
  }

  // Release.
  if (pointer_.pressedClose) {
    pointer_.pressedClose = false;
    Window* w = pointer_.pressedWindow;
    pointer_.pressedWindow = nullptr;
    if (w && w == stack_.windowAt(e.row, e.col) && e.row == w->outerRect().row) w->unload();
    return;
  }
  Control* c = pointer_.pressed;
  pointer_.pressed = nullptr;
  pointer_.pressedWindow = nullptr;
  if (!c || !c->window().isLoaded()) return;
  Rect r = c->screenRect();
  if (c->onMouseUp) c->onMouseUp(e.button, e.shift, e.row - r.row, e.col - r.col);
  if (!c->window().isLoaded() || !r.contains(e.row, e.col) || !c->effectivelyEnabled()) return;
  if (pointer_.doubleClickPending && c->onDblClick) {
    pointer_.doubleClickPending = false;
    pointer_.lastClicked = nullptr;
    c->onDblClick();
    return;
  }
  pointer_.doubleClickPending = false;
  pointer_.lastClicked = c;
  pointer_.lastClickMs = e.timeMs;
  pointer_.lastClickRow = e.row;
  pointer_.lastClickCol = e.col;
  if (e.button == 1) c->userClick();
}

}  // namespace tk
