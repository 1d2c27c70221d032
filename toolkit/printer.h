// Printed output: the program-wide printer destination ("LPT1", "LPT2",
// "LPT3" or a file name) and a job written to it as a stream of bytes in the
// PC character set, with CR LF lines, page ejects and an end of document.
//
// Where a parallel port prints (PortTarget) is its setting (SetPortTarget,
// from QUARLO_LPT1 ... QUARLO_LPT3):
// - "lp:QUEUE", or "lp:" for the default queue: the system's print spooler,
//   which is given the job as UTF-8 text (SpoolerText) when it ends;
// - "|command": the command, run by /bin/sh, which is given the job's bytes
//   on its standard input when it ends;
// - anything else: a device or file path, written from its start as a
//   device is, with the job's bytes as they are.
// A port without a setting prints to its device (/dev/lp0, /dev/lp1,
// /dev/lp2) where the machine has one, else through the spooler to its
// default queue, which is where a desktop of today prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/runtime_error.h"

namespace tk {

// The port number 1..3 of a destination naming a port ("LPT1" or "LPT1:").
std::optional<int> PortOf(const std::string& destination);
// Where port 1..3 prints; an empty target gives the port its default back.
void SetPortTarget(int port, const std::string& target);
std::string PortTarget(int port);

// How a port's target is reached.
struct PortRoute {
  enum Kind { Path, Command, Spooler };
  Kind kind = Path;
  // The path, the command line, or the spooler's queue (empty: its default).
  std::string where;
};
PortRoute RouteOf(const std::string& portTarget);

// The arguments of the spooler's client for a job to the queue (empty: the
// default one): the job is plain text, at 12 characters an inch so that
// the report's 80 columns fit the width of A4 as well as of Letter paper.
std::vector<std::string> SpoolerCommand(const std::string& queue);

// The print dialog's Replace: the next print to this file destination that
// is complete replaces what the file holds, which stays whole until then;
// prints after that one add to the file again. An empty name drops it.
void SetFileToReplace(const std::string& fileDestination);
const std::string& FileToReplace();

class PrintJob {
 public:
  explicit PrintJob(std::string destination);
  ~PrintJob();  // abandons what endDoc did not end
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Each returns nothing on success or the run-time error to report; a port
  // that cannot be opened counts as not ready (Device unavailable). A path
  // is opened without waiting: a pipe that no program reads, or a device
  // that does not answer, fails at once.
  std::optional<RuntimeError> open();
  std::optional<RuntimeError> write(std::string_view bytes);
  std::optional<RuntimeError> line(std::string_view text) { return write(std::string(text) + "\r\n"); }
  std::optional<RuntimeError> newPage() { return write("\f\r\n"); }
  // Ends the job. A device or file is closed; the spooler or a command is
  // handed the whole job now, and a spooler or command that cannot be
  // started (Device unavailable) or ends with a status other than 0 (Device
  // fault) has not printed it. After such a failure the job is kept, and
  // endDoc hands the whole of it over again.
  std::optional<RuntimeError> endDoc();
  // Ends without handing a job kept for the spooler or a command over;
  // what a device or file was sent stays sent.
  void abandon();
  bool isOpen() const { return fd_ >= 0 || collecting_; }

  // The device's or the spooler's own words for the last failure, in the PC
  // character set: the first line of the spooler's or the command's
  // complaint, or the path and the system's reason; empty when there are
  // none.
  const std::string& complaint() const { return complaint_; }

 private:
  std::optional<RuntimeError> openPath(const std::string& path);

  std::string destination_;
  std::string path_;  // the device or file, once opened
  int fd_ = -1;
  bool isPort_ = false;
  // A job for the spooler or a command, collected until endDoc.
  bool collecting_ = false;
  bool forSpooler_ = false;
  std::vector<std::string> command_;
  std::string job_;
  std::string complaint_;
};

}  // namespace tk
