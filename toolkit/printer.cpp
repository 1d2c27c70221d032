#include "toolkit/printer.h"

#include "charset/cp437.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tk {

std::optional<int> PortOf(const std::string& destination) {
  std::string d;
  for (char c : destination)
    if (c != ' ') d.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (!d.empty() && d.back() == ':') d.pop_back();
  if (d.size() == 4 && d.rfind("LPT", 0) == 0 && d[3] >= '1' && d[3] <= '3') return d[3] - '0';
  return std::nullopt;
}

namespace {
std::string g_portTargets[3];
}

void SetPortTarget(int port, const std::string& target) {
  if (port >= 1 && port <= 3) g_portTargets[port - 1] = target;
}

std::string PortTarget(int port) {
  if (port >= 1 && port <= 3 && !g_portTargets[port - 1].empty()) return g_portTargets[port - 1];
  return "/dev/lp" + std::to_string(port - 1);
}

PrintJob::PrintJob(std::string destination) : destination_(std::move(destination)) {}

PrintJob::~PrintJob() { (void)endDoc(); }

std::optional<RuntimeError> PrintJob::open() {
  if (isOpen()) return std::nullopt;
  auto port = PortOf(destination_);
  isPort_ = port.has_value();
  // A file destination is named in the PC character set; a port's target
  // comes from the environment as it stands.
  std::string target = isPort_ ? PortTarget(*port) : cp437::OsName(destination_);
  if (isPort_ && !target.empty() && target[0] == '|') {
    // A closed spooler must not kill the program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    pipe_ = ::popen(target.c_str() + 1, "w");
    if (!pipe_) return RuntimeError::DeviceUnavailable;
    return std::nullopt;
  }
  // A port is written from the start like a device; a file destination
  // keeps what it holds and takes the job at its end.
  // Opened without waiting: a pipe (FIFO) that nobody reads would hold the
  // open, and the program, for ever; with no reader it is a printer that is
  // not ready. The port's own device is opened as it always was.
  int flags = O_WRONLY | O_CLOEXEC | O_CREAT | O_NONBLOCK | (isPort_ ? O_TRUNC : O_APPEND);
  if (isPort_ && target.rfind("/dev/", 0) == 0) flags = O_WRONLY | O_CLOEXEC;
  fd_ = ::open(target.c_str(), flags, 0666);
  if (fd_ >= 0 && (flags & O_NONBLOCK)) (void)::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  if (fd_ < 0) {
    RuntimeError e = ErrorFromErrno(errno);
    // A file in a directory that is not there: the path is what is wrong.
    if (errno == ENOENT && target.find('/') != std::string::npos) {
      std::string dir = target.substr(0, std::max<std::size_t>(1, target.rfind('/')));
      if (::access(dir.c_str(), F_OK) != 0) e = RuntimeError::PathNotFound;
    }
    if (isPort_ && !IsDeviceNotReady(e)) e = RuntimeError::DeviceUnavailable;
    return e;
  }
  return std::nullopt;
}

std::optional<RuntimeError> PrintJob::write(std::string_view bytes) {
  if (auto e = open()) return e;
  if (pipe_) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), pipe_) != bytes.size() || std::fflush(pipe_) != 0)
      return RuntimeError::DeviceIOError;
    return std::nullopt;
  }
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      RuntimeError e = ErrorFromErrno(errno);
      return isPort_ && !IsDeviceNotReady(e) ? RuntimeError::DeviceFault : e;
    }
    if (n == 0) return isPort_ ? RuntimeError::DeviceFault : RuntimeError::DiskFull;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

std::optional<RuntimeError> PrintJob::endDoc() {
  std::optional<RuntimeError> result;
  if (pipe_) {
    int status = ::pclose(pipe_);
    pipe_ = nullptr;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) result = RuntimeError::DeviceFault;
  }
  if (fd_ >= 0) {
    if (::close(fd_) != 0) result = ErrorFromErrno(errno);
    fd_ = -1;
  }
  return result;
}

}  // namespace tk
