/*
 * Turns keys and mouse events into a position in a menu tree and draws that position. It consists
 * of active_, title_ as an index among the visible titles, and path_ with one highlighted index
 * for each open level. key and mouse change it, and levelItems walks it again whenever the items
 * of a level are needed. draw and mouse share titleColumn and dropDownRect, so a click lands on
 * what was painted. Indices count visible items only, so they fit the lists from titles and
 * levelItems, not items() itself.
 */
#include "toolkit/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"

namespace tk {
namespace {

int CaptionWidth(const MenuItem& m) { return static_cast<int>(ParseAccess(m.caption).text.size()); }

char AccessOf(const MenuItem& m) { return ParseAccess(m.caption).accessKey(); }

// Finds the next item that can be highlighted, wrapping at both ends: from -1 with step 1 it tests
// index 0 first, and from 0 with step -1 in a list of 3 it goes to 2. The start itself is tested
// last, and -1 means there is nothing to highlight. Disabled items count as selectable.
int NextSelectable(const std::vector<MenuItem*>& items, int from, int step) {
  int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  for (int k = 1; k <= n; ++k) {
    int i = ((from + step * k) % n + n) % n;
    if (items[i]->selectable()) return i;
  }
  return -1;
}

}  // namespace

std::vector<MenuItem*> MenuBar::titles() const {
  std::vector<MenuItem*> out;
  if (!root_) return out;
  for (const auto& m : root_->items())
    if (m->visible) out.push_back(m.get());
  return out;
}

// Level 0 is the drop-down of the highlighted title, and each further level follows one entry of
// path_. Passing path_.size() gives the children of the deepest highlighted item, which callers
// use just before they push a new level. An entry of -1 or out of range gives an empty list.
std::vector<MenuItem*> MenuBar::levelItems(std::size_t level) const {
  std::vector<MenuItem*> out;
  auto titles = this->titles();
  if (title_ < 0 || title_ >= static_cast<int>(titles.size())) return out;
  MenuItem* parent = titles[title_];
  for (std::size_t l = 0; l < level; ++l) {
    std::vector<MenuItem*> items;
    for (const auto& m : parent->items())
      if (m->visible) items.push_back(m.get());
    if (l >= path_.size() || path_[l] < 0 || path_[l] >= static_cast<int>(items.size())) return out;
    parent = items[path_[l]];
  }
  for (const auto& m : parent->items())
    if (m->visible) out.push_back(m.get());
  return out;
}

void MenuBar::close() {
  active_ = false;
  path_.clear();
}

void MenuBar::open(int title, bool dropDown) {
  auto titles = this->titles();
  if (titles.empty()) return;
  active_ = true;
  title_ = std::clamp(title, 0, static_cast<int>(titles.size()) - 1);
  path_.clear();
  if (dropDown && titles[title_]->hasSubMenu()) {
    // levelItems(0) depends on title_, so that is set first. A menu with nothing to highlight gets
    // -1, which still counts as an open level.
    path_.push_back(NextSelectable(levelItems(0), -1, 1));
  }
}

void MenuBar::choose(MenuItem& item) {
  // The bar closes before the handler runs, so the handler finds it shut. A disabled item closes
  // the bar without running anything.
  close();
  if (item.enabled && item.onClick) item.onClick();
}

bool MenuBar::key(const InputEvent& e) {
  auto titles = this->titles();
  if (titles.empty()) return false;
  int n = static_cast<int>(titles.size());
  const bool alt = (e.shift & AltMask) != 0;
  // A typed character is upper-cased; an Alt combination without one falls back to the key code,
  // so Alt+F with key code 70 gives 'F'. Zero means no letter.
  const char letter = (e.ascii > 32 && e.ascii < 127)
                          ? static_cast<char>(std::toupper(e.ascii))
                          : (alt && e.keyCode < 128 && std::isalnum(e.keyCode) ? static_cast<char>(e.keyCode) : 0);

  auto openTitle = [&](int i) {
    if (titles[i]->hasSubMenu()) {
      open(i, true);
    } else if (titles[i]->enabled) {
      choose(*titles[i]);
    } else {
      open(i, false);
    }
  };

  if (!active_) {
    if (e.keyCode == key::F10 && !(e.shift & (AltMask | CtrlMask))) {
      open(0, false);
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

  const bool dropped = !path_.empty();
  auto switchTitle = [&](int step) {
    // Moving along the bar keeps its state: if a menu was dropped, the next title drops too. From
    // title 0 of 4, step -1 gives 3.
    int t = ((title_ + step) % n + n) % n;
    open(t, dropped);
  };

  switch (e.keyCode) {
    case key::Escape:
      // Steps back one level at a time: {2, 0} becomes {2}, then empty with the title still
      // highlighted, and the next Escape closes the bar.
      if (dropped)
        path_.pop_back();
      else
        close();
      return true;
    case key::F10:
      close();
      return true;
    case key::Left:
      if (path_.size() > 1)
        path_.pop_back();
      else
        switchTitle(-1);
      return true;
    case key::Right: {
      if (dropped) {
        auto items = levelItems(path_.size() - 1);
        int cur = path_.back();
        if (cur >= 0 && items[cur]->hasSubMenu() && items[cur]->enabled) {
          path_.push_back(NextSelectable(levelItems(path_.size()), -1, 1));
          return true;
        }
      }
      switchTitle(1);
      return true;
    }
    case key::Up:
    case key::Down: {
      if (!dropped) {
        if (titles[title_]->hasSubMenu()) open(title_, true);
        return true;
      }
      auto items = levelItems(path_.size() - 1);
      int next = NextSelectable(items, path_.back(), e.keyCode == key::Down ? 1 : -1);
      if (next >= 0) path_.back() = next;
      return true;
    }
    case key::Return: {
      if (!dropped) {
        openTitle(title_);
        return true;
      }
      auto items = levelItems(path_.size() - 1);
      int cur = path_.back();
      if (cur < 0) return true;
      MenuItem* item = items[cur];
      if (!item->enabled) return true;
      if (item->hasSubMenu())
        path_.push_back(NextSelectable(levelItems(path_.size()), -1, 1));
      else
        choose(*item);
      return true;
    }
    default:
      break;
  }
  if (letter) {
    if (!dropped || alt) {
      for (int i = 0; i < n; ++i)
        if (AccessOf(*titles[i]) == letter) {
          openTitle(i);
          return true;
        }
      return true;
    }
    auto items = levelItems(path_.size() - 1);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      MenuItem* item = items[i];
      if (!item->selectable() || !item->enabled || AccessOf(*item) != letter) continue;
      // The highlight moves first, since levelItems(path_.size()) follows it to the sub-menu.
      path_.back() = i;
      if (item->hasSubMenu())
        path_.push_back(NextSelectable(levelItems(path_.size()), -1, 1));
      else
        choose(*item);
      return true;
    }
  }
  return true;  // the open menu keeps every key
}

int MenuBar::titleColumn(int title) const {
  auto titles = this->titles();
  // Titles stand side by side from column 1: widths 6 and 5 put the third at 12.
  int col = 1;
  for (int i = 0; i < title && i < static_cast<int>(titles.size()); ++i) col += CaptionWidth(*titles[i]);
  return col;
}

Rect MenuBar::dropDownRect(std::size_t level) const {
  auto items = levelItems(level);
  int w = 0;
  bool anySub = false;
  for (MenuItem* m : items) {
    w = std::max(w, CaptionWidth(*m));
    anySub = anySub || m->hasSubMenu();
  }
  // Two columns for the frame and a blank on either side of the text, plus two for the sub-menu
  // mark: a widest caption of 10 with a mark gives 16.
  w += 4 + (anySub ? 2 : 0);
  int h = static_cast<int>(items.size()) + 2;
  Rect r;
  if (level == 0) {
    r = Rect{1, titleColumn(title_) - 1, h, w};
  } else {
    Rect parent = dropDownRect(level - 1);
    // The top frame shares the row of the item that opened the sub-menu, and the left frame covers
    // the parent's right one. The parent's rectangle is already moved into view here.
    r = Rect{parent.row + 1 + path_[level - 1], parent.col + parent.width - 1, h, w};
  }
  // A drop-down keeps its frame and shadow on the rows the user sees.
  const App& app = App::current();
  const int bottom = app.visibleRows() - (app.appearance(kWindowShadow) ? 1 : 0);
  if (r.col + r.width > ScreenBuffer::kCols) r.col = ScreenBuffer::kCols - r.width;
  if (r.row + r.height > bottom) r.row = bottom - r.height;
  // The lower limits come last, so a menu too large for the screen keeps its top left corner in
  // view.
  r.col = std::max(0, r.col);
  r.row = std::max(App::kDesktopTop, r.row);  // never over the bar itself
  return r;
}

bool MenuBar::mouse(const InputEvent& e) {
  auto titles = this->titles();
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
      if (active_ && title_ == titleHit && !path_.empty())
        close();
      else
        open(titleHit, true);
    } else if (active_ && title_ == titleHit && !titles[titleHit]->hasSubMenu()) {
      choose(*titles[titleHit]);
    }
    return true;
  }
  if (!active_) return e.row == 0;
  // Deepest level first, because a sub-menu overlaps its parent and the one drawn on top must get
  // the click.
  for (std::size_t level = path_.size(); level-- > 0;) {
    Rect r = dropDownRect(level);
    if (!r.contains(e.row, e.col)) continue;
    int i = e.row - r.row - 1;
    auto items = levelItems(level);
    if (i < 0 || i >= static_cast<int>(items.size()) || !items[i]->selectable()) return true;
    // Levels below the one hit are dropped before the highlight moves. A press only highlights;
    // any other action over an enabled item opens its sub-menu or runs it.
    path_.resize(level + 1);
    path_[level] = i;
    if (!press && items[i]->enabled) {
      if (items[i]->hasSubMenu())
        path_.push_back(NextSelectable(levelItems(level + 1), -1, 1));
      else
        choose(*items[i]);
    }
    return true;
  }
  if (press) close();  // a click elsewhere closes the menu and is spent
  return true;
}

