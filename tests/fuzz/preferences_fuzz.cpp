// A preferences file of any bytes. The program starts with every setting in
// its range whatever the file holds, and what it read saves as six lines and
// reads back as the same defaults, the further ones built in. With a block of values after the six lines, read by
// the program's own further preferences and by made-up ones of every kind:
// the same, every value this program does not know kept, and a saved file
// saves as itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/further_preferences.h"
#include "files/line_file.h"
#include "files/preferences.h"
#include "files/preferences_file.h"
#include "property.h"
#include "scratch_file.h"
#include "tests/files/made_up_preferences.h"

namespace {

// A text of exactly kMaxLineLength passes, and so does an empty one. Either line end character
// alone is enough to fail, so a lone carriage return counts too.
bool IsOneLine(const std::string& text) {
  return text.size() <= files::kMaxLineLength && text.find_first_of("\r\n") == std::string::npos;
}

// The two texts go through Shown, so a failure caused by a blank or a control byte can be seen in
// the message.
std::string Described(const ProgramDefaults& d) {
  return fuzz::Shown(d.companyName) + " " + fuzz::Shown(d.defaultRate) + " " + std::to_string(d.defaultFrequency) +
         " " + std::to_string(d.defaultFixedPrincipal) + " " + std::to_string(d.defaultFullPayout) + " " +
         std::to_string(d.defaultMethod);
}

std::string Described(const std::vector<files::FileValue>& values) {
  std::string out;
  for (const files::FileValue& v : values) out += " " + fuzz::Shown(v.key) + "=" + fuzz::Shown(v.value);
  return out;
}

std::vector<files::FileValue> Unknown(const std::vector<files::FileValue>& values,
                                      std::span<const files::PreferenceSpec> table) {
  std::vector<files::FileValue> unknown;
  for (const files::FileValue& v : values) {
    bool known = false;
    for (const files::PreferenceSpec& row : table) known = known || row.key == v.key;
    if (!known) unknown.push_back(v);
  }
  return unknown;
}

void CheckTheBlock(const std::string& path, std::span<const files::PreferenceSpec> table) {
  const files::PreferencesFile read = files::ReadPreferencesFile(path, table);
  for (const files::FileValue& v : read.values) {
    fuzz::Require(files::IsValueKey(v.key), "every value has a key", [&] { return fuzz::Shown(v.key); });
    fuzz::Require(IsOneLine(v.value), "every value is a single line");
  }
  fuzz::Require(read.values.empty() == (read.valuesVersion == 0), "values come with their block's version");
  for (const files::PreferenceSpec& row : table)
    fuzz::Require(files::AllowedPreferenceValue(row, read.defaults.*row.member) == read.defaults.*row.member,
                  "every further preference is one its row allows");

  const std::string saved = fuzz::ScratchPath("SAVED.INI");
  const int error = files::WritePreferencesFile(saved, read, table);
  fuzz::Require(error == 0, "what was read saves with its values", [&] { return std::to_string(error); });
  const files::PreferencesFile again = files::ReadPreferencesFile(saved, table);
  fuzz::Require(again.defaults == read.defaults, "a file saved with its values reads back the same",
                [&] { return Described(read.defaults) + " became " + Described(again.defaults); });
  fuzz::Require(Unknown(again.values, table) == Unknown(read.values, table), "the values no row knows are kept",
                [&] { return Described(read.values) + " became" + Described(again.values); });
  fuzz::Require(files::PreferencesFileBytes(again, table) == files::PreferencesFileBytes(read, table),
                "a saved file saves as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratchFile("QRLPREFS.INI", data, size);
  const ProgramDefaults read = ReadPreferences(path);
  fuzz::Require(read.defaultFrequency >= 1 && read.defaultFrequency <= 6, "the frequency is 1 to 6");
  fuzz::Require(read.defaultFixedPrincipal == 0 || read.defaultFixedPrincipal == 1, "fixed principal is 0 or 1");
  fuzz::Require(read.defaultFullPayout == 0 || read.defaultFullPayout == 1, "full payout is 0 or 1");
  fuzz::Require(read.defaultMethod == 0 || read.defaultMethod == 1, "the method is 0 or 1");
  fuzz::Require(IsOneLine(read.companyName) && IsOneLine(read.defaultRate), "the texts are single lines");

  const std::string saved = fuzz::ScratchPath("SAVED.INI");
  const int error = WritePreferences(saved, read.companyName, read.defaultRate, read.defaultFrequency,
                                     read.defaultFixedPrincipal, read.defaultFullPayout, read.defaultMethod);
  fuzz::Require(error == 0, "what was read saves", [&] { return std::to_string(error); });
  // The six lines alone: the further preferences read back as built in.
  ProgramDefaults expected = read;
  for (const files::PreferenceSpec& row : files::FurtherPreferences()) expected.*row.member = row.builtIn;
  const ProgramDefaults again = ReadPreferences(saved);
  fuzz::Require(again == expected, "a saved file reads back the same six lines, the further preferences built in",
                [&] { return Described(read) + " became " + Described(again); });

  CheckTheBlock(path, files::FurtherPreferences());
  CheckTheBlock(path, made_up::kPreferences);
  return 0;
}
