// A test's view of the program: scripted keys and clicks, scripted answers
// to message boxes, and the screen read back as text.
//
//   Session s;
//   s.keys({"Alt+F", "Down", "Enter"}).type("10000").answer(tk::kYes).run();
//   EXPECT_EQ(s.row(3), "...");
//
// Clicks name what the user clicks: s.click("cmdSave"), s.click("optFreq", 5)
// for a control array, s.doubleClickItem("filOpenList", "TWO.QRL") for a
// list's item. A click at a cell, s.click(row, col), is for a place that
// matters itself: a frame's close box, a border, an empty cell.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/app.h"
#include "toolkit/testing/headless_backend.h"

namespace tk {

// One key by name: "Enter", "Esc", "Tab", "Shift+Tab", "Space", "Backspace",
// "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown",
// "Delete", "Insert", "F1".."F12", "Alt+F", "Ctrl+Home", "Shift+Left", or a
// single character ("a", "7").
InputEvent KeyNamed(std::string_view name);

// A click by name found nothing to click when the script reached it: no
// control of that name (and index) shows in the windows shown, windows or
// controls in front cover it, or a list does not show the item. The message
// names what was looked for and carries the screen.
class ControlNotShown : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Session {
 public:
  Session();
  ~Session();

  Session& keys(std::initializer_list<std::string_view> names);
  Session& key(std::string_view name) { return keys({name}); }
  Session& type(std::string_view text);
  Session& click(int row, int col, int button = 1);
  Session& doubleClick(int row, int col);
  // A click on a control by its name (and index, in a control array), found
  // when the script reaches it, as the user finds it on the screen then: in
  // the active window first, then in the other windows shown, front to back.
  // It lands in the middle of the part of the control that shows (not under
  // a window in front or a control drawn over it): the row nearest the
  // middle, the middle of its longest uncovered stretch. Throws
  // ControlNotShown when there is nothing to click.
  Session& click(std::string_view name, int index = -1);
  Session& doubleClick(std::string_view name, int index = -1);
  // A click on the row of a list (ListBox, FileList, DirList) that shows the
  // item (UTF-8 text, matched whole), in the middle of its text area.
  Session& clickItem(std::string_view list, std::string_view item);
  Session& doubleClickItem(std::string_view list, std::string_view item);
  Session& answer(int code);
  Session& answerInput(const std::string& text);
  Session& then(std::function<void()> f);
  // Keys the user presses while the program waits for something else (a
  // print that waits for its printer), taken by those waits in turn.
  Session& keysWhileWaiting(std::initializer_list<std::string_view> names);
  // The terminal changes to show 25 or 24 rows of the screen.
  Session& resize(int rows);

  // Handles the whole script; a modal loop that still waits when the script
  // ends throws ScriptExhausted with the screen.
  void run();

  // The screen as UTF-8 text; rows keep their trailing blanks unless trimmed.
  std::string row(int r, bool trimRight = true) const;
  std::string text(int r, int c, int length) const;
  std::string screenText() const { return backend.screen().dumpUtf8(); }
  bool showing(std::string_view utf8) const;
  Cell cell(int r, int c) const { return backend.screen().at(r, c); }
  int beeps() const { return backend.beeps; }
  const std::vector<HeadlessBackend::RecordedBox>& boxes() const { return backend.boxes; }

  HeadlessBackend backend;
  App app{backend};

 private:
  // item: a list's item in the PC character set, or none for the control.
  Session& clickNamed(std::string name, int index, std::optional<std::string> item, bool twice);
};

}  // namespace tk
