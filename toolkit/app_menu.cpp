// The main window's menu bar on the top row and its drop-down menus.
// F10 enters the bar, Alt and a title's access letter opens that title,
// inside a menu the letter alone chooses.
#include <algorithm>
#include <cctype>

#include "toolkit/app.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"

namespace tk {
namespace {

// Counts the shown text without its '&' marker, so "&File" is 4 columns wide. Drawing and hit
// testing both use this width, which keeps them in step.
int CaptionWidth(const MenuItem& m) { return static_cast<int>(ParseAccess(m.caption).text.size()); }

char AccessOf(const MenuItem& m) { return ParseAccess(m.caption).accessKey(); }

// Tries the n places after `from` in steps of `step`, wrapping round and ending on `from` itself.
// Starting at -1 with step 1 tries item 0 first. The result is -1 when the list is empty or holds
// nothing selectable, so callers must be ready for it.
int NextSelectable(const std::vector<MenuItem*>& items, int from, int step) {
  int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  for (int k = 1; k <= n; ++k) {
    // The second + n is needed because % keeps a negative sign: with 3 items, from 0 and step -1
    // gives -1, then 2.
    int i = ((from + step * k) % n + n) % n;
    if (items[i]->selectable()) return i;
  }
  return -1;
}

}  // namespace

bool App::menuAvailable() const {
  return main_ && main_->isVisible() && main_->menuBar && modal_.empty() && !textMode_;
}

// menuTitle_ counts in this list of visible titles, not in items(), so hiding a title shifts the
// numbers after it. The pointers are borrowed from the menu bar.
std::vector<MenuItem*> App::menuTitles() const {
  std::vector<MenuItem*> out;
  if (!main_ || !main_->menuBar) return out;
  for (const auto& m : main_->menuBar->items())
    if (m->visible) out.push_back(m.get());
  return out;
}

// Level 0 is the drop-down under menuTitle_; each deeper level follows one entry of menuPath_,
// counted among visible items. With menuPath_ {1, 0}, level 2 goes to item 1, then to its item 0,
// and lists that one's children. A title or path entry out of range, -1 included, gives an empty
// list.
std::vector<MenuItem*> App::levelItems(std::size_t level) const {
  std::vector<MenuItem*> out;
  auto titles = menuTitles();
  if (menuTitle_ < 0 || menuTitle_ >= static_cast<int>(titles.size())) return out;
  MenuItem* parent = titles[menuTitle_];
  for (std::size_t l = 0; l < level; ++l) {
    std::vector<MenuItem*> items;
    for (const auto& m : parent->items())
      if (m->visible) items.push_back(m.get());
    if (l >= menuPath_.size() || menuPath_[l] < 0 || menuPath_[l] >= static_cast<int>(items.size()))
      return out;
    parent = items[menuPath_[l]];
  }
  for (const auto& m : parent->items())
    if (m->visible) out.push_back(m.get());
  return out;
}

void App::closeMenu() {
  menuActive_ = false;
  menuPath_.clear();
}

// An empty menuPath_ with menuActive_ set means that the bar has the keyboard but nothing is
// dropped. menuTitle_ must be set before levelItems(0), which reads it.
void App::openMenu(int title, bool dropDown) {
  auto titles = menuTitles();
  if (titles.empty()) return;
  menuActive_ = true;
  menuTitle_ = std::clamp(title, 0, static_cast<int>(titles.size()) - 1);
  menuPath_.clear();
  if (dropDown && titles[menuTitle_]->hasSubMenu()) {
    // This may push -1: the drop-down is then open with no item highlighted. The length of
    // menuPath_ is the number of open levels.
    menuPath_.push_back(NextSelectable(levelItems(0), -1, 1));
  }
}

// The menu closes first, so the handler runs with the bar already inactive. A disabled item closes
// the menu and runs nothing.
void App::chooseMenuItem(MenuItem& item) {
  closeMenu();
  if (item.enabled && item.onClick) item.onClick();
}

// Returns true when the key is used up. While the bar is inactive it takes just F10 and Alt with a
// title's letter; once active it swallows every key.
bool App::menuKey(const InputEvent& e) {
  auto titles = menuTitles();
  if (titles.empty()) return false;
  int n = static_cast<int>(titles.size());
  const bool alt = (e.shift & AltMask) != 0;
  // Typed characters are upper-cased to match AccessOf; with Alt the key code itself is the
  // letter. 0 means that the key names no letter.
  const char letter = (e.ascii > 32 && e.ascii < 127)
                          ? static_cast<char>(std::toupper(e.ascii))
                          : (alt && e.keyCode < 128 && std::isalnum(e.keyCode) ? static_cast<char>(e.keyCode) : 0);

  // A title without a submenu acts as a command and runs at once; a disabled one is merely
  // highlighted.
  auto openTitle = [&](int i) {
    if (titles[i]->hasSubMenu()) {
      openMenu(i, true);
    } else if (titles[i]->enabled) {
      chooseMenuItem(*titles[i]);
    } else {
      openMenu(i, false);
    }
  };

  if (!menuActive_) {
    if (e.keyCode == key::F10 && !(e.shift & (AltMask | CtrlMask))) {
      openMenu(0, false);
      return true;
    }
    if (alt && e.ascii == 0 && letter) {
      for (int i = 0; i < n; ++i)
        if (AccessOf(*titles[i]) == letter) {
          openTitle(i);
          return true;
        }
    }
    return false;
  }

  const bool dropped = !menuPath_.empty();
  // Keeps the state of the bar: if a menu was dropped, the neighbour's drops too.
  auto switchTitle = [&](int step) {
    int t = ((menuTitle_ + step) % n + n) % n;
    openMenu(t, dropped);
  };

  switch (e.keyCode) {
    case key::Escape:
      // Escape goes back one level at a time; from the first drop-down it returns to the
      // highlighted title, and from there it leaves the bar.
      if (dropped) menuPath_.pop_back();
      else closeMenu();
      return true;
    case key::F10:
      closeMenu();
      return true;
    case key::Left:
      if (menuPath_.size() > 1) menuPath_.pop_back();
      else switchTitle(-1);
      return true;
    case key::Right: {
      if (dropped) {
        auto items = levelItems(menuPath_.size() - 1);
        int cur = menuPath_.back();
        // The highlight may be -1, so it is tested before it is used as an index.
        if (cur >= 0 && items[cur]->hasSubMenu() && items[cur]->enabled) {
          // The size is read before the push, so it is already the number of the new level: with
          // path {2} it is 1, the children of item 2.
          menuPath_.push_back(NextSelectable(levelItems(menuPath_.size()), -1, 1));
          return true;
        }
      }
      switchTitle(1);
      return true;
    }
    case key::Up:
    case key::Down: {
      if (!dropped) {
        if (titles[menuTitle_]->hasSubMenu()) openMenu(menuTitle_, true);
        return true;
      }
      auto items = levelItems(menuPath_.size() - 1);
      int next = NextSelectable(items, menuPath_.back(), e.keyCode == key::Down ? 1 : -1);
      if (next >= 0) menuPath_.back() = next;
      return true;
    }
    case key::Return: {
      if (!dropped) {
        openTitle(menuTitle_);
        return true;
      }
      auto items = levelItems(menuPath_.size() - 1);
      int cur = menuPath_.back();
      if (cur < 0) return true;
      MenuItem* item = items[cur];
      // Return on a disabled item is spent and leaves the menu open.
      if (!item->enabled) return true;
      if (item->hasSubMenu()) menuPath_.push_back(NextSelectable(levelItems(menuPath_.size()), -1, 1));
      else chooseMenuItem(*item);
      return true;
    }
    default:
      break;
  }
  if (letter) {
    // On the bar, or with Alt held, a letter means a title even while a menu is dropped. A letter
    // that matches none is still swallowed.
    if (!dropped || alt) {
      for (int i = 0; i < n; ++i)
        if (AccessOf(*titles[i]) == letter) {
          openTitle(i);
          return true;
        }
      return true;
    }
    auto items = levelItems(menuPath_.size() - 1);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      MenuItem* item = items[i];
      // Disabled items are passed over, so a later enabled item with the same letter can still be
      // chosen.
      if (!item->selectable() || !item->enabled || AccessOf(*item) != letter) continue;
      menuPath_.back() = i;
      if (item->hasSubMenu()) menuPath_.push_back(NextSelectable(levelItems(menuPath_.size()), -1, 1));
      else chooseMenuItem(*item);
      return true;
    }
  }
  return true;  // the open menu keeps every key
}

