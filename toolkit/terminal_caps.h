// What the terminal description says about the user's terminal, read once
// at start-up: whether it can show the screen at all (so that an unknown or
// unusable TERM becomes a clear message), and the strings that draw on it.
#pragma once

#include <array>
#include <string>

namespace tk::terminal {

// Mouse reports (clicks, in the SGR form where the terminal has it), and
// xterm's Alt key sending ESC and the key rather than an accented letter;
// the second saves the user's own Alt setting and gives it back.
inline constexpr const char* kReportsOn = "\x1b[?1000h\x1b[?1006h\x1b[?1036s\x1b[?1036h";
inline constexpr const char* kReportsOff = "\x1b[?1006l\x1b[?1000l\x1b[?1036r";

// Every string is without its padding marks ("$<5>"): the screen is sent in
// one piece to terminals that keep up.
struct TerminalCaps {
  std::string resetBytes;  // back to the shell: attributes, mouse, cursor, main screen
  std::string enterBytes;  // into full-screen use: alternate screen, line-drawing set
  std::string clear;       // clears the screen and homes the cursor
  std::string attributesOff, bold, dim, reverse, underline;
  std::string lineSetOn, lineSetOff;  // the line-drawing character set
  std::string hideCursor, showCursor;
  std::string wrapOff, wrapOn;  // automatic margins, around the screen's last cell
  std::string ringBell;
  bool autoMargins = false;                   // writing the last column moves to the next row ...
  bool wrapGlitch = false;                    // ... only with the next character (xterm)
  bool erasesInColour = false;                // a clear takes the current background colour
  int colours = 0;                            // 0: none
  int defaultRows = 24, defaultColumns = 80;  // when the tty does not say
  // The line-drawing set: the character that shows each VT100 symbol ('q' a
  // horizontal line, 'l' a top-left corner ...), 0 where the set lacks it.
  std::array<char, 128> lineSet{};
  // Formats with parameters, expanded by the functions below.
  std::string moveFormat, foregroundFormat, backgroundFormat, eraseFormat;
};

// The cursor to a cell, counted from 0.
std::string MoveTo(const TerminalCaps& caps, int row, int col);
// Text and background colours by the terminal's own numbers (ANSI order).
std::string Foreground(const TerminalCaps& caps, int colour);
std::string Background(const TerminalCaps& caps, int colour);
// Blanks `count` cells from the cursor on, which stays; empty where the
// terminal cannot.
std::string EraseCells(const TerminalCaps& caps, int count);

// False, with the reason in "error", when the terminal cannot show the
// screen. Reads the description of "term" once; fd is the terminal (or -1).
bool ProbeTerminal(const char* term, TerminalCaps& caps, std::string& error, int fd);

}  // namespace tk::terminal
