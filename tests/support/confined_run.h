// A piece of a test run in a child process that may write only beneath one
// folder the test made: it cannot make, write, truncate, rename or remove
// anything elsewhere, even as root (Landlock). Reading stays allowed, so the
// program finds its help text and the system its libraries. The child's
// findings come back to the test as text through a pipe.
//
// Use it for tests whose input is random (the monkey): a random Save As or
// print file may land anywhere the dialogs reach. Where the kernel cannot
// confine the child the test is to be skipped, never run unconfined.
#pragma once

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace confined {

// Rights newer kernels add; the system headers may predate them.
inline constexpr std::uint64_t kTruncate = 1ULL << 14;  // ABI 3

// The Landlock version the kernel offers, 0 when it offers none.
inline int LandlockAbi() {
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return abi < 0 ? 0 : static_cast<int>(abi);
}

// Every right that changes the file system, for the kernel's version:
// writing a file's bytes, making any kind of entry, removing one, moving
// or linking one across folders, and (from ABI 3) truncating.
inline std::uint64_t WriteRights(int abi) {
  std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                         LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                         LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                         LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
  if (abi >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
  if (abi >= 3) rights |= kTruncate;
  return rights;
}

// Why this kernel cannot confine a child's writes, or nothing when it can.
// Truncation must be among the rights: before ABI 3 a truncate(2) of any
// file stays allowed.
inline std::optional<std::string> WhyWritesCannotBeConfined() {
  const int abi = LandlockAbi();
  if (abi == 0) return std::string("the kernel offers no Landlock (") + std::strerror(errno) + ")";
  if (abi < 3) return "the kernel's Landlock (ABI " + std::to_string(abi) + ") cannot refuse truncation";
  return std::nullopt;
}

// Confines this process, for good, to writing beneath `dir`; the reason on
// failure. Takes effect for every thread made afterwards and every program
// it starts.
inline std::optional<std::string> ConfineWritesBeneath(const std::filesystem::path& dir) {
  const int abi = LandlockAbi();
  if (auto why = WhyWritesCannotBeConfined()) return why;
  const std::uint64_t rights = WriteRights(abi);
  landlock_ruleset_attr ruleset{};
  ruleset.handled_access_fs = rights;
  const int rulesFd = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
  if (rulesFd < 0) return std::string("landlock_create_ruleset: ") + std::strerror(errno);
  const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    ::close(rulesFd);
    return dir.string() + ": " + std::strerror(errno);
  }
  landlock_path_beneath_attr beneath{};
  beneath.allowed_access = rights;
  beneath.parent_fd = dirFd;
  std::optional<std::string> why;
  if (::syscall(SYS_landlock_add_rule, rulesFd, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) != 0)
    why = std::string("landlock_add_rule: ") + std::strerror(errno);
  else if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    why = std::string("no_new_privs: ") + std::strerror(errno);
  else if (::syscall(SYS_landlock_restrict_self, rulesFd, 0) != 0)
    why = std::string("landlock_restrict_self: ") + std::strerror(errno);
  ::close(dirFd);
  ::close(rulesFd);
  return why;
}

struct Outcome {
  enum class Ended { Ran, NotConfined, Died } ended = Ended::Died;
  std::string report;  // what the work returned; why not, or how it died
};

// Runs `work` in a child confined to writing beneath `dir`, with the places
// a program writes to unasked (HOME, the XDG folders, TMPDIR) pointed
// inside `dir` as well. The child never runs `work` unconfined.
inline Outcome RunConfinedBeneath(const std::filesystem::path& dir, const std::function<std::string()>& work) {
  Outcome outcome;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    outcome.report = std::string("pipe: ") + std::strerror(errno);
    return outcome;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    outcome.report = std::string("fork: ") + std::strerror(errno);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return outcome;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    auto tell = [&](const std::string& text) {
      for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(pipeFds[1], text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
    };
    static const char* const kPlaces[][2] = {
        {"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"},
        {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},   {"TMPDIR", "tmp"}};
    for (const auto& place : kPlaces) ::setenv(place[0], (dir / place[1]).c_str(), 1);
    ::mkdir((dir / "tmp").c_str(), 0700);
    if (auto why = ConfineWritesBeneath(dir)) {
      tell(*why);
      ::_exit(3);
    }
    std::string report;
    try {
      report = work();
    } catch (...) {
      report = "the confined run ended with an exception";
    }
#if defined(__SANITIZE_ADDRESS__)
    // The child ends with _exit, past the leak check a process gets at its end.
    if (__lsan_do_recoverable_leak_check() != 0)
      report += "\nthe confined run leaked (the sanitizer's report is above)";
#endif
    tell(report);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.ended = Outcome::Ended::Ran;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    outcome.ended = Outcome::Ended::NotConfined;
  } else {
    outcome.report += WIFSIGNALED(status)
                          ? "\nthe confined run died of signal " + std::to_string(WTERMSIG(status))
                          : "\nthe confined run ended with status " + std::to_string(WEXITSTATUS(status));
  }
  return outcome;
}

}  // namespace confined
