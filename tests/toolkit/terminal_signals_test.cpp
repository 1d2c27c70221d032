// The signals around the terminal, in a child process of their own (the
// handlers are the whole process's): what asks the program to end, what
// waits for the save, and what is only the failing write's error.
#include "toolkit/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace terminal = tk::terminal;

// What the child reports through its exit status.
enum Report : int {
  kNothingYet = 10,
  kEndRequested = 20,  // + 1 when the request was SIGTERM, + 2 SIGHUP, + 3 SIGINT ...
  kInterrupted = 40,
  kWriteFailedWithEpipe = 50,
};

// Runs `child` in a forked process with the handlers installed; `parent`
// acts on it from outside. Returns the child's wait status.
template <typename Child, typename Parent>
int InChild(Child child, Parent parent) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::string error;
    if (!terminal::InstallSignalHandlers(error)) ::_exit(1);
    const char b = 1;
    (void)!::write(ready[1], &b, 1);
    ::_exit(child());
  }
  char b;
  (void)!::read(ready[0], &b, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  parent(pid);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// Waits (a while at most) for a request to end and says which it was.
int AwaitEnd() {
  for (int i = 0; i < 400; ++i) {
    const terminal::Wakeups w = terminal::TakeWakeups();
    if (w.interrupted) return kInterrupted;
    if (w.endSignal == SIGTERM) return kEndRequested + 1;
    if (w.endSignal == SIGHUP) return kEndRequested + 2;
    if (w.endSignal == SIGINT) return kEndRequested + 3;
    if (w.endSignal == SIGPIPE) return kEndRequested + 4;
    if (w.endSignal == SIGUSR1) return kEndRequested + 5;
    if (w.endSignal != 0) return kEndRequested;
    std::this_thread::sleep_for(5ms);
  }
  return kNothingYet;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(TerminalSignals, EndingSignalsFromOutsideAskTheProgramToEnd) {
  struct Case {
    int sig;
    int report;
  } cases[] = {
      {SIGTERM, kEndRequested + 1}, {SIGHUP, kEndRequested + 2},
      {SIGUSR1, kEndRequested + 5}, {SIGPIPE, kEndRequested + 4},  // sent by another process, not raised by a write
      {SIGINT, kEndRequested + 3},  // kill -INT: nobody at the keyboard to answer the prompt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    const int status = InChild([] { return AwaitEnd(); }, [&](pid_t pid) { ::kill(pid, c.sig); });
    EXPECT_EQ(ExitCode(status), c.report);
  }
}

// A second request while the first is handled (a closed terminal, a
// shutdown) waits for the program; once the ending has taken longer than
// kEndGraceSeconds, the program is stuck and a request ends it at once.
TEST(TerminalSignals, ASecondRequestWaitsForTheSaveThenCutsOnlyAStuckOne) {
  const int status = InChild(
      [] {
        const int first = AwaitEnd();
        terminal::NoteEnding(SIGTERM);  // the program takes it up: the save starts
        std::this_thread::sleep_for(std::chrono::seconds(terminal::kEndGraceSeconds + 10));
        return first;  // not reached when the late request ends it
      },
      [](pid_t pid) {
        ::kill(pid, SIGTERM);
        ::kill(pid, SIGHUP);  // at once, as a session manager sends them
        std::this_thread::sleep_for(1s);
        ::kill(pid, SIGHUP);  // still within the grace: passed over
        std::this_thread::sleep_for(500ms);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "a request within the grace ended the program";
        std::this_thread::sleep_for(std::chrono::seconds(terminal::kEndGraceSeconds));
        ::kill(pid, SIGUSR2);  // the save is stuck: this one ends it
      });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGUSR2);
}

// The program's own write into a pipe whose reader went away: no signal
// ends it, the write fails with EPIPE, and no ending is asked for.
TEST(TerminalSignals, APipeWithoutReaderIsTheWritesError) {
  const int status = InChild(
      [] {
        int p[2];
        if (::pipe(p) != 0) return 1;
        ::close(p[0]);
        const ssize_t n = ::write(p[1], "x", 1);
        if (n >= 0 || errno != EPIPE) return 2;
        return terminal::TakeWakeups().endSignal == 0 ? int{kWriteFailedWithEpipe} : 3;
      },
      [](pid_t) {});
  EXPECT_EQ(ExitCode(status), kWriteFailedWithEpipe);
}

}  // namespace
