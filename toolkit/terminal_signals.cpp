#include "toolkit/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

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
volatile sig_atomic_t g_endSince = 0;  // monotonic seconds: when the ending began

// Asked to end from outside: the program keeps what it can first.
constexpr int kEndRequests[] = {SIGTERM,   SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGIO, SIGPWR,
#ifdef SIGSTKFLT
                                SIGSTKFLT,
#endif
                                SIGPIPE,   SIGXFSZ};
// Timers a profiler may own, and the real-time signals: taken only where
// nobody holds them.
constexpr int kEndRequestsIfFree[] = {SIGVTALRM, SIGPROF};
constexpr std::size_t kMostRealTime = 64;
// A fault of the program, unless another process sent it.
constexpr int kCrashOrRequest[] = {SIGSYS, SIGTRAP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGINT};

struct Saved {
  int sig;
  struct sigaction action;
  bool taken;
};
Saved g_saved[std::size(kEndRequests) + std::size(kEndRequestsIfFree) + kMostRealTime + std::size(kCrashOrRequest) +
              std::size(kCrashSignals) + std::size(kOtherSignals)];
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

// Seconds of a clock that never goes back; clock_gettime may be called in
// a handler.
sig_atomic_t NowSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<sig_atomic_t>(now.tv_sec);
}

// Sent by another process (kill, a session manager) or by the kernel for
// something outside the program (a hang-up, a CPU limit), rather than
// raised by the program's own doing (its own write, its own raise).
bool SentFromOutside(const siginfo_t* info) {
  if (info == nullptr) return true;
  if (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL)
    return info->si_pid != ::getpid();
  return true;
}

// Restore, then die of the same signal.
void OnEnding(int sig) {
  RestoreTerminal();
  SetDefault(sig);
  raise(sig);  // delivered with the default action as the handler returns
}

// The event loop keeps the user's unsaved input and ends the program then.
// A further request while it does so is passed over, so that a closed
// terminal (the kernel and the shell each send SIGHUP) or a shutdown
// (SIGTERM, then SIGHUP) cannot cut the save short; once the ending has
// taken longer than any save could, it is stuck, and a request ends it.
void EndRequested(int sig) {
  const int savedErrno = errno;
  if (g_endSignal == 0) {
    g_endSince = NowSeconds();
    g_endSignal = sig;
    Wake();
  } else if (NowSeconds() - g_endSince >= kEndGraceSeconds) {
    OnEnding(sig);
  }
  errno = savedErrno;
}

void OnEndRequest(int sig, siginfo_t* info, void*) {
  // A write to a pipe whose reader went away, or past the file size limit:
  // the write itself fails (EPIPE, EFBIG) and its caller says so.
  if ((sig == SIGPIPE || sig == SIGXFSZ) && !SentFromOutside(info)) return;
  EndRequested(sig);
}

// Ctrl+C: the user asks to leave. The program reads the key itself, but the
// terminal turns it into SIGINT while it has the shell's modes (a moment
// after a continue); that one is answered as the key is, in the program's
// own time, with its save prompt. Sent by another process (kill -INT), it
// finds nobody at the keyboard to answer the prompt, and asks to end as
// SIGTERM does.
void OnInterrupt(int sig, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code <= 0 && SentFromOutside(info)) {
    EndRequested(sig);
    return;
  }
  const int savedErrno = errno;
  g_interrupted = 1;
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

// SIGSYS and SIGTRAP: a fault of the program when the kernel raised it (a
// refused system call, a breakpoint), else a request to end.
void OnCrashOrRequest(int sig, siginfo_t* info, void* context) {
  if (info != nullptr && info->si_code <= 0 && SentFromOutside(info)) {
    EndRequested(sig);
    return;
  }
  OnCrash(sig, info, context);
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

void OnResize(int) {
  const int savedErrno = errno;
  g_resized = 1;
  Wake();
  errno = savedErrno;
}

void AtExit() {
  if (g_armed) RestoreTerminal();
}

// Every ending signal is held off while a handler for one runs, so that the
// first request is noted whole before another looks at it.
sigset_t EndingMask() {
  sigset_t mask;
  sigemptyset(&mask);
  for (int sig : kEndRequests) sigaddset(&mask, sig);
  for (int sig : kEndRequestsIfFree) sigaddset(&mask, sig);
  for (int sig : kCrashOrRequest) sigaddset(&mask, sig);
  sigaddset(&mask, SIGINT);
  return mask;
}

enum class Respect {
  Nothing,     // always taken
  Ignored,     // left ignored where the parent ignored it (nohup, a background job)
  AnyHandler,  // left to a profiler or a sanitizer that holds it
};

bool Take(int sig, void (*handler)(int), void (*infoHandler)(int, siginfo_t*, void*), Respect respect) {
  Saved& saved = g_saved[g_savedCount];
  saved.sig = sig;
  saved.taken = false;
  if (sigaction(sig, nullptr, &saved.action) != 0) return false;
  ++g_savedCount;
  const bool ignored = !(saved.action.sa_flags & SA_SIGINFO) && saved.action.sa_handler == SIG_IGN;
  const bool byDefault = !(saved.action.sa_flags & SA_SIGINFO) && saved.action.sa_handler == SIG_DFL;
  if (respect == Respect::Ignored && ignored) return true;
  if (respect == Respect::AnyHandler && !byDefault) return true;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  if (infoHandler == OnCrash) {
    sa.sa_sigaction = infoHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  } else if (infoHandler != nullptr) {
    sa.sa_sigaction = infoHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sa.sa_mask = EndingMask();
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

void GiveBackTerminal() {
  RestoreTerminal();
  g_armed = 0;
}

void NoteEnding(int sig) {
  g_endSince = NowSeconds();
  if (g_endSignal == 0) g_endSignal = sig;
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
  g_endSince = 0;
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
  for (int sig : kEndRequests) ok = Take(sig, nullptr, OnEndRequest, Respect::Ignored) && ok;
  for (int sig : kEndRequestsIfFree) ok = Take(sig, nullptr, OnEndRequest, Respect::AnyHandler) && ok;
  std::size_t realTime = 0;
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && realTime < kMostRealTime; ++sig, ++realTime)
    ok = Take(sig, nullptr, OnEndRequest, Respect::AnyHandler) && ok;
  for (int sig : kCrashOrRequest) ok = Take(sig, nullptr, OnCrashOrRequest, Respect::Nothing) && ok;
  for (int sig : kCrashSignals) ok = Take(sig, nullptr, OnCrash, Respect::Nothing) && ok;
  ok = Take(SIGTSTP, OnStop, nullptr, Respect::Ignored) && ok;
  ok = Take(SIGCONT, OnContinue, nullptr, Respect::Nothing) && ok;
  ok = Take(SIGWINCH, OnResize, nullptr, Respect::Nothing) && ok;
  ok = Take(SIGINT, nullptr, OnInterrupt, Respect::Ignored) && ok;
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
  w.endSignal = g_endSignal;  // stays set: the program is ending
  return w;
}

void EndBySignal(int sig) {
  GiveBackTerminal();
  RemoveSignalHandlers();
  SetDefault(sig);
  raise(sig);
  _exit(128 + sig);  // the signal was ignored by whoever started us
}

void HangUp() {
  GiveBackTerminal();
  RemoveSignalHandlers();
  SetDefault(SIGHUP);
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // SIGHUP was ignored by whoever started us
}

}  // namespace tk::terminal