// Titles stand side by side from column 1 with no gap added: after widths 4 and 6, title 2 starts
// at column 11.
int App::titleColumn(int title) const {
  auto titles = menuTitles();
  int col = 1;
  for (int i = 0; i < title && i < static_cast<int>(titles.size()); ++i) col += CaptionWidth(*titles[i]);
  return col;
}

Rect App::dropDownRect(std::size_t level) const {
  auto items = levelItems(level);
  int w = 0;
  bool anySub = false;
  for (MenuItem* m : items) {
    w = std::max(w, CaptionWidth(*m));
    anySub = anySub || m->hasSubMenu();
  }
  // Two borders and a space on either side of the text make 4; a submenu mark needs 2 more. A
  // widest caption of 10 with a submenu gives 16.
  w += 4 + (anySub ? 2 : 0);
  int h = static_cast<int>(items.size()) + 2;
  Rect r;
  if (level == 0) {
    r = Rect{1, titleColumn(menuTitle_) - 1, h, w};
  } else {
    Rect parent = dropDownRect(level - 1);
    // A submenu starts level with its parent's highlighted row and overlaps the parent's right
    // border. It builds on the parent's final place, after any shift to fit the screen.
    r = Rect{parent.row + 1 + menuPath_[level - 1], parent.col + parent.width - 1, h, w};
  }
  if (r.col + r.width > ScreenBuffer::kCols) r.col = ScreenBuffer::kCols - r.width;
  if (r.row + r.height > ScreenBuffer::kRows) r.row = ScreenBuffer::kRows - r.height;
  // Clamping to 0 comes last, so a box too large for the screen keeps its top left corner in view.
  r.col = std::max(0, r.col);
  r.row = std::max(0, r.row);
  return r;
}