void MenuBar::draw(ScreenBuffer& screen, const AppearanceValues& look) const {
  const int mb = look.at(kMenuBack), mf = look.at(kMenuFore);
  const int sb = look.at(kMenuSelectedBack), sf = look.at(kMenuSelectedFore);
  const int ak = look.at(kAccessKeyColour), dis = look.at(kDisabledColour);
  Painter p(screen, Rect{0, 0, ScreenBuffer::kRows, ScreenBuffer::kCols}, look);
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

  auto titles = this->titles();
  for (int i = 0; i < static_cast<int>(titles.size()); ++i)
    drawItem(0, titleColumn(i), CaptionWidth(*titles[i]), *titles[i], active_ && i == title_);
  if (!active_) return;
  // Drawn from the outermost level inwards, so each sub-menu lies over its parent.
  for (std::size_t level = 0; level < path_.size(); ++level) {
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
      bool sel = path_[level] == i;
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
    if (look.at(kWindowShadow)) {
      // A menu at row 1, column 3, 5 high and 12 wide darkens columns 15 and 16 on rows 2 to 6,
      // then columns 5 to 16 on row 6.
      for (int rr = r.row + 1; rr <= r.row + r.height; ++rr)
        for (int cc = r.col + r.width; cc < r.col + r.width + 2; ++cc) p.shade(rr, cc, kDarkGrey, kBlack);
      for (int cc = r.col + 2; cc < r.col + r.width + 2; ++cc) p.shade(r.row + r.height, cc, kDarkGrey, kBlack);
    }
  }
}

}  // namespace tk
