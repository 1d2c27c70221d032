/*
 * Turns typed text into a day number in two layers. The option reader rewrites an ISO date as
 * month/day/year and passes any other text on to the field reader, which cuts spaces and tabs off
 * both ends and leaves the parsing to ParseDate.
 */
#include "loan/entry_date.h"

#include <string>

namespace quarlo {
namespace {

bool Digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // Empty text passes the loop, so it is turned down here.
  return !text.empty();
}

}  // namespace

std::optional<DayNumber> ReadEntryDate(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  if (last - first + 1 < 6) return std::nullopt;
  return ParseDate(text.substr(first, last - first + 1));
}

std::optional<DayNumber> ReadOptionDate(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view date = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // The size test comes first, so the fixed positions exist; 2024-03-05 goes on as 03/05/2024.
  if (date.size() == 10 && date[4] == '-' && date[7] == '-' && Digits(date.substr(0, 4)) && Digits(date.substr(5, 2)) &&
      Digits(date.substr(8, 2))) {
    // Read as the field reads month/day/year, with the same checks.
    return ParseDate(std::string(date.substr(5, 2)) + "/" + std::string(date.substr(8, 2)) + "/" +
                     std::string(date.substr(0, 4)));
  }
  return ReadEntryDate(text);
}

}  // namespace quarlo
