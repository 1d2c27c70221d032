// The printer stream of the schedule report and of the help viewer's Print,
// on the toolkit's print job: the program-wide printer destination, a port
// (a device, the system's spooler or a command) or a file added to. A file
// the print dialog chose to replace (tk::FileToReplace) takes the new
// printout through the safe replacement: its old contents stay whole until
// the new ones are complete, and a failure on the way leaves them as they
// were.
//
// Close hands the printout over while the screen stays live: Esc gives it
// up (Cancelled, with how far it came), and a printer that takes nothing
// for the print time-out is not ready (Retry waits for it again).
#pragma once

#include <functional>
#include <string>

#include "schedule/report_devices.h"
#include "toolkit/printer.h"

namespace quarlo {

// What the user sees of a printout that waits for its printer: the
// printing notice saying how to cancel, shown once it has waited a second,
// and closed (where the printout showed it) when the hand-over is over.
struct PrintWaitNotice {
  std::function<void()> show;
  std::function<void()> close;
};

class PrintJobStream final : public PrinterStream {
 public:
  // `title`: the job's title where the spooler takes it (tk::JobTitle);
  // `notice` shows while the printer keeps the job waiting.
  explicit PrintJobStream(std::string destination, std::string title = {}, PrintWaitNotice notice = {})
      : destination_(destination), job_(std::move(destination), std::move(title)), notice_(std::move(notice)) {}
  std::optional<PrinterFailure> Open() override;
  std::optional<PrinterFailure> Write(std::string_view bytes) override;
  std::optional<PrinterFailure> Close() override;
  void Abandon() override;

 private:
  std::string destination_;
  tk::PrintJob job_;
  PrintWaitNotice notice_;
  bool replacing_ = false;
  bool opened_ = false;
  std::string replacement_;  // the new contents of a file being replaced
};

// The ports print where QUARLO_LPT1, QUARLO_LPT2 and QUARLO_LPT3 point them
// ("lp:QUEUE", a device, a file or "|command"); an unset or empty one
// keeps its default (its device, else the spooler's default queue).
void TakePortTargetsFromEnvironment();

// QUARLO_PRINT_TIMEOUT, in seconds: how long a printer may take nothing
// before it is reported not ready (30 when unset, empty or not a number
// above 0).
void TakePrintTimeoutFromEnvironment();

// The first line of the box that says a printout was given up.
inline constexpr const char* kPrintCancelled = "The printout was cancelled.";

// A device that does not answer is "not ready" (the user may retry);
// anything else carries its standard description. The detail is the
// device's or spooler's own words.
PrinterFailure FailureOf(tk::RuntimeError error, std::string detail = {});

// A failed print of the help viewer as its PRINTER ERROR box says it: the
// description, and on a line of its own the detail where there is one.
std::string PrinterErrorText(const PrinterFailure& failure);

}  // namespace quarlo
