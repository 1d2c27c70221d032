// One thing the user did, as a backend reports it.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

struct InputEvent {
  // Resize: the terminal now shows a different number of the screen's
  // rows (see Backend::visibleRows); nothing to handle but a fresh layout.
  // End: the program is being ended from outside (the terminal was closed,
  // the system shuts down); `signal` says by what. Nothing more can be shown.
  enum class Type { Key, Mouse, Resize, End };
  enum class MouseAction { Press, Release };

  Type type = Type::Key;

  // Key: keyCode is the key-down code (tk::key); ascii the typed PC
  // character for the key-press event, 0 when the key types nothing
  // (arrows, function keys, Alt+letter). Enter, Tab, Esc and Backspace have
  // both (13, 9, 27, 8).
  int keyCode = 0;
  int ascii = 0;
  int shift = 0;  // ShiftMask | CtrlMask | AltMask
  // Key: a character was typed that the PC character set lacks and that
  // has no plain form either ("€"); keyCode and ascii are 0. The program
  // refuses it with the bell rather than enter something else.
  bool refused = false;

  // Mouse: a cell of the 80 x 25 screen, counted from 0.
  MouseAction action = MouseAction::Release;
  int button = 1;  // 1 left, 2 right, 4 middle
  int row = 0;
  int col = 0;

  std::uint64_t timeMs = 0;  // for double clicks
  int signal = 0;            // End: the signal that asked (SIGTERM, SIGHUP ...)

  static InputEvent Key(int keyCode, int ascii, int shift = 0) {
    InputEvent e;
    e.keyCode = keyCode;
    e.ascii = ascii;
    e.shift = shift;
    return e;
  }
  static InputEvent RefusedCharacter() {
    InputEvent e;
    e.refused = true;
    return e;
  }
  static InputEvent Resized() {
    InputEvent e;
    e.type = Type::Resize;
    return e;
  }
  static InputEvent Ended(int signal) {
    InputEvent e;
    e.type = Type::End;
    e.signal = signal;
    return e;
  }
  static InputEvent Mouse(MouseAction action, int row, int col, int button = 1, int shift = 0) {
    InputEvent e;
    e.type = Type::Mouse;
    e.action = action;
    e.row = row;
    e.col = col;
    e.button = button;
    e.shift = shift;
    return e;
  }
};

// Readable form for test failures and logs ("Alt+F", "Down", "'a'", "Click 3,4").
std::string Describe(const InputEvent& e);

}  // namespace tk
