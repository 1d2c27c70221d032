#include "loan/entry_date.h"

namespace quarlo {

std::optional<DayNumber> ReadEntryDate(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  if (last - first + 1 < 6) return std::nullopt;
  return ParseDate(text.substr(first, last - first + 1));
}

}  // namespace quarlo
