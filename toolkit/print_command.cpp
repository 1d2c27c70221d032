#include "toolkit/print_command.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tk {
namespace {

// A command's complaint: its first line that is not blank, without the line
// end. The first few kilobytes are plenty for one line.
std::string FirstLine(int fd) {
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return {};
  std::string said(4096, '\0');
  ssize_t n;
  do {
    n = ::read(fd, said.data(), said.size());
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

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the command stopped reading (EPIPE): its status tells
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string Ending(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "ended abnormally";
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

CommandRun RunWithInput(const std::vector<std::string>& argv, std::string_view input) {
  CommandRun run;
  if (argv.empty()) {
    run.startError = ENOENT;
    return run;
  }
  // A command that ends before it has read the whole job must not end the
  // program with SIGPIPE. Where the program already handles the signal
  // (the terminal's handlers turn its own writes' SIGPIPE into EPIPE and
  // keep the input for one sent from outside) that handling stays.
  struct sigaction current {};
  if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL && !(current.sa_flags & SA_SIGINFO))
    std::signal(SIGPIPE, SIG_IGN);
  int toCommand[2];
  if (::pipe2(toCommand, O_CLOEXEC) != 0) {
    run.startError = errno;
    return run;
  }
  // Standard error goes to a file in memory, never to the terminal; a pipe
  // would need reading while the job is written.
  const int complaints = ::memfd_create("quarlo-print-errors", MFD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toCommand[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (complaints >= 0)
    posix_spawn_file_actions_adddup2(&actions, complaints, STDERR_FILENO);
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
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(toCommand[0]);
  if (spawned != 0) {
    ::close(toCommand[1]);
    if (complaints >= 0) ::close(complaints);
    run.startError = spawned;
    return run;
  }

  WriteAll(toCommand[1], input);
  ::close(toCommand[1]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      status = -1;
      break;
    }
  }
  run.succeeded = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.succeeded) {
    run.complaint = FirstLine(complaints);
    run.ending = status == -1 ? "lost" : Ending(status);
  }
  if (complaints >= 0) ::close(complaints);
  return run;
}

}  // namespace tk