bool App::menuMouse(const InputEvent& e) {
  auto titles = menuTitles();
  if (titles.empty()) return false;
  const bool press = e.action == InputEvent::MouseAction::Press;
  // Which title or item is under the pointer?
  int titleHit = -1;
  if (e.row == 0) {
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
      int c = titleColumn(i);
      if (e.col >= c && e.col < c + CaptionWidth(*titles[i])) titleHit = i;
    }
  }
  if (titleHit >= 0) {
    if (press) {
      // Pressing the title of a dropped menu closes it. A title without a submenu is highlighted
      // by the press and chosen on release.
      if (menuActive_ && menuTitle_ == titleHit && !menuPath_.empty()) closeMenu();
      else openMenu(titleHit, true);
    } else if (menuActive_ && menuTitle_ == titleHit && !titles[titleHit]->hasSubMenu()) {
      chooseMenuItem(*titles[titleHit]);
    }
    return true;
  }
  if (!menuActive_) return e.row == 0;
  // The deepest level is tested first because submenus lie over their parents.
  for (std::size_t level = menuPath_.size(); level-- > 0;) {
    Rect r = dropDownRect(level);
    if (!r.contains(e.row, e.col)) continue;
    int i = e.row - r.row - 1;
    auto items = levelItems(level);
    if (i < 0 || i >= static_cast<int>(items.size()) || !items[i]->selectable()) return true;
    // Cutting the path here closes any deeper submenus before the new highlight is set.
    menuPath_.resize(level + 1);
    menuPath_[level] = i;
    // A press just moves the highlight; the release opens the submenu or runs the item.
    if (!press && items[i]->enabled) {
      if (items[i]->hasSubMenu()) menuPath_.push_back(NextSelectable(levelItems(level + 1), -1, 1));
      else chooseMenuItem(*items[i]);
    }
    return true;
  }
  if (press) closeMenu();  // a click elsewhere closes the menu and is spent
  return true;
}

