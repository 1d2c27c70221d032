// The schedule report's printer stream on the toolkit's print job: the
// program-wide printer destination, a port or a file appended to.
#pragma once

#include <string>

#include "schedule/report_devices.h"
#include "toolkit/printer.h"

namespace quarlo {

class PrintJobStream final : public PrinterStream {
 public:
  explicit PrintJobStream(std::string destination) : job_(std::move(destination)) {}
  std::optional<PrinterFailure> Open() override;
  std::optional<PrinterFailure> Write(std::string_view bytes) override;
  void Close() override { (void)job_.endDoc(); }

 private:
  tk::PrintJob job_;
};

// The ports print where QUARLO_LPT1, QUARLO_LPT2 and QUARLO_LPT3 point them
// (a device, a file or "|command"); an unset or empty one keeps its device.
void TakePortTargetsFromEnvironment();

// A device that does not answer is "not ready" (the user may retry);
// anything else carries its standard description.
PrinterFailure FailureOf(tk::RuntimeError error);

}  // namespace quarlo
