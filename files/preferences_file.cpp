#include "files/preferences_file.h"

#include <algorithm>
#include <cerrno>

#include "files/line_file.h"
#include "files/safe_file.h"

namespace files {
namespace {

// A number outside its range would select no option button at all, so it
// counts as unreadable.
void ReadSetting(LineFileReader& reader, std::int16_t& setting, int lowest, int highest) {
  std::int16_t value = 0;
  if (reader.ReadNumber(value) == LineStatus::Ok && value >= lowest && value <= highest) setting = value;
}

}  // namespace

PreferencesFile ReadPreferencesFile(const std::string& path, std::span<const PreferenceSpec> table) {
  PreferencesFile file;
  LineFileReader reader;
  if (reader.Open(path) != 0) return file;

  ProgramDefaults& d = file.defaults;
  std::string line;
  if (reader.ReadText(line) == LineStatus::Ok) d.companyName = line;
  if (reader.ReadText(line) == LineStatus::Ok) d.defaultRate = line;
  ReadSetting(reader, d.defaultFrequency, 1, 6);
  ReadSetting(reader, d.defaultFixedPrincipal, 0, 1);
  ReadSetting(reader, d.defaultFullPayout, 0, 1);
  ReadSetting(reader, d.defaultMethod, 0, 1);

  // A damaged line in the block leaves the values before it; its own and
  // those after it are not trusted, as with the six lines.
  ValuesBlockRead block = ReadValuesBlock(reader);
  file.values = std::move(block.values);
  file.valuesVersion = block.version;
  for (const PreferenceSpec& row : table)
    if (const std::string* text = FindValue(file.values, row.key))
      if (const auto value = ReadPreferenceValue(row, *text)) d.*row.member = *value;
  return file;
}

std::string PreferencesFileBytes(const PreferencesFile& file, std::span<const PreferenceSpec> table, bool* readsBack) {
  const ProgramDefaults& d = file.defaults;
  LineFileWriter writer;
  writer.AddText(d.companyName);
  writer.AddText(d.defaultRate);
  writer.AddNumber(d.defaultFrequency);
  writer.AddNumber(d.defaultFixedPrincipal);
  writer.AddNumber(d.defaultFullPayout);
  writer.AddNumber(d.defaultMethod);
  std::vector<FileValue> values = file.values;
  for (const PreferenceSpec& row : table) {
    const std::int16_t value = AllowedPreferenceValue(row, d.*row.member);
    const std::string* text = FindValue(values, row.key);
    // A value this program cannot read (a word of a later one) stands for
    // the default here and is kept for the program that wrote it.
    if (value == row.builtIn && text && !ReadPreferenceValue(row, *text)) continue;
    SetOnlyValue(values, row.key, value == row.builtIn ? std::nullopt : std::optional(PreferenceValueText(row, value)));
  }
  AddValuesBlock(writer, values, std::max(file.valuesVersion, kPreferencesValuesVersion));
  if (readsBack != nullptr) *readsBack = writer.ReadsBack();
  return writer.Bytes();
}

int WritePreferencesFile(const std::string& path, const PreferencesFile& file, std::span<const PreferenceSpec> table) {
  bool readsBack = true;
  const std::string bytes = PreferencesFileBytes(file, table, &readsBack);
  // A name too long to be read back would be lost at the next start.
  if (!readsBack) return EOVERFLOW;
  // Written in one piece: a failed save leaves the old preferences whole.
  return ReplaceFileContents(path, bytes);
}

int SavePreferenceValue(const std::string& path, const PreferenceSpec& row, std::int16_t value,
                        std::span<const PreferenceSpec> table) {
  PreferencesFile file = ReadPreferencesFile(path, table);
  file.defaults.*row.member = value;
  // Set by the user: whatever the file held for it goes.
  SetOnlyValue(file.values, row.key, std::nullopt);
  return WritePreferencesFile(path, file, table);
}

}  // namespace files
