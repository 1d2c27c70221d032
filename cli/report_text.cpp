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

std::string PlatformReportText(std::string_view printerBytes) {
  std::string text;
  text.reserve(printerBytes.size());
  std::size_t start = 0;
  while (start < printerBytes.size()) {
    std::size_t end = printerBytes.find("\r\n", start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = printerBytes.size();
    const std::string_view line = printerBytes.substr(start, end - start);
    if (line != "\f") AppendLine(text, line);
    start = ended ? end + 2 : end;
  }
  return text;
}

}  // namespace quarlo::cli
