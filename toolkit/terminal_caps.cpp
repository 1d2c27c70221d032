#include "toolkit/terminal_caps.h"

#include <unistd.h>

// The terminal description's own names (lines, columns, bell ...) are
// macros in term.h; they are kept inside this file.
#include <curses.h>
#include <term.h>

namespace tk::terminal {
namespace {

// A string capability without its padding marks ("$<5>"), which only
// curses knows how to turn into delays.
std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string s;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = p + 2;
      while (*close != '\0' && *close != '>') ++close;
      if (*close == '>') {
        p = close;
        continue;
      }
    }
    s.push_back(*p);
  }
  return s;
}

}  // namespace

bool ProbeTerminal(const char* term, TerminalCaps& caps, std::string& error) {
  const std::string name = term == nullptr ? "" : term;
  if (name.empty()) {
    error = "TERM is not set. Set it to the name of your terminal (for example TERM=xterm-256color).";
    return false;
  }
  int status = 0;
  if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK) {
    if (status == 0)
      error = "The terminal type \"" + name + "\" is unknown (no terminfo description). Set TERM to the name of your terminal.";
    else if (status == 1)
      error = "The terminal type \"" + name + "\" is a printing terminal; a screen terminal is needed.";
    else
      error = "The terminfo database could not be found, so the terminal type \"" + name + "\" cannot be looked up.";
    return false;
  }
  bool usable = !Capability("cup").empty() && tigetflag(const_cast<char*>("hc")) <= 0 &&
                tigetflag(const_cast<char*>("gn")) <= 0;
  if (usable) {
    caps.enterBytes = Capability("smcup");
    caps.resetBytes = Capability("sgr0") + kReportsOff + Capability("cnorm") +
                      Capability("rmkx");
    const std::string leave = Capability("rmcup");
    caps.resetBytes += leave.empty() ? Capability("clear") : leave;
  }
  del_curterm(cur_term);
  if (!usable) {
    error = "The terminal type \"" + name + "\" cannot move the cursor, so it cannot show a full screen. Set TERM to the name of your terminal.";
    return false;
  }
  return true;
}

}  // namespace tk::terminal
