#include "toolkit/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tk::terminal {
namespace {

// Room for the reset bytes of any terminal description we have seen.
constexpr std::size_t kResetCapacity = 512;

volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_resumed = 0;
volatile sig_atomic_t g_interrupted = 0;
volatile sig_atomic_t g_haveProgramMode = 0;
char g_reset[kResetCapacity];
std::size_t g_resetLength = 0;
termios g_shellMode{};
termios g_programMode{};
int g_pipe[2] = {-1, -1};
bool g_atExitRegistered = false;

volatile sig_atomic_t g_endSignal = 0;
constexpr int kEndingSignals[] = {SIGQUIT};
// Asked to end from outside: the program saves what it can first.
constexpr int kEndRequests[] = {SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

struct Saved {
  int sig;
  struct sigaction action;
  bool taken;
};
Saved g_saved[sizeof(kEndingSignals) / sizeof(int) + sizeof(kEndRequests) / sizeof(int) +
              sizeof(kCrashSignals) / sizeof(int) + sizeof(kOtherSignals) / sizeof(int) + 1];
std::size_t g_savedCount = 0;

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void Wake() {
  if (g_pipe[1] >= 0) {
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &b, 1);
  }
}

void SetDefault(int sig) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

const struct sigaction* Previous(int sig) {
  for (std::size_t i = 0; i < g_savedCount; ++i)
    if (g_saved[i].sig == sig) return &g_saved[i].action;
  return nullptr;
}

// Ctrl+C, kill, a closed window: restore, then die of the same signal.
void OnEnding(int sig) {
  RestoreTerminal();
  SetDefault(sig);
  raise(sig);  // delivered with the default action as the handler returns
}

// SIGTERM, SIGHUP: the event loop keeps the user's unsaved input and ends
// the program then. A second one, or one that comes while the program does
// not get back to its loop, ends it at once as before.
void OnEndRequest(int sig) {
  if (g_endSignal != 0) {
    OnEnding(sig);
    return;
  }
  const int savedErrno = errno;
  g_endSignal = sig;
  Wake();
  errno = savedErrno;
}

// A crash: restore only, then let whoever handled it before (the default, or
// a sanitizer's report) see it. A fault raised by the processor happens
// again on return; one sent by kill or abort is sent again.
void OnCrash(int sig, siginfo_t* info, void*) {
  RestoreTerminal();
  const struct sigaction* previous = Previous(sig);
  if (previous != nullptr && previous->sa_handler != SIG_IGN)
    sigaction(sig, previous, nullptr);
  else
    SetDefault(sig);
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

// Ctrl+Z: a sane shell while stopped, our modes back when continued; the
// screen is redrawn by the event loop, which the pipe wakes.
void OnStop(int) {
  const int savedErrno = errno;
  RestoreTerminal();
  SetDefault(SIGTSTP);
  sigset_t stop, old;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, &old);
  raise(SIGTSTP);
  // Continued.
  sigprocmask(SIG_SETMASK, &old, nullptr);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  if (g_armed && g_haveProgramMode) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_programMode);
  g_resumed = 1;
  Wake();
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  g_resumed = 1;
  Wake();
  errno = savedErrno;
}

// Ctrl+C: the user asks to leave. The program answers in its own time, with
// its save prompt, instead of ending and throwing the input away.
void OnInterrupt(int) {
  const int savedErrno = errno;
  g_interrupted = 1;
  Wake();
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  g_resized = 1;
  Wake();
  errno = savedErrno;
}

void AtExit() {
  if (g_armed) RestoreTerminal();
}

bool Take(int sig, void (*handler)(int), void (*infoHandler)(int, siginfo_t*, void*), bool respectIgnored) {
  Saved& saved = g_saved[g_savedCount];
  saved.sig = sig;
  saved.taken = false;
  if (sigaction(sig, nullptr, &saved.action) != 0) return false;
  ++g_savedCount;
  // Started with the signal ignored (nohup, a background job): keep it so.
  if (respectIgnored && saved.action.sa_handler == SIG_IGN) return true;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  if (infoHandler != nullptr) {
    sa.sa_sigaction = infoHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  } else {
    sa.sa_handler = handler;
    sa.sa_flags = SA_RESTART;
  }
  if (sigaction(sig, &sa, nullptr) != 0) return false;
  saved.taken = true;
  return true;
}

}  // namespace

