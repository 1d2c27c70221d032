// What the terminal description says about the user's terminal, read
// before curses starts so that an unknown or unusable TERM becomes a clear
// message instead of curses ending the program.
#pragma once

#include <string>

namespace tk::terminal {

// Mouse reports (clicks, in the SGR form where the terminal has it), and
// xterm's Alt key sending ESC and the key rather than an accented letter;
// the second saves the user's own Alt setting and gives it back.
inline constexpr const char* kReportsOn = "\x1b[?1000h\x1b[?1006h\x1b[?1036s\x1b[?1036h";
inline constexpr const char* kReportsOff = "\x1b[?1006l\x1b[?1000l\x1b[?1036r";

struct TerminalCaps {
  std::string resetBytes;  // back to the shell: attributes, mouse, cursor, main screen
  std::string enterBytes;  // into full-screen use again after a stop
};

// False, with the reason in "error", when the terminal cannot show the screen.
bool ProbeTerminal(const char* term, TerminalCaps& caps, std::string& error);

}  // namespace tk::terminal
