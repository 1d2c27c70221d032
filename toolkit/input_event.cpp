/*
 * Turns an input event into one line of text for logs and test output. Describe settles the
 * event's type first, since each type fills its own fields, then for keys tries the typed
 * character before the key's name. Two local helpers supply the modifier prefix and the key name.
 */
#include "toolkit/input_event.h"

#include "charset/cp437.h"
#include "toolkit/keys.h"

namespace tk {
namespace {

// The order is fixed at Ctrl, Alt, Shift whatever the bits, so one combination has one spelling.
std::string Modifiers(int shift) {
  std::string s;
  if (shift & CtrlMask) s += "Ctrl+";
  if (shift & AltMask) s += "Alt+";
  if (shift & ShiftMask) s += "Shift+";
  return s;
}

std::string KeyName(int keyCode) {
  switch (keyCode) {
    case key::Back:
      return "Backspace";
    case key::Tab:
      return "Tab";
    case key::Return:
      return "Enter";
    case key::Escape:
      return "Esc";
    case key::Space:
      return "Space";
    case key::PageUp:
      return "PageUp";
    case key::PageDown:
      return "PageDown";
    case key::End:
      return "End";
    case key::Home:
      return "Home";
    case key::Left:
      return "Left";
    case key::Up:
      return "Up";
    case key::Right:
      return "Right";
    case key::Down:
      return "Down";
    case key::Insert:
      return "Insert";
    case key::Delete:
      return "Delete";
    default:
      break;
  }
  if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
    return std::string(1, static_cast<char>(keyCode));
  // Relies on the function key codes being consecutive: key::F1 + 4 gives "F5".
  if (keyCode >= key::F1 && keyCode <= key::F12) return "F" + std::to_string(keyCode - key::F1 + 1);
  return "Key " + std::to_string(keyCode);
}

}  // namespace

std::string Describe(const InputEvent& e) {
  if (e.type == InputEvent::Type::Resize) return "Resize";
  if (e.type == InputEvent::Type::End) return "End by signal " + std::to_string(e.signal);
  if (e.type == InputEvent::Type::Mouse) {
    std::string s = Modifiers(e.shift);
    s += e.action == InputEvent::MouseAction::Press ? "Click " : "Release ";
    s += std::to_string(e.row) + "," + std::to_string(e.col);
    if (e.button == 2)
      s += " right";
    else if (e.button == 4)
      s += " middle";
    else if (e.button != 1)
      s += " button " + std::to_string(e.button);
    return s;
  }
  // Must come before the key tests: a refused character has keyCode and ascii 0 and would read
  // "Key 0".
  if (e.refused) return Modifiers(e.shift) + "Refused character";
  // A plain typed character reads best as itself.
  const bool typed = e.ascii >= 32 && e.ascii <= 255 && (e.shift & (CtrlMask | AltMask)) == 0;
  // Shift is left out here because the character already shows it; a space goes on to KeyName, as
  // a quoted blank is hard to read.
  if (typed && e.keyCode != key::Space) {
    return "'" + cp437::ToUtf8(std::string(1, static_cast<char>(e.ascii))) + "'";
  }
  // Ctrl with a backslash arrives as keyCode 0 and ascii 28, giving "Ctrl+Char 28".
  if (e.keyCode == 0 && e.ascii != 0) return Modifiers(e.shift) + "Char " + std::to_string(e.ascii);
  return Modifiers(e.shift) + KeyName(e.keyCode);
}

}  // namespace tk