void ArmRestore(const termios& shellMode, std::string_view resetBytes) {
  g_armed = 0;
  g_shellMode = shellMode;
  g_resetLength = resetBytes.size() < kResetCapacity ? resetBytes.size() : kResetCapacity;
  std::memcpy(g_reset, resetBytes.data(), g_resetLength);
  g_haveProgramMode = 0;
  g_armed = 1;
  if (!g_atExitRegistered) {
    g_atExitRegistered = true;
    std::atexit(AtExit);
  }
}

void SetProgramMode(const termios& programMode) {
  g_haveProgramMode = 0;
  g_programMode = programMode;
  g_haveProgramMode = 1;
}

void RestoreTerminal() {
  if (!g_armed) return;
  const int savedErrno = errno;
  WriteAll(STDOUT_FILENO, g_reset, g_resetLength);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_shellMode);
  errno = savedErrno;
}

bool InstallSignalHandlers(std::string& error) {
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("Cannot create the screen's wake-up pipe: ") + std::strerror(errno);
    return false;
  }
  g_resized = 0;
  g_resumed = 0;
  g_interrupted = 0;
  g_endSignal = 0;
  g_savedCount = 0;
  // A stack of its own, so that even a stack overflow gives the terminal back.
  stack_t current;
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    static char altStack[64 * 1024];
    stack_t ours{};
    ours.ss_sp = altStack;
    ours.ss_size = sizeof altStack;
    sigaltstack(&ours, nullptr);
  }
  bool ok = true;
  for (int sig : kEndingSignals) ok = Take(sig, OnEnding, nullptr, true) && ok;
  for (int sig : kEndRequests) ok = Take(sig, OnEndRequest, nullptr, true) && ok;
  for (int sig : kCrashSignals) ok = Take(sig, nullptr, OnCrash, false) && ok;
  ok = Take(SIGTSTP, OnStop, nullptr, true) && ok;
  ok = Take(SIGCONT, OnContinue, nullptr, false) && ok;
  ok = Take(SIGWINCH, OnResize, nullptr, false) && ok;
  ok = Take(SIGINT, OnInterrupt, nullptr, true) && ok;
  if (!ok) {
    error = std::string("Cannot install the terminal's signal handlers: ") + std::strerror(errno);
    RemoveSignalHandlers();
    return false;
  }
  return true;
}

void RemoveSignalHandlers() {
  g_armed = 0;
  for (std::size_t i = g_savedCount; i-- > 0;)
    if (g_saved[i].taken) sigaction(g_saved[i].sig, &g_saved[i].action, nullptr);
  g_savedCount = 0;
  for (int& fd : g_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int WakeFd() { return g_pipe[0]; }

Wakeups TakeWakeups() {
  char buffer[64];
  while (g_pipe[0] >= 0 && ::read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
  Wakeups w;
  if (g_resized) {
    g_resized = 0;
    w.resized = true;
  }
  if (g_resumed) {
    g_resumed = 0;
    w.resumed = true;
  }
  if (g_interrupted) {
    g_interrupted = 0;
    w.interrupted = true;
  }
  w.endSignal = g_endSignal;  // stays set: a second request ends at once
  return w;
}

void EndBySignal(int sig) {
  RestoreTerminal();
  RemoveSignalHandlers();
  SetDefault(sig);
  raise(sig);
  _exit(128 + sig);  // the signal was ignored by whoever started us
}

void HangUp() {
  RestoreTerminal();
  RemoveSignalHandlers();
  SetDefault(SIGHUP);
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // SIGHUP was ignored by whoever started us
}

}  // namespace tk::terminal
