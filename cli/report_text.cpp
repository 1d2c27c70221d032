#include "cli/report_text.h"

#include "charset/cp437.h"
#include "cli/record_buffer.h"

namespace quarlo::cli {
namespace {

// Blanks, digits, letters and punctuation are the same in both character
// sets: nearly all of a report, copied in runs.
bool SameInUtf8(char c) { return c >= 0x20 && c < 0x7F; }

// The line made in place at the end of the text: a PC character takes at
// most three bytes of UTF-8.
void AppendLine(std::string& text, std::string_view line) {
  RecordBuffer record(text);
  char* at = record.Room(3 * line.size() + 1);
  for (char c : line)
    at = SameInUtf8(c) ? (*at = c, at + 1) : cp437::PutUtf8(at, cp437::ToUnicode(static_cast<std::uint8_t>(c)));
  *at++ = '\n';
  record.Took(at);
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
