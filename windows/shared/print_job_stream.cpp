#include "windows/shared/print_job_stream.h"

#include <cstdlib>
#include <string>

namespace quarlo {

void TakePortTargetsFromEnvironment() {
  for (int port = 1; port <= 3; ++port) {
    const char* target = std::getenv(("QUARLO_LPT" + std::to_string(port)).c_str());
    tk::SetPortTarget(port, target ? target : "");
  }
}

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
