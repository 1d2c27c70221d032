/*
 * Holds the table of preferences and turns their values into text and back by each row's kind.
 * Reading and writing both go through Allows, so a row's range or word list is stated once: text
 * outside it reads as nothing, while a stored value outside it falls back to the row's default.
 */
#include "files/further_preferences.h"

#include <charconv>
#include <initializer_list>
#include <stdexcept>

namespace files {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Without this return, text of blanks alone would give substr a start of npos, which throws.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The words fill the array from the front, so the first empty one ends the list; a gap would hide
// the words after it.
int WordCount(const PreferenceSpec& row) {
  int count = 0;
  while (count < static_cast<int>(row.words.size()) && !row.words[count].empty()) ++count;
  return count;
}

bool Allows(const PreferenceSpec& row, int value) {
  switch (row.kind) {
    case PreferenceKind::Switch:
      return value == 0 || value == 1;
    case PreferenceKind::Choice:
      return value >= 0 && value < WordCount(row);
    case PreferenceKind::Number:
      return value >= row.lowest && value <= row.highest;
  }
  return false;
}

}  // namespace

// The list is static and its array lives as long, so the span and any row reference taken from it
// stay valid after the return.
std::span<const PreferenceSpec> FurtherPreferences() {
  // One row a preference; see further_preferences.h for what goes with it.
  // clang-format off
  static const std::initializer_list<PreferenceSpec> rows = {
    // Set on the Payment Plan window; 365 unless chosen, the year of the
    // schedule's own exact-day interest.
    {.key = "payoff-basis", .kind = PreferenceKind::Choice, .builtIn = 0, .help = "the days of the year a payoff quote's per diem is worked out on", .words = {"365", "360"}, .member = &ProgramDefaults::payoffBasis},
    // Set on the Truth in Lending window; off, the report is as it always was.
    {.key = "disclosure-at-head", .kind = PreferenceKind::Switch, .builtIn = 0, .help = "the Truth in Lending disclosure at the head of the schedule report, on the screen, printed and from quarlo schedule", .member = &ProgramDefaults::disclosureAtHead},
  };
  // clang-format on
  return {rows.begin(), rows.size()};
}

// The result refers into the table, so a caller passing its own table must keep it alive.
const PreferenceSpec& PreferenceOf(std::int16_t ProgramDefaults::*member, std::span<const PreferenceSpec> table) {
  for (const PreferenceSpec& row : table)
    if (row.member == member) return row;
  throw std::out_of_range("no such preference");
}

std::optional<std::int16_t> ReadPreferenceValue(const PreferenceSpec& row, std::string_view text) {
  text = Trimmed(text);
  // For a switch or a choice, -1 survives when no word matches, and Allows then refuses it.
  int value = -1;
  switch (row.kind) {
    case PreferenceKind::Switch:
      if (text == "yes") value = 1;
      if (text == "no") value = 0;
      break;
    case PreferenceKind::Choice:
      for (int i = 0; i < WordCount(row); ++i)
        if (text == row.words[i]) value = i;
      break;
    case PreferenceKind::Number: {
      // from_chars takes a minus but no plus, so one plus is dropped: "+5" reads as 5. "+-5" keeps
      // its plus and fails.
      if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The number must use up the whole text: "12x" stops at the x and is refused.
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
      break;
    }
  }
  // The range is tested on the int, before narrowing; 65537 cut to 16 bits first would pass as 1.
  if (!Allows(row, value)) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::int16_t AllowedPreferenceValue(const PreferenceSpec& row, std::int16_t value) {
  // The default is returned unchecked, so a row's builtIn must itself be a value the row allows.
  return Allows(row, value) ? value : row.builtIn;
}

std::string PreferenceValueText(const PreferenceSpec& row, std::int16_t value) {
  // Done before the switch so that the index into words below is in range: for payoff-basis 1
  // gives "360", while 7 becomes 0 and gives "365".
  value = AllowedPreferenceValue(row, value);
  switch (row.kind) {
    case PreferenceKind::Switch:
      return value != 0 ? "yes" : "no";
    case PreferenceKind::Choice:
      return std::string(row.words[value]);
    case PreferenceKind::Number:
      break;
  }
  return std::to_string(value);
}

}  // namespace files
