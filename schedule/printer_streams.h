// A printer destination in memory, for tests and the benchmark. The real
// destinations (ports, files, spooler) are the toolkit's print jobs.
#pragma once

#include <string>
#include <utility>

#include "schedule/report_devices.h"

namespace quarlo {

// Keeps what is printed; what it held before stays in front, as with a file.
class MemoryPrinterStream final : public PrinterStream {
 public:
  std::optional<PrinterFailure> Open() override { return std::nullopt; }
  std::optional<PrinterFailure> Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return std::nullopt;
  }
  std::optional<PrinterFailure> Close() override { return std::nullopt; }

  const std::string& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::string bytes_;
};

}  // namespace quarlo
