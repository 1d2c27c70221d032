#include "scratch_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace fuzz {
namespace {

constexpr std::string_view kPrefix = "quarlo-fuzz-";

// A run that crashed left its directory behind (named for its process);
// the next run takes it away once that process is gone.
void SweepDirectoriesOfEndedRuns(const std::string& base) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

std::string MakeDirectory() {
  std::error_code error;
  std::string base = "/dev/shm";
  if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
    base = std::filesystem::temp_directory_path(error).string();
    if (base.empty()) base = "/tmp";
  }
  SweepDirectoriesOfEndedRuns(base);
  std::string pattern = base + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror(("fuzz: cannot make a directory in " + base).c_str());
    std::abort();
  }
  return pattern;
}

struct Directory {
  std::string path = MakeDirectory();
  // A normal end of the run (libFuzzer's exit) takes the files away; a
  // crash leaves them, for a look at what was read, until the next run.
  ~Directory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& DirectoryPath() {
  static const Directory directory;
  return directory.path;
}

}  // namespace

std::string ScratchPath(const std::string& name) { return DirectoryPath() + "/" + name; }

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchPath(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  for (std::size_t done = 0; written && done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    std::perror(("fuzz: cannot write " + path).c_str());
    std::abort();
  }
  return path;
}

}  // namespace fuzz
