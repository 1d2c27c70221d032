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
//
// Nothing a job does waits for its printer: a device or file takes what it
// will take now and the rest is kept, and a command is handed its job as it
// takes it. The hand-over in steps (handOver) lets the program stay with
// its user meanwhile (toolkit/print_handover.h); endDoc waits for it all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/print_command.h"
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

// The title a job of the program is listed under in the spooler's queue
// (and printed on a banner page, where the printer prints one): "quarlo: "
// and what is printed, a loan's name or a help topic's, in the PC
// character set without the blanks around it; "quarlo" alone for a name
// left empty.
std::string JobTitle(std::string_view pcName);

// The arguments of the spooler's client for a job to the queue (empty: the
// default one): the job is plain text, at 12 characters an inch so that
// the report's 80 columns fit the width of A4 as well as of Letter paper,
// with its title (PC characters, given to the spooler in UTF-8 without
// control codes) where there is one.
std::vector<std::string> SpoolerCommand(const std::string& queue, const std::string& pcTitle = {});

// A whole job in the PC character set handed to the spooler's queue at
// once, as a port's spooler route hands it over when the job ends (as UTF-8
// text, SpoolerText). Nothing when the spooler took it; else Device
// unavailable (no spooler, or it cannot be started) or Device fault (it
// refused the job), with the spooler's own words as it wrote them (UTF-8)
// in `said`.
std::optional<RuntimeError> SpoolJob(const std::string& queue, const std::string& pcTitle, std::string_view pcJob,
                                     std::string& said);

// The print dialog's Replace: the next print to this file destination that
// is complete replaces what the file holds, which stays whole until then;
// prints after that one add to the file again. An empty name drops it.
void SetFileToReplace(const std::string& fileDestination);
const std::string& FileToReplace();

class PrintJob {
 public:
  // `title`: the job's title in the spooler's queue (JobTitle), in PC
  // characters; a job for a device, a file or a command has none.
  explicit PrintJob(std::string destination, std::string title = {});
  ~PrintJob();  // abandons what endDoc did not end
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Each returns nothing on success or the run-time error to report; a port
  // that cannot be opened counts as not ready (Device unavailable). A path
  // is opened without waiting: a pipe that no program reads, or a device
  // that does not answer, fails at once. What a device or file does not
  // take at once is kept for it, in order; a write that fails is not kept,
  // so that the same bytes may be offered again.
  std::optional<RuntimeError> open();
  std::optional<RuntimeError> write(std::string_view bytes);
  std::optional<RuntimeError> line(std::string_view text) { return write(std::string(text) + "\r\n"); }
  std::optional<RuntimeError> newPage() { return write("\f\r\n"); }
  // Ends the job, waiting as long as that takes. A device or file is given
  // the rest and closed; the spooler or a command is handed the whole job
  // now, and a spooler or command that cannot be started (Device
  // unavailable) or ends with a status other than 0 (Device fault) has not
  // printed it. After such a failure the job is kept, and endDoc hands the
  // whole of it over again; after a device's failure it goes on from the
  // bytes that failed.
  std::optional<RuntimeError> endDoc();

  // endDoc in steps that never wait: each does what can be done now.
  struct Step {
    enum State { Done, Waiting, Failed };
    State state = Done;
    std::optional<RuntimeError> error;  // Failed; then as endDoc's
    // Waiting: for `fd` to be ready for `events` (poll), or, fd -1, for a
    // command to end, looked for again after a short while.
    int fd = -1;
    short events = 0;
  };
  Step handOver();
  // The job's bytes the printer has taken (a spooler or command: its
  // input), and all of them so far; how far a hand-over has come.
  std::size_t taken() const;
  std::size_t total() const;
  // A hand-over that took nothing for `seconds`: complaint() then says
  // how far it came. The job is kept as it stands.
  void noteStalled(double seconds);
  // Abandons the job the user gave up on; complaint() says how far it came.
  void cancel();

  // Ends without handing a job kept for the spooler or a command over (one
  // that is being handed over is stopped); what a device or file was sent
  // stays sent.
  void abandon();
  bool isOpen() const { return fd_ >= 0 || collecting_; }

  // The device's or the spooler's own words for the last failure, in the PC
  // character set: the first line of the spooler's or the command's
  // complaint, or the path and the system's reason; empty when there are
  // none.
  const std::string& complaint() const { return complaint_; }

 private:
  std::optional<RuntimeError> openPath(const std::string& path);
  // A device's or file's error, with the system's words where a port's
  // failure would otherwise tell nothing.
  RuntimeError pathError(int osError);
  // Sends what is kept for a device or file, as far as it takes it now.
  std::optional<RuntimeError> sendKept();
  Step handOverToCommand();
  // The command's name as messages give it.
  std::string commandName() const;

  std::string destination_;
  std::string title_;
  std::string path_;  // the device or file, once opened
  int fd_ = -1;
  bool isPort_ = false;
  std::string kept_;  // a device's or file's bytes it has not taken yet, from keptAt_
  std::size_t keptAt_ = 0;
  std::size_t sent_ = 0;
  std::size_t offered_ = 0;
  // A job for the spooler or a command, collected until endDoc.
  bool collecting_ = false;
  bool forSpooler_ = false;
  std::vector<std::string> command_;
  std::string job_;
  CommandHandover handover_;
  std::string complaint_;
};

// Abandons every job not yet ended: the program is about to end from
// outside, and a spooler handed half a job by its end would print it.
void AbandonPrintJobs();

}  // namespace tk
