// A test's view of the program: scripted keys and clicks, scripted answers
// to message boxes, and the screen read back as text.
//
//   Session s;
//   s.keys({"Alt+F", "Down", "Enter"}).type("10000").answer(tk::kYes).run();
//   EXPECT_EQ(s.row(3), "...");
#pragma once

#include <functional>
#include <initializer_list>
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

class Session {
 public:
  Session();
  ~Session();

  Session& keys(std::initializer_list<std::string_view> names);
  Session& key(std::string_view name) { return keys({name}); }
  Session& type(std::string_view text);
  Session& click(int row, int col, int button = 1);
  Session& doubleClick(int row, int col);
  Session& answer(int code);
  Session& answerInput(const std::string& text);
  Session& then(std::function<void()> f);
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
};

}  // namespace tk
