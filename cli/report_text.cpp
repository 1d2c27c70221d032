#include "cli/report_text.h"

#include "charset/cp437.h"

namespace quarlo::cli {

std::string PlatformReportText(std::string_view printerBytes) {
  std::string text;
  text.reserve(printerBytes.size());
  std::size_t start = 0;
  while (start < printerBytes.size()) {
    std::size_t end = printerBytes.find("\r\n", start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = printerBytes.size();
    const std::string_view line = printerBytes.substr(start, end - start);
    if (line != "\f") {
      text += cp437::ToUtf8(line);
      text += '\n';
    }
    start = ended ? end + 2 : end;
  }
  return text;
}

}  // namespace quarlo::cli
