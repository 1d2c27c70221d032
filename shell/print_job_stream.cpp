/*
 * Passes a print job's errors on as values, with nullopt for success. Device-not-ready errors are
 * kept apart as NotReady, so a report can offer Retry for them.
 */
#include "shell/print_job_stream.h"

namespace quarlo {

PrinterFailure FailureOf(tk::RuntimeError error) {
  return {tk::IsDeviceNotReady(error) ? PrinterFailureKind::NotReady : PrinterFailureKind::Other,
          tk::ErrorDescription(error)};
}

std::optional<PrinterFailure> PrintJobStream::Open() {
  if (auto e = job_.open()) return FailureOf(*e);
  return std::nullopt;
}

std::optional<PrinterFailure> PrintJobStream::Write(std::string_view bytes) {
  if (auto e = job_.write(bytes)) return FailureOf(*e);
  return std::nullopt;
}

}  // namespace quarlo
