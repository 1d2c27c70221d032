// The preferences beyond the six lines of the preferences file, declared in
// one table: each row names its key in the file's block of values, its
// kind, its default and a line of help, and points at the member of
// ProgramDefaults that holds it. The file keeps a preference only while it
// differs from its default, so preferences left alone leave the file its six
// lines.
//
// A new preference: a row in FurtherPreferences() (further_preferences.cpp)
// and its member in ProgramDefaults (files/preferences.h), a std::int16_t
// whose initial value is the row's `builtIn`. Reading, saving, the command
// line's start from the preferences and --no-preferences follow from the
// row; the window that sets it saves it with SavePreference
// (windows/shared/preference_save.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/preferences.h"

namespace files {

enum class PreferenceKind {
  Switch,  // "yes" or "no": the member holds 1 or 0
  Choice,  // one of a few words: the member holds the word's index in `words`
  Number,  // a whole number from `lowest` to `highest`, written in plain digits
};

struct PreferenceSpec {
  std::string_view key;  // small letters, digits and hyphens
  PreferenceKind kind{};
  // Without a file, with --no-preferences, and when the file has no value
  // for it or one that does not read: a Switch's 0 or 1, a Choice's index,
  // a Number.
  std::int16_t builtIn = 0;
  std::string_view help;                    // one line, what it does
  std::array<std::string_view, 6> words{};  // Choice: as the file writes them, from index 0
  std::int16_t lowest = 0, highest = 0;     // Number: its range
  std::int16_t ProgramDefaults::*member = nullptr;
};

// The program's further preferences, in the order a file gets them first.
std::span<const PreferenceSpec> FurtherPreferences();

// The row of `table` whose member that is; std::out_of_range when none is.
const PreferenceSpec& PreferenceOf(std::int16_t ProgramDefaults::*member,
                                   std::span<const PreferenceSpec> table = FurtherPreferences());

// The value a text of the file's block stands for, blanks around it
// allowed; none when it is no value of the row's kind and range.
std::optional<std::int16_t> ReadPreferenceValue(const PreferenceSpec& row, std::string_view text);

// `value` as the file writes it; a value the row does not allow is written
// as its default.
std::string PreferenceValueText(const PreferenceSpec& row, std::int16_t value);

// `value` when the row allows it, else its default.
std::int16_t AllowedPreferenceValue(const PreferenceSpec& row, std::int16_t value);

}  // namespace files
