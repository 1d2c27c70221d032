#include "toolkit/print_command.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tk {
namespace {

// A command's complaint: its first line that is not blank, without the line
// end. The first few kilobytes are plenty for one line. Read without moving
// the file's offset, which the command shares while it runs.
std::string FirstLine(int fd) {
  if (fd < 0) return {};
  std::string said(4096, '\0');
  ssize_t n;
  do {
    n = ::pread(fd, said.data(), said.size(), 0);
  } while (n < 0 && errno == EINTR);
  said.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::size_t start = 0;
  while (start < said.size()) {
    std::size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    std::string line = said.substr(start, end - start);
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (last != std::string::npos) {
      line.erase(last + 1);
      return line.substr(line.find_first_not_of(" \t"));
    }
    start = end + 1;
  }
  return {};
}

std::string Ending(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "ended abnormally";
}

// Waits a while at most for the command to end; true once it has.
bool Reaped(pid_t pid, std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

int CommandHandover::Start(const std::vector<std::string>& argv, std::string input) {
  Stop();
  result_ = {};
  input_ = std::move(input);
  sent_ = 0;
  if (argv.empty()) return ENOENT;
  // A command that ends before it has read the whole job must not end the
  // program with SIGPIPE. Where the program already handles the signal
  // (the terminal's handlers turn its own writes' SIGPIPE into EPIPE and
  // keep the input for one sent from outside) that handling stays.
  struct sigaction current {};
  if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL && !(current.sa_flags & SA_SIGINFO))
    std::signal(SIGPIPE, SIG_IGN);
  int toCommand[2];
  if (::pipe2(toCommand, O_CLOEXEC) != 0) return errno;
  // Standard error goes to a file in memory, never to the terminal; a pipe
  // would need reading while the job is written.
  complaints_ = ::memfd_create("quarlo-print-errors", MFD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toCommand[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (complaints_ >= 0)
    posix_spawn_file_actions_adddup2(&actions, complaints_, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The program ignores some signals and blocks none; the command starts
  // as from a shell, with every signal at its default and none blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ, SIGCHLD, SIGWINCH,
                  SIGALRM, SIGUSR1, SIGUSR2})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(toCommand[0]);
  toCommand_ = toCommand[1];
  if (spawned != 0) {
    CloseAll();
    return spawned;
  }
  pid_ = pid;
  // The job is handed over as the command takes it, never waiting for it.
  const int status = ::fcntl(toCommand_, F_GETFL);
  if (status >= 0) (void)::fcntl(toCommand_, F_SETFL, status | O_NONBLOCK);
  return 0;
}

CommandHandover::Step CommandHandover::Advance() {
  if (pid_ <= 0) return {true};
  while (toCommand_ >= 0 && sent_ < input_.size()) {
    const ssize_t n = ::write(toCommand_, input_.data() + sent_, input_.size() - sent_);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {false, toCommand_, POLLOUT};
    break;  // the command stopped reading (EPIPE): its status tells
  }
  if (toCommand_ >= 0) {
    ::close(toCommand_);
    toCommand_ = -1;
  }
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0 || (done < 0 && errno == EINTR)) return {false, -1, 0};
  pid_ = -1;
  const bool lost = done < 0;
  result_.succeeded = !lost && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!result_.succeeded) {
    result_.complaint = FirstLine(complaints_);
    result_.ending = lost ? "lost" : Ending(status);
  }
  CloseAll();
  return {true};
}

std::string CommandHandover::ComplaintSoFar() const { return FirstLine(complaints_); }

void CommandHandover::Stop() {
  if (pid_ > 0) {
    // Ended before its input is closed, so that it never takes half a job
    // for a whole one.
    ::kill(-pid_, SIGTERM);
    if (!Reaped(pid_, std::chrono::milliseconds(500))) {
      ::kill(-pid_, SIGKILL);
      (void)Reaped(pid_, std::chrono::milliseconds(500));
    }
    pid_ = -1;
  }
  CloseAll();
}

void CommandHandover::CloseAll() {
  if (toCommand_ >= 0) ::close(toCommand_);
  if (complaints_ >= 0) ::close(complaints_);
  toCommand_ = complaints_ = -1;
}

CommandRun RunWithInput(const std::vector<std::string>& argv, std::string_view input) {
  CommandHandover handover;
  CommandRun run;
  if (const int error = handover.Start(argv, std::string(input))) {
    run.startError = error;
    return run;
  }
  for (;;) {
    const CommandHandover::Step step = handover.Advance();
    if (step.ended) return handover.Result();
    pollfd wanted{step.fd, step.events, 0};
    (void)::poll(&wanted, step.fd >= 0 ? 1 : 0, step.fd >= 0 ? -1 : CommandHandover::kEndTickMs);
  }
}

}  // namespace tk