void App::drawMenus(ScreenBuffer& screen) const {
  const int mb = appearance(kMenuBack), mf = appearance(kMenuFore);
  const int sb = appearance(kMenuSelectedBack), sf = appearance(kMenuSelectedFore);
  const int ak = appearance(kAccessKeyColour), dis = appearance(kDisabledColour);
  Painter p(screen, Rect{0, 0, ScreenBuffer::kRows, ScreenBuffer::kCols});
  p.fill(0, 0, 1, ScreenBuffer::kCols, ' ', mf, mb);

  auto drawItem = [&](int row, int col, int width, const MenuItem& m, bool selected) {
    int b = selected ? sb : mb, f = m.enabled ? (selected ? sf : mf) : dis;
    p.fill(row, col, 1, width, ' ', f, b);
    AccessText at = ParseAccess(m.caption);
    for (int i = 0; i < static_cast<int>(at.text.size()) && i < width; ++i) {
      int cf = (i == at.accessPos && m.enabled) ? ak : f;
      p.put(row, col + i, static_cast<std::uint8_t>(at.text[i]), cf, b);
    }
  };

  auto titles = menuTitles();
  for (int i = 0; i < static_cast<int>(titles.size()); ++i)
    drawItem(0, titleColumn(i), CaptionWidth(*titles[i]), *titles[i], menuActive_ && i == menuTitle_);
  if (!menuActive_) return;
  // Outer levels are drawn first, so that each submenu covers its parent's border.
  for (std::size_t level = 0; level < menuPath_.size(); ++level) {
    Rect r = dropDownRect(level);
    auto items = levelItems(level);
    p.fill(r.row, r.col, r.height, r.width, ' ', mf, mb);
    p.frame(r.row, r.col, r.height, r.width, mf, mb, false);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      int row = r.row + 1 + i;
      if (items[i]->isSeparator()) {
        p.put(row, r.col, box::kTeeL, mf, mb);
        p.fill(row, r.col + 1, 1, r.width - 2, box::kH, mf, mb);
        p.put(row, r.col + r.width - 1, box::kTeeR, mf, mb);
        continue;
      }
      bool sel = menuPath_[level] == i;
      // The leading space keeps the text off the border. As part of the caption it also shifts the
      // access position, so the right letter is coloured.
      drawItem(row, r.col + 1, r.width - 2, MenuItem("", " " + items[i]->caption), sel);
      if (!items[i]->enabled) {
        // drawItem took the copy as enabled; grey the text again
        int b = sel ? sb : mb;
        AccessText at = ParseAccess(items[i]->caption);
        p.fill(row, r.col + 1, 1, r.width - 2, ' ', dis, b);
        p.write(row, r.col + 2, at.text, dis, b);
      }
      if (items[i]->hasSubMenu())
        p.put(row, r.col + r.width - 3, 16, items[i]->enabled ? (sel ? sf : mf) : dis, sel ? sb : mb);
    }
    // Shadow under and right of the drop-down.
    if (appearance(kWindowShadow)) {
      for (int rr = r.row + 1; rr <= r.row + r.height; ++rr)
        for (int cc = r.col + r.width; cc < r.col + r.width + 2; ++cc) p.shade(rr, cc, kDarkGrey, kBlack);
      for (int cc = r.col + 2; cc < r.col + r.width + 2; ++cc) p.shade(r.row + r.height, cc, kDarkGrey, kBlack);
    }
  }
}

}  // namespace tk
