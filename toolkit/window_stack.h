// The loaded windows in front-to-back order, the active window and its
// focused control, the modal windows in the order they came up, and hiding
// all windows to free the screen. Focus-lost runs before focus-gained, with
// the incoming control already the active one.
#pragma once

#include <vector>

namespace tk {

class Control;
class Window;

class WindowStack {
 public:
  Window* activeWindow() const;  // the top modal window, if any
  Control* activeControl() const;
  Window* mainWindow() const { return main_; }
  void setMainWindow(Window* w) { main_ = w; }
  const std::vector<Window*>& windows() const { return windows_; }  // back to front
  bool anyModal() const { return !modal_.empty(); }
  const std::vector<Window*>& modalWindows() const { return modal_; }  // in the order they came up

  // The window's life cycle, as Window reports it.
  void loaded(Window& w);
  void unloaded(Window& w);
  void shown(Window& w);
  void hidden(Window& w);

  void activate(Window& w);
  // The modeless window furthest back that takes the keyboard comes to the
  // front, so that repeating it goes round them all; nothing while a modal
  // window is up.
  void bringNextToFront();
  void setFocus(Control* c);
  // Tab and Shift+Tab.
  void moveFocusInOrder(Window& w, bool forward);

  void pushModal(Window& w) { modal_.push_back(&w); }
  void popModal(Window& w);

  // Calls nest; showing all brings back the windows hidden that way.
  void hideAll();
  void showAll();
  // A window hidden while all are hidden stays hidden at show-all.
  void forgetHiddenByHideAll(Window& w);

  // The front window whose frame holds the cell.
  Window* windowAt(int row, int col) const;

 private:
  std::vector<Window*> windows_;  // loaded windows, back to front
  std::vector<Window*> modal_;
  Window* active_ = nullptr;
  Control* pending_ = nullptr;  // gaining the focus once a focus-lost handler ends
  Window* main_ = nullptr;
  int hideDepth_ = 0;
  std::vector<Window*> hiddenByHideAll_;
};

}  // namespace tk
