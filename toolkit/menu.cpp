/*
 * Grows, searches and refreshes a tree of menu items that own their children.
 */
#include "toolkit/menu.h"

namespace tk {

MenuItem& MenuItem::add(const std::string& itemName, const std::string& itemCaption) {
  items_.push_back(std::make_unique<MenuItem>(itemName, itemCaption));
  // The reference stays valid as items_ grows: only the pointers move.
  return *items_.back();
}

MenuItem* MenuItem::find(const std::string& itemName) {
  if (name == itemName) return this;
  // Depth first, so the earliest of duplicate names wins.
  for (auto& child : items_)
    if (MenuItem* m = child->find(itemName)) return m;
  return nullptr;
}

void MenuItem::follow() {
  if (enabledWhile) enabled = enabledWhile();
  for (auto& child : items_) child->follow();
}

}  // namespace tk
