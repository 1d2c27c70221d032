#include "toolkit/printer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "charset/cp437.h"
#include "toolkit/print_command.h"
#include "toolkit/spooler_text.h"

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
std::string g_fileToReplace;

constexpr std::string_view kSpoolerPrefix = "lp:";

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Operating system text (UTF-8) as the program's messages hold it.
std::string Said(const std::string& osText) { return cp437::FromUtf8(osText); }

}  // namespace

void SetPortTarget(int port, const std::string& target) {
  if (port >= 1 && port <= 3) g_portTargets[port - 1] = target;
}

std::string PortTarget(int port) {
  if (port >= 1 && port <= 3 && !g_portTargets[port - 1].empty()) return g_portTargets[port - 1];
  const std::string device = "/dev/lp" + std::to_string(port - 1);
  return ::access(device.c_str(), F_OK) == 0 ? device : std::string(kSpoolerPrefix);
}

PortRoute RouteOf(const std::string& portTarget) {
  if (!portTarget.empty() && portTarget[0] == '|') return {PortRoute::Command, portTarget.substr(1)};
  if (portTarget.rfind(kSpoolerPrefix, 0) == 0)
    return {PortRoute::Spooler, Trimmed(std::string_view(portTarget).substr(kSpoolerPrefix.size()))};
  return {PortRoute::Path, portTarget};
}

std::vector<std::string> SpoolerCommand(const std::string& queue) {
  std::vector<std::string> argv{"lp", "-o", "document-format=text/plain", "-o", "cpi=12"};
  if (!queue.empty()) argv.insert(argv.end(), {"-d", queue});
  return argv;
}

void SetFileToReplace(const std::string& fileDestination) { g_fileToReplace = fileDestination; }
const std::string& FileToReplace() { return g_fileToReplace; }

PrintJob::PrintJob(std::string destination) : destination_(std::move(destination)) {}

PrintJob::~PrintJob() { abandon(); }

std::optional<RuntimeError> PrintJob::open() {
  if (isOpen()) return std::nullopt;
  complaint_.clear();
  const auto port = PortOf(destination_);
  isPort_ = port.has_value();
  // A file destination is named in the PC character set; a port's target
  // comes from the environment as it stands.
  if (!isPort_) return openPath(cp437::OsName(destination_));
  const PortRoute route = RouteOf(PortTarget(*port));
  switch (route.kind) {
    case PortRoute::Path:
      return openPath(route.where);
    case PortRoute::Command:
      command_ = {"/bin/sh", "-c", route.where};
      forSpooler_ = false;
      break;
    case PortRoute::Spooler:
      command_ = SpoolerCommand(route.where);
      forSpooler_ = true;
      // Said at once rather than after the whole job.
      if (FindOnPath(command_[0]).empty()) {
        complaint_ = "lp: command not found (no print spooler is installed)";
        return RuntimeError::DeviceUnavailable;
      }
      break;
  }
  collecting_ = true;
  job_.clear();
  return std::nullopt;
}

std::optional<RuntimeError> PrintJob::openPath(const std::string& path) {
  // A port is written from the start like a device; a file destination
  // keeps what it holds and takes the job at its end. Nothing waits here:
  // opening a pipe that no program reads, or a device that does not
  // answer, would wait for good (and the program with it).
  path_ = path;
  int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_CREAT | (isPort_ ? O_TRUNC : O_APPEND);
  if (isPort_ && path.rfind("/dev/", 0) == 0) flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK;
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) {
    const int osError = errno;
    RuntimeError e = ErrorFromErrno(osError);
    // A file in a directory that is not there: the path is what is wrong.
    if (osError == ENOENT && path.find('/') != std::string::npos) {
      std::string dir = path.substr(0, std::max<std::size_t>(1, path.rfind('/')));
      if (::access(dir.c_str(), F_OK) != 0) e = RuntimeError::PathNotFound;
    }
    if (isPort_ && !IsDeviceNotReady(e)) e = RuntimeError::DeviceUnavailable;
    struct stat info {};
    if (osError == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
      complaint_ = Said(path) + ": no program reads from this pipe";
    else if (isPort_ || IsDeviceNotReady(e))
      complaint_ = Said(path + ": " + std::strerror(osError));
    return e;
  }
  // The job itself is written as to any device: each write waits for room.
  const int status = ::fcntl(fd_, F_GETFL);
  if (status >= 0) (void)::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK);
  return std::nullopt;
}

std::optional<RuntimeError> PrintJob::write(std::string_view bytes) {
  if (auto e = open()) return e;
  if (collecting_) {
    job_.append(bytes);
    return std::nullopt;
  }
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int osError = errno;
      RuntimeError e = ErrorFromErrno(osError);
      // A port's failure is "not ready" whatever the system said: its words
      // are the reason the user reads below.
      if (isPort_ || IsDeviceNotReady(e)) complaint_ = Said(path_ + ": " + std::strerror(osError));
      return isPort_ && !IsDeviceNotReady(e) ? RuntimeError::DeviceFault : e;
    }
    if (n == 0) {
      if (isPort_) complaint_ = Said(path_ + ": the device takes nothing");
      return isPort_ ? RuntimeError::DeviceFault : RuntimeError::DiskFull;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

std::optional<RuntimeError> PrintJob::endDoc() {
  std::optional<RuntimeError> result;
  if (collecting_) {
    complaint_.clear();
    const CommandRun run = RunWithInput(command_, forSpooler_ ? SpoolerText(job_) : job_);
    const std::string& name = forSpooler_ ? command_[0] : command_[2];
    if (run.startError != 0) {
      complaint_ = Said(name + " cannot be started: " + std::strerror(run.startError));
      return RuntimeError::DeviceUnavailable;
    }
    if (!run.succeeded) {
      complaint_ = Said(run.complaint.empty() ? name + ": " + run.ending : run.complaint);
      return RuntimeError::DeviceFault;
    }
    collecting_ = false;
    job_.clear();
  }
  if (fd_ >= 0) {
    if (::close(fd_) != 0) result = ErrorFromErrno(errno);
    fd_ = -1;
  }
  return result;
}

void PrintJob::abandon() {
  collecting_ = false;
  job_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tk
