// Menu items: the main window's menu bar, its drop-down menus and their
// sub-menus. A caption of "-" is a separator; "&" marks the access key.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk {

class MenuItem {
 public:
  MenuItem(std::string name, std::string caption) : name(std::move(name)), caption(std::move(caption)) {}

  std::string name;
  std::string caption;
  bool enabled = true;
  bool visible = true;
  std::string tag;
  std::function<void()> onClick;
  // An item that follows the program's state, for instance which windows
  // are open: when set, follow() enables the item exactly while it holds.
  std::function<bool()> enabledWhile;

  // Sets `enabled` from enabledWhile, for this item and every item under it
  // that has one.
  void follow();

  MenuItem& add(const std::string& name, const std::string& caption);
  MenuItem* find(const std::string& name);
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
  bool isSeparator() const { return caption == "-"; }
  bool hasSubMenu() const { return !items_.empty(); }
  // Shown and choosable (a separator never is).
  bool selectable() const { return visible && !isSeparator(); }

 private:
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace tk
