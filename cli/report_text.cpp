#include "cli/report_text.h"

#include "charset/cp437.h"

namespace quarlo::cli {
namespace {

// Blanks, digits, letters and punctuation are the same in both character
// sets: nearly all of a report, copied in runs.
bool SameInUtf8(char c) { return c >= 0x20 && c < 0x7F; }

void AppendLine(std::string& text, std::string_view line) {
  std::size_t k = 0;
  while (k < line.size()) {
    std::size_t run = k;
    while (run < line.size() && SameInUtf8(line[run])) ++run;
    text.append(line.data() + k, run - k);
    if (run == line.size()) break;
    cp437::AppendUtf8(text, cp437::ToUnicode(static_cast<std::uint8_t>(line[run])));
    k = run + 1;
  }
  text += '\n';
}

}  // namespace

void PlatformTextStream::TakeLine(std::string_view line) {
  if (line != "\f") AppendLine(text_, line);
}

std::optional<PrinterFailure> PlatformTextStream::Write(std::string_view bytes) {
  // A line end may be split between two writes.
  if (!pending_.empty()) {
    pending_.append(bytes);
    const std::string joined = std::move(pending_);
    pending_.clear();
    return Write(joined);
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) break;
    TakeLine(bytes.substr(start, end - start));
    start = end + 2;
  }
  pending_.assign(bytes.substr(start));
  return std::nullopt;
}

std::optional<PrinterFailure> PlatformTextStream::Close() {
  if (!pending_.empty()) TakeLine(pending_);
  pending_.clear();
  return std::nullopt;
}

std::string PlatformReportText(std::string_view printerBytes) {
  PlatformTextStream stream;
  stream.Reserve(printerBytes.size());
  stream.Write(printerBytes);
  stream.Close();
  return std::move(stream.text());
}

}  // namespace quarlo::cli
