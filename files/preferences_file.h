// The preferences file as it stands: its six lines and, after them, the
// block of values (files/values_block.h: "[values 1]", then "key=value"
// lines) that holds the further preferences (files/further_preferences.h)
// and whatever values a later program put there. A file whose further
// preferences are all at their defaults, and that holds no other value, is
// the six lines alone, byte for byte as files have always been.
//
// Damage is taken as in the six lines: a value that does not read, or is
// out of its range, leaves its preference at its default; a line of the
// block longer than files::kMaxLineLength ends the reading there, the values
// before it being used; lines after the six that do not start with the
// block's marker are passed over. A save keeps every value this program does
// not know, in its place, and a further preference's value it cannot read
// (a word a later program added) while that preference is at its default.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/further_preferences.h"
#include "files/preferences.h"
#include "files/values_block.h"

namespace files {

// The version of the block of values this program writes.
inline constexpr int kPreferencesValuesVersion = 1;

struct PreferencesFile {
  // The six lines (the texts as typed, the numbers each in its range or at
  // its default) and the further preferences the block holds, the others
  // at their defaults.
  ProgramDefaults defaults;
  // Every value of the block as read, known or not, and its version (0 none).
  std::vector<FileValue> values;
  int valuesVersion = 0;

  bool operator==(const PreferencesFile&) const = default;
};

// Never fails: a missing or unreadable file reads as the built-in defaults
// and no values.
PreferencesFile ReadPreferencesFile(const std::string& path,
                                    std::span<const PreferenceSpec> table = FurtherPreferences());

// The bytes of `file`: its six lines from `defaults`, then the block, with
// each further preference of `table` set from `defaults` (none while at its
// default) and every other value as it stands. `readsBack` (when given) is
// false when a text is longer than kMaxLineLength.
std::string PreferencesFileBytes(const PreferencesFile& file, std::span<const PreferenceSpec> table,
                                 bool* readsBack = nullptr);

// Replaces the file at `path` with those bytes in one piece
// (ReplaceFileContents: a temporary file beside it, renamed over it once
// complete, the old file's mode and owner kept). Returns 0 or the operating
// system's error; EOVERFLOW, with the old file kept, for a text longer than
// kMaxLineLength.
int WritePreferencesFile(const std::string& path, const PreferencesFile& file,
                         std::span<const PreferenceSpec> table = FurtherPreferences());

// One further preference saved to the file at `path`: the file read as it
// stands (a missing one as the built-in defaults), that preference set to
// `value` (a value of it the file held that does not read goes too),
// everything else written back as it was read. Returns as
// WritePreferencesFile; on failure the file is as it was.
int SavePreferenceValue(const std::string& path, const PreferenceSpec& row, std::int16_t value,
                        std::span<const PreferenceSpec> table = FurtherPreferences());

}  // namespace files
