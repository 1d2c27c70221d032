/*
 * Turns a terminfo description into plain strings, flags and numbers, so that drawing code needs
 * no live description. ProbeTerminal comes first: it gets the library through Library, sets the
 * terminal up, copies the capabilities into a TerminalCaps and deletes the description. MoveTo,
 * Foreground, Background and EraseCells run later, expanding the copied formats with the library's
 * tiparm, so the library is never unloaded. A capability the terminal lacks ends up as an empty
 * string, and expanding an empty format gives an empty string.
 */
#include "toolkit/terminal_caps.h"

#include <dlfcn.h>

#include <initializer_list>

// The terminal description's own names (lines, columns, bell ...) are
// macros in term.h; they are kept inside this file.
#include <curses.h>
#include <term.h>

namespace tk::terminal {
namespace {

// The terminal description library, loaded when a screen is first wanted:
// the commands run without a screen (quarlo schedule, quarlo solve) never
// pay for loading it at their start.
struct Terminfo {
  // Either every pointer is set or none is, so a null setupterm alone tells ProbeTerminal that
  // loading failed.
  int (*setupterm)(const char*, int, int*) = nullptr;
  char* (*tigetstr)(const char*) = nullptr;
  int (*tigetflag)(const char*) = nullptr;
  int (*tigetnum)(const char*) = nullptr;
  char* (*tiparm)(const char*, ...) = nullptr;
  int (*del_curterm)(TERMINAL*) = nullptr;
  // A variable of the library, not a function: dlsym gives its address, hence the extra level of
  // pointer.
  TERMINAL** cur_term = nullptr;
  std::string failure;  // why it could not be loaded
};

template <class T>
bool Find(void* library, const char* name, T& function) {
  function = reinterpret_cast<T>(::dlsym(library, name));
  return function != nullptr;
}

const Terminfo& Library() {
  // Runs once, on the first call; a failure is kept as well, so later calls report it without
  // trying again.
  static const Terminfo loaded = [] {
    Terminfo t;
    void* library = nullptr;
    for (const char* name : {"libtinfo.so.6", "libtinfo.so.5", "libncursesw.so.6", "libncurses.so.6"})
      if ((library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (library == nullptr) {
      // dlerror tells of the latest failure, so the reason shown belongs to the last name tried.
      const char* why = ::dlerror();
      t.failure = "The terminal description library (libtinfo.so.6, of ncurses) cannot be loaded" +
                  std::string(why ? std::string(": ") + why : std::string()) + ".";
      return t;
    }
    if (!Find(library, "setupterm", t.setupterm) || !Find(library, "tigetstr", t.tigetstr) ||
        !Find(library, "tigetflag", t.tigetflag) || !Find(library, "tigetnum", t.tigetnum) ||
        !Find(library, "tiparm", t.tiparm) || !Find(library, "del_curterm", t.del_curterm) ||
        !Find(library, "cur_term", t.cur_term)) {
      // Drops the pointers found before the missing one; a setupterm left set would let
      // ProbeTerminal carry on with null functions.
      t = Terminfo{};
      t.failure = "The terminal description library (of ncurses) lacks what the program needs.";
    }
    return t;
  }();
  return loaded;
}

// A string without its padding marks ("$<5>"), which ask for delays that
// today's terminals do not need.
std::string WithoutPadding(const char* value) {
  // tigetstr returns null for a capability the terminal lacks and -1 for a name that is not a
  // string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string s;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = p + 2;
      while (*close != '\0' && *close != '>') ++close;
      // "ab$<5>c" becomes "abc": p stops on the '>' and the loop's own step passes it. A "$<" that
      // is never closed is kept as text.
      if (*close == '>') {
        p = close;
        continue;
      }
    }
    s.push_back(*p);
  }
  return s;
}

std::string Capability(const char* name) { return WithoutPadding(Library().tigetstr(name)); }
// tigetflag gives -1 for a name that is not a flag, which must not count as true.
bool Flag(const char* name) { return Library().tigetflag(name) > 0; }
// Negative when the number is absent, so callers test for a value above 0.
int Number(const char* name) { return Library().tigetnum(name); }

std::string Expand(const std::string& format, int a) {
  // Also keeps a TerminalCaps that was never filled from reaching tiparm, which is null if the
  // library did not load.
  if (format.empty()) return {};
  return WithoutPadding(Library().tiparm(format.c_str(), a));
}

}  // namespace

// "cup" takes the row before the column, and the format itself adds any offset: row 4, column 9
// becomes ESC [5;10H on xterm.
std::string MoveTo(const TerminalCaps& caps, int row, int col) {
  if (caps.moveFormat.empty()) return {};
  return WithoutPadding(Library().tiparm(caps.moveFormat.c_str(), row, col));
}

std::string Foreground(const TerminalCaps& caps, int colour) { return Expand(caps.foregroundFormat, colour); }
std::string Background(const TerminalCaps& caps, int colour) { return Expand(caps.backgroundFormat, colour); }
std::string EraseCells(const TerminalCaps& caps, int count) { return Expand(caps.eraseFormat, count); }

bool ProbeTerminal(const char* term, TerminalCaps& caps, std::string& error, int fd) {
  const std::string name = term == nullptr ? "" : term;
  if (name.empty()) {
    error = "TERM is not set. Set it to the name of your terminal (for example TERM=xterm-256color).";
    return false;
  }
  const Terminfo& terminfo = Library();
  if (!terminfo.setupterm) {
    error = terminfo.failure;
    return false;
  }
  // Passing a status pointer makes setupterm return its failure; with a null one it would print a
  // message and exit the program.
  int status = 0;
  if (terminfo.setupterm(name.c_str(), fd, &status) != OK) {
    if (status == 0)
      error = "The terminal type \"" + name +
              "\" is unknown (no terminfo description). Set TERM to the name of your terminal.";
    else if (status == 1)
      error = "The terminal type \"" + name + "\" is a printing terminal; a screen terminal is needed.";
    else
      error = "The terminfo database could not be found, so the terminal type \"" + name + "\" cannot be looked up.";
    return false;
  }
  caps.moveFormat = Capability("cup");
  // "hc" marks a printing terminal and "gn" a generic description; either rules out a full screen
  // even where "cup" exists.
  const bool usable = !caps.moveFormat.empty() && !Flag("hc") && !Flag("gn");
  if (usable) {
    caps.enterBytes = Capability("smcup") + Capability("enacs");
    caps.resetBytes = Capability("sgr0") + kReportsOff + Capability("cnorm") + Capability("rmkx");
    // Leaving the alternate screen comes last in the reset; a terminal without one is cleared
    // instead.
    const std::string leave = Capability("rmcup");
    caps.resetBytes += leave.empty() ? Capability("clear") : leave;
    caps.clear = Capability("clear");
    caps.attributesOff = Capability("sgr0");
    caps.bold = Capability("bold");
    caps.dim = Capability("dim");
    caps.reverse = Capability("rev");
    caps.underline = Capability("smul");
    caps.lineSetOn = Capability("smacs");
    caps.lineSetOff = Capability("rmacs");
    caps.hideCursor = Capability("civis");
    caps.showCursor = Capability("cnorm");
    caps.wrapOff = Capability("rmam");
    caps.wrapOn = Capability("smam");
    caps.ringBell = Capability("bel");
    caps.autoMargins = Flag("am");
    caps.wrapGlitch = Flag("xenl");
    caps.erasesInColour = Flag("bce");
    caps.foregroundFormat = Capability("setaf");
    caps.backgroundFormat = Capability("setab");
    caps.eraseFormat = Capability("ech");
    const int colours = Number("colors");
    // Colours count only if both text and background can be set: 256 colours without "setab" gives
    // 0, and the palette then works in monochrome.
    caps.colours = colours > 0 && !caps.foregroundFormat.empty() && !caps.backgroundFormat.empty() ? colours : 0;
    if (Number("lines") > 0) caps.defaultRows = Number("lines");
    if (Number("cols") > 0) caps.defaultColumns = Number("cols");
    caps.lineSet.fill(0);
    if (!caps.lineSetOn.empty()) {
      const std::string pairs = Capability("acsc");
      // "acsc" lists pairs of VT100 symbol and the character that shows it: "q-x|" stores '-'
      // under 'q' and '|' under 'x'. An odd last character is passed over.
      for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const unsigned char symbol = static_cast<unsigned char>(pairs[i]);
        if (symbol < caps.lineSet.size()) caps.lineSet[symbol] = pairs[i + 1];
      }
    }
  }
  // Everything needed is copied out; the description itself goes.
  terminfo.del_curterm(*terminfo.cur_term);
  // Tested only now so that the description is deleted for a refused terminal too.
  if (!usable) {
    error = "The terminal type \"" + name +
            "\" cannot move the cursor, so it cannot show a full screen. Set TERM to the name of your terminal.";
    return false;
  }
  return true;
}

}  // namespace tk::terminal
