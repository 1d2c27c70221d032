// Signals around the terminal: whatever ends or stops the program, the user
// gets a usable shell back. Everything a handler needs is kept here ready,
// so the handlers touch neither curses nor the heap.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace tk::terminal {

// The tty modes the shell had and the bytes that undo our screen (colours,
// mouse reports, hidden cursor, alternate screen). Arms the restore.
void ArmRestore(const termios& shellMode, std::string_view resetBytes);

// The tty modes to put back when the program is continued after a stop.
void SetProgramMode(const termios& programMode);

// Takes over the ending, crash, stop, resize and interrupt signals (leaving
// alone those the parent had ignored) and opens the wake-up pipe. Ctrl+C
// does not end the program: it wakes it as a key (see TakeWakeups).
bool InstallSignalHandlers(std::string& error);

// Gives the previous handlers back, closes the pipe and disarms the restore.
void RemoveSignalHandlers();

// Writes the reset bytes and sets the shell's tty modes; async-signal-safe.
void RestoreTerminal();

// Readable when a signal wants the screen looked at again.
int WakeFd();

struct Wakeups {
  bool resized = false;
  bool resumed = false;
  bool interrupted = false;  // Ctrl+C
  int endSignal = 0;         // SIGTERM or SIGHUP asked the program to end
};
// What happened since the last call; empties the wake-up pipe.
Wakeups TakeWakeups();

// The terminal is gone: give back what can be given and end as a hangup would.
[[noreturn]] void HangUp();

// Gives the terminal back and ends the program as `sig` would.
[[noreturn]] void EndBySignal(int sig);

}  // namespace tk::terminal
