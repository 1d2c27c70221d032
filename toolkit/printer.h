// Printed output: the program-wide printer destination ("LPT1", "LPT2",
// "LPT3" or a file name) and a job written to it as a stream of bytes, with
// lines, page ejects and an end of document.
//
// The parallel ports print to /dev/lp0, /dev/lp1 and /dev/lp2 unless the
// program points one elsewhere (SetPortTarget): a device or file path
// (written as a device: replaced, not appended to), or "|command" to pipe
// the job to a command such as "|lp" for the system's spooler.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/runtime_error.h"

namespace tk {

// The port number 1..3 of a destination naming a port ("LPT1" or "LPT1:").
std::optional<int> PortOf(const std::string& destination);
// Where port 1..3 prints; an empty target gives the port its device back.
void SetPortTarget(int port, const std::string& target);
std::string PortTarget(int port);

class PrintJob {
 public:
  explicit PrintJob(std::string destination);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Each returns nothing on success or the run-time error to report; a port
  // that cannot be opened counts as not ready (Device unavailable).
  std::optional<RuntimeError> open();
  std::optional<RuntimeError> write(std::string_view bytes);
  std::optional<RuntimeError> line(std::string_view text) { return write(std::string(text) + "\r\n"); }
  std::optional<RuntimeError> newPage() { return write("\f\r\n"); }
  std::optional<RuntimeError> endDoc();
  bool isOpen() const { return fd_ >= 0 || pipe_ != nullptr; }

 private:
  std::string destination_;
  int fd_ = -1;
  std::FILE* pipe_ = nullptr;
  bool isPort_ = false;
};

}  // namespace tk
