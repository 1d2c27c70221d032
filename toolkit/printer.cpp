#include "toolkit/printer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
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

constexpr const char* kNoSpooler = "lp: command not found (no print spooler is installed)";

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Operating system text (UTF-8) as the program's messages hold it.
std::string Said(const std::string& osText) { return cp437::FromUtf8(osText); }

// A whole job handed to a command (`name` in its words) at once, waiting
// for it: nothing when it took it, else the error and what it said (UTF-8).
std::optional<RuntimeError> HandOver(const std::vector<std::string>& argv, const std::string& name,
                                     std::string_view input, std::string& said) {
  const CommandRun run = RunWithInput(argv, input);
  if (run.startError != 0) {
    said = name + " cannot be started: " + std::strerror(run.startError);
    return RuntimeError::DeviceUnavailable;
  }
  if (!run.succeeded) {
    said = run.complaint.empty() ? name + ": " + run.ending : run.complaint;
    return RuntimeError::DeviceFault;
  }
  return std::nullopt;
}

// 31,874: a count of bytes as a message gives it.
std::string Grouped(std::size_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The jobs not yet ended, for AbandonPrintJobs: the program's one thread
// makes and ends them.
std::vector<PrintJob*> g_jobs;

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

std::string JobTitle(std::string_view pcName) {
  const std::string name = Trimmed(pcName);
  return name.empty() ? "quarlo" : "quarlo: " + name;
}

std::vector<std::string> SpoolerCommand(const std::string& queue, const std::string& pcTitle) {
  std::vector<std::string> argv{"lp", "-o", "document-format=text/plain", "-o", "cpi=12"};
  if (!queue.empty()) argv.insert(argv.end(), {"-d", queue});
  if (!pcTitle.empty()) {
    std::string title;
    for (char c : pcTitle)
      if (static_cast<unsigned char>(c) >= 0x20) title.push_back(c);
    argv.insert(argv.end(), {"-t", cp437::ToUtf8(title)});
  }
  return argv;
}

std::optional<RuntimeError> SpoolJob(const std::string& queue, const std::string& pcTitle, std::string_view pcJob,
                                     std::string& said) {
  said.clear();
  const std::vector<std::string> argv = SpoolerCommand(queue, pcTitle);
  if (FindOnPath(argv[0]).empty()) {
    said = kNoSpooler;
    return RuntimeError::DeviceUnavailable;
  }
  return HandOver(argv, argv[0], SpoolerText(pcJob), said);
}

void SetFileToReplace(const std::string& fileDestination) { g_fileToReplace = fileDestination; }
const std::string& FileToReplace() { return g_fileToReplace; }

PrintJob::PrintJob(std::string destination, std::string title)
    : destination_(std::move(destination)), title_(std::move(title)) {
  g_jobs.push_back(this);
}

PrintJob::~PrintJob() {
  abandon();
  g_jobs.erase(std::remove(g_jobs.begin(), g_jobs.end(), this), g_jobs.end());
}

void AbandonPrintJobs() {
  for (PrintJob* job : g_jobs) job->abandon();
}

std::optional<RuntimeError> PrintJob::open() {
  if (isOpen()) return std::nullopt;
  complaint_.clear();
  kept_.clear();
  keptAt_ = sent_ = offered_ = 0;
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
      command_ = SpoolerCommand(route.where, title_);
      forSpooler_ = true;
      // Said at once rather than after the whole job.
      if (FindOnPath(command_[0]).empty()) {
        complaint_ = kNoSpooler;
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
  // keeps what it holds and takes the job at its end. Nothing waits here,
  // nor later: opening a pipe that no program reads, or a device that does
  // not answer, or writing to one that takes nothing more, would wait for
  // good (and the program with it).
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
  return std::nullopt;
}

RuntimeError PrintJob::pathError(int osError) {
  const RuntimeError e = ErrorFromErrno(osError);
  // A port's failure is "not ready" whatever the system said: its words
  // are the reason the user reads below.
  if (isPort_ || IsDeviceNotReady(e)) complaint_ = Said(path_ + ": " + std::strerror(osError));
  return isPort_ && !IsDeviceNotReady(e) ? RuntimeError::DeviceFault : e;
}

std::optional<RuntimeError> PrintJob::sendKept() {
  while (keptAt_ < kept_.size()) {
    const ssize_t n = ::write(fd_, kept_.data() + keptAt_, kept_.size() - keptAt_);
    if (n > 0) {
      keptAt_ += static_cast<std::size_t>(n);
      sent_ += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // kept for later
    if (n < 0) return pathError(errno);
    if (isPort_) complaint_ = Said(path_ + ": the device takes nothing");
    return isPort_ ? RuntimeError::DeviceFault : RuntimeError::DiskFull;
  }
  if (keptAt_ == kept_.size()) {
    kept_.clear();
    keptAt_ = 0;
  }
  return std::nullopt;
}

std::optional<RuntimeError> PrintJob::write(std::string_view bytes) {
  if (auto e = open()) return e;
  if (collecting_) {
    job_.append(bytes);
    offered_ += bytes.size();
    return std::nullopt;
  }
  // Behind what is kept already, in order; tried first, so that a device
  // that takes the job as it comes is given it as it comes.
  if (auto e = sendKept()) return e;
  if (kept_.empty()) {
    kept_.assign(bytes);
    keptAt_ = 0;
    if (auto e = sendKept()) {
      // Not kept: offered again, it is sent again from its start.
      sent_ -= keptAt_;
      kept_.clear();
      keptAt_ = 0;
      return e;
    }
  } else {
    kept_.append(bytes);
  }
  offered_ += bytes.size();
  return std::nullopt;
}

std::size_t PrintJob::taken() const { return collecting_ ? handover_.Taken() : sent_; }
std::size_t PrintJob::total() const { return collecting_ ? handover_.Total() : offered_; }

std::string PrintJob::commandName() const {
  return command_.empty() ? std::string() : forSpooler_ ? command_[0] : command_[2];
}

PrintJob::Step PrintJob::handOver() {
  if (collecting_) return handOverToCommand();
  if (fd_ >= 0) {
    if (auto e = sendKept()) return {Step::Failed, e};
    if (!kept_.empty()) return {Step::Waiting, std::nullopt, fd_, POLLOUT};
    const int closed = ::close(fd_);
    const int osError = errno;
    fd_ = -1;
    if (closed != 0) return {Step::Failed, ErrorFromErrno(osError)};
  }
  return {};
}

PrintJob::Step PrintJob::handOverToCommand() {
  if (!handover_.Running()) {
    complaint_.clear();
    if (const int error = handover_.Start(command_, forSpooler_ ? SpoolerText(job_) : job_)) {
      complaint_ = Said(commandName() + " cannot be started: " + std::strerror(error));
      return {Step::Failed, RuntimeError::DeviceUnavailable};
    }
  }
  const CommandHandover::Step step = handover_.Advance();
  if (!step.ended) return {Step::Waiting, std::nullopt, step.fd, step.events};
  const CommandRun& run = handover_.Result();
  if (!run.succeeded) {
    // Kept: the next hand-over gives the whole job again.
    complaint_ = Said(run.complaint.empty() ? commandName() + ": " + run.ending : run.complaint);
    return {Step::Failed, RuntimeError::DeviceFault};
  }
  collecting_ = false;
  job_.clear();
  return {};
}

std::optional<RuntimeError> PrintJob::endDoc() {
  for (;;) {
    const Step step = handOver();
    if (step.state == Step::Done) return std::nullopt;
    if (step.state == Step::Failed) return step.error;
    pollfd wanted{step.fd, step.events, 0};
    (void)::poll(&wanted, step.fd >= 0 ? 1 : 0, step.fd >= 0 ? -1 : CommandHandover::kEndTickMs);
  }
}

void PrintJob::noteStalled(double seconds) {
  // Two lines: a message box is no wider than 74 characters.
  const long tenths = std::lround(seconds * 10);
  const std::string idle = std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") +
                           (tenths == 10 ? " second" : " seconds");
  const std::string took =
      "took " + Grouped(taken()) + " of " + Grouped(total()) + " bytes,\r\nthen nothing for " + idle;
  if (!collecting_) {
    complaint_ = Said(path_) + ": " + took;
  } else if (taken() < total()) {
    complaint_ = Said(commandName() + ": " + took);
  } else {
    // What it said so far may tell why (a server it cannot reach).
    const std::string said = handover_.ComplaintSoFar();
    complaint_ =
        Said(commandName() + ": took the whole job but has not ended in " + idle + (said.empty() ? "" : "\r\n" + said));
  }
}

void PrintJob::cancel() {
  if (!collecting_)
    complaint_ = Said(path_) + ": took " + Grouped(taken()) + " of " + Grouped(total()) + " bytes";
  else if (handover_.Running())
    complaint_ = Said(commandName()) + (taken() < total() ? " was stopped after taking " + Grouped(taken()) + " of " +
                                                                Grouped(total()) + " bytes"
                                                          : " was stopped before it ended");
  else
    complaint_ = Said(commandName()) + " was not given the job";
  abandon();
}

void PrintJob::abandon() {
  collecting_ = false;
  job_.clear();
  handover_.Stop();
  kept_.clear();
  keptAt_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tk
