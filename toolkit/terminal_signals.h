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
// does not end the program: the terminal backend reads it as a key, and
// the SIGINT a terminal may still send for it wakes the program as that
// key (see TakeWakeups).
//
// Every signal whose default would end the program asks it to end (see
// Wakeups::endSignal): SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
// SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, the real-time
// signals, SIGINT sent by a process (not typed), SIGSYS and SIGTRAP sent by
// a process, SIGPIPE and SIGXFSZ sent by another process. SIGPIPE and
// SIGXFSZ raised by the program's own write (a pipe whose reader went
// away, a file over the size limit) do nothing: the write fails with EPIPE
// or EFBIG and the program reports it. Further ending signals are passed
// over while the program keeps its input (kEndGraceSeconds from the first,
// or from the program's taking it up, see NoteEnding); after that one ends
// the program at once, so a save that hangs can still be cut short.
bool InstallSignalHandlers(std::string& error);

// How long the ending may take before a further ending signal cuts it.
inline constexpr int kEndGraceSeconds = 5;

// The program has begun to end (`sig` says why; the terminal may be gone
// with no signal at all): the grace for further ending signals starts now.
void NoteEnding(int sig);

// Gives the previous handlers back, closes the pipe and disarms the restore.
void RemoveSignalHandlers();

// Writes the reset bytes and sets the shell's tty modes; async-signal-safe.
void RestoreTerminal();

// RestoreTerminal once and for all: nothing is sent to the terminal after
// it, so a farewell written next stays where it stands.
void GiveBackTerminal();

// Readable when a signal wants the screen looked at again.
int WakeFd();

struct Wakeups {
  bool resized = false;
  bool resumed = false;
  bool interrupted = false;  // Ctrl+C
  int endSignal = 0;         // a signal asked the program to end (SIGTERM, SIGHUP ...)
};
// What happened since the last call; empties the wake-up pipe.
Wakeups TakeWakeups();

// The terminal is gone: give back what can be given and end as a hangup would.
[[noreturn]] void HangUp();

// Gives the terminal back (unless that was done already) and ends the
// program as `sig` would.
[[noreturn]] void EndBySignal(int sig);

}  // namespace tk::terminal
