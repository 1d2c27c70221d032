// The main window's menu bar on the top row of the screen and its drop-down
// menus: what is open and highlighted, the keys and clicks that move through
// it, and its drawing. F10 enters the bar, Alt and a title's access letter
// opens that title, inside a menu the letter alone chooses.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/appearance.h"
#include "toolkit/input_event.h"
#include "toolkit/painter.h"

namespace tk {

class MenuItem;

class MenuBar {
 public:
  // The main window's menu tree; null when it has none.
  void attach(MenuItem* root) {
    root_ = root;
    close();
  }
  bool attached() const { return root_ != nullptr; }

  bool isOpen() const { return active_; }
  void close();

  // Each returns whether the bar took the input. While the bar is open it
  // takes every key; closed, it takes only F10 and Alt with a title letter.
  bool key(const InputEvent& e);
  bool mouse(const InputEvent& e);

  void draw(ScreenBuffer& screen, const AppearanceValues& look) const;

 private:
  void open(int title, bool dropDown);
  void choose(MenuItem& item);
  std::vector<MenuItem*> titles() const;
  std::vector<MenuItem*> levelItems(std::size_t level) const;
  Rect dropDownRect(std::size_t level) const;
  int titleColumn(int title) const;

  MenuItem* root_ = nullptr;
  bool active_ = false;
  int title_ = 0;          // the highlighted title
  std::vector<int> path_;  // highlighted item per open drop-down level
};

}  // namespace tk
