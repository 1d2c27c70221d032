#include "toolkit/testing/headless_session.h"

#include <cctype>
#include <map>
#include <stdexcept>

#include "charset/cp437.h"
#include "toolkit/keys.h"

namespace tk {

InputEvent KeyNamed(std::string_view name) {
  int shift = 0;
  for (;;) {
    if (name.rfind("Shift+", 0) == 0) {
      shift |= ShiftMask;
      name.remove_prefix(6);
      continue;
    }
    if (name.rfind("Ctrl+", 0) == 0) {
      shift |= CtrlMask;
      name.remove_prefix(5);
      continue;
    }
    if (name.rfind("Alt+", 0) == 0) {
      shift |= AltMask;
      name.remove_prefix(4);
      continue;
    }
    break;
  }
  static const std::map<std::string_view, std::pair<int, int>> kNamed = {
      {"Enter", {key::Return, 13}},     {"Esc", {key::Escape, 27}},    {"Tab", {key::Tab, 9}},
      {"Space", {key::Space, 32}},      {"Backspace", {key::Back, 8}}, {"Up", {key::Up, 0}},
      {"Down", {key::Down, 0}},         {"Left", {key::Left, 0}},      {"Right", {key::Right, 0}},
      {"Home", {key::Home, 0}},         {"End", {key::End, 0}},        {"PageUp", {key::PageUp, 0}},
      {"PageDown", {key::PageDown, 0}}, {"Delete", {key::Delete, 0}},  {"Insert", {key::Insert, 0}},
  };
  if (auto it = kNamed.find(name); it != kNamed.end()) {
    int ascii = it->second.second;
    if (shift & (AltMask | CtrlMask)) ascii = 0;
    return InputEvent::Key(it->second.first, ascii, shift);
  }
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
    return InputEvent::Key(key::Fn(std::stoi(std::string(name.substr(1)))), 0, shift);
  if (name.size() == 1) {
    unsigned char ch = static_cast<unsigned char>(name[0]);
    int code = std::isalnum(ch) ? std::toupper(ch) : 0;
    if (shift & AltMask) return InputEvent::Key(code, 0, shift);
    if (shift & CtrlMask) return InputEvent::Key(code, std::toupper(ch) & 31, shift);
    return InputEvent::Key(code, ch, shift | (std::isupper(ch) ? ShiftMask : 0));
  }
  throw std::invalid_argument("unknown key name: " + std::string(name));
}

Session::Session() = default;
Session::~Session() = default;

Session& Session::keys(std::initializer_list<std::string_view> names) {
  for (auto n : names) backend.push(KeyNamed(n));
  return *this;
}

Session& Session::type(std::string_view text) {
  for (char c : text) {
    unsigned char ch = static_cast<unsigned char>(c);
    int code = std::isalnum(ch) ? std::toupper(ch) : 0;
    backend.push(InputEvent::Key(code, ch, std::isupper(ch) ? ShiftMask : 0));
  }
  return *this;
}

Session& Session::click(int row, int col, int button) {
  backend.push(InputEvent::Mouse(InputEvent::MouseAction::Press, row, col, button));
  backend.push(InputEvent::Mouse(InputEvent::MouseAction::Release, row, col, button));
  return *this;
}

Session& Session::doubleClick(int row, int col) {
  click(row, col);
  // The second click follows closely.
  InputEvent press = InputEvent::Mouse(InputEvent::MouseAction::Press, row, col);
  InputEvent release = InputEvent::Mouse(InputEvent::MouseAction::Release, row, col);
  backend.pushSoon(press);
  backend.pushSoon(release);
  return *this;
}

Session& Session::answer(int code) {
  backend.queueAnswer(code);
  return *this;
}

Session& Session::answerInput(const std::string& text) {
  backend.queueInput(text);
  return *this;
}

Session& Session::then(std::function<void()> f) {
  backend.pushCallback(std::move(f));
  return *this;
}

Session& Session::resize(int rows) {
  backend.pushCallback([this, rows] { backend.rows = rows; });
  backend.push(InputEvent::Resized());
  return *this;
}

void Session::run() {
  while (backend.pending()) {
    app.render();
    if (backend.frontIsCallback()) {
      backend.runFrontCallback();
      continue;
    }
    app.dispatch(backend.nextEvent());
  }
  app.render();
}

std::string Session::row(int r, bool trimRight) const {
  std::string s = backend.screen().rowUtf8(r);
  if (trimRight) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
  }
  return s;
}

std::string Session::text(int r, int c, int length) const {
  return cp437::ToUtf8(backend.screen().rowText(r).substr(c, length));
}

bool Session::showing(std::string_view utf8) const {
  std::string want = cp437::FromUtf8(utf8);
  for (int r = 0; r < ScreenBuffer::kRows; ++r)
    if (backend.screen().rowText(r).find(want) != std::string::npos) return true;
  return false;
}

}  // namespace tk
