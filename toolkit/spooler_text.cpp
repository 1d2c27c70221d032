/*
 * Converts the job in one pass over its bytes, then trims its tail.
 */
#include "toolkit/spooler_text.h"

#include <cstdint>

#include "charset/cp437.h"

namespace tk {

std::string SpoolerText(std::string_view pcJob) {
  std::string text;
  text.reserve(pcJob.size() + pcJob.size() / 8);
  for (std::size_t i = 0; i < pcJob.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(pcJob[i]);
    switch (ch) {
      case '\r':
        text.push_back('\n');
        // Skips the LF of a pair, which would otherwise end the line twice.
        if (i + 1 < pcJob.size() && pcJob[i + 1] == '\n') ++i;
        break;
      case '\n':
      case '\f':
      case '\t':
        text.push_back(static_cast<char>(ch));
        break;
      default:
        if (ch >= 0x20) cp437::AppendUtf8(text, cp437::ToUnicode(ch));
        break;
    }
  }
  // Both kinds go in any mix: "A\n\f\n" is cut to "A" and ends as "A\n".
  const std::size_t end = text.find_last_not_of("\n\f");
  text.erase(end == std::string::npos ? 0 : end + 1);
  text.push_back('\n');
  return text;
}

}  // namespace tk
