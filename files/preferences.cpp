#include "files/preferences.h"

#include "files/line_file.h"
#include "files/safe_file.h"

#include <cerrno>

namespace {

// A number outside its range would select no option button at all, so it
// counts as unreadable.
void ReadSetting(files::LineFileReader& reader, std::int16_t& setting, int lowest, int highest) {
  std::int16_t value = 0;
  if (reader.ReadNumber(value) == files::LineStatus::Ok && value >= lowest && value <= highest) {
    setting = value;
  }
}

}  // namespace

ProgramDefaults ReadPreferences(const std::string& path) {
  ProgramDefaults defaults;
  files::LineFileReader reader;
  if (reader.Open(path) != 0) return defaults;

  std::string line;
  if (reader.ReadText(line) == files::LineStatus::Ok) defaults.companyName = line;
  if (reader.ReadText(line) == files::LineStatus::Ok) defaults.defaultRate = line;
  ReadSetting(reader, defaults.defaultFrequency, 1, 6);
  ReadSetting(reader, defaults.defaultFixedPrincipal, 0, 1);
  ReadSetting(reader, defaults.defaultFullPayout, 0, 1);
  ReadSetting(reader, defaults.defaultMethod, 0, 1);
  return defaults;
}

int WritePreferences(const std::string& path, std::string_view nameText, std::string_view rateText,
                     std::int16_t frequency, std::int16_t fixedPrincipal, std::int16_t fullPayout,
                     std::int16_t method) {
  files::LineFileWriter writer;
  writer.AddText(nameText);
  writer.AddText(rateText);
  writer.AddNumber(frequency);
  writer.AddNumber(fixedPrincipal);
  writer.AddNumber(fullPayout);
  writer.AddNumber(method);
  // A name too long to be read back would be lost at the next start.
  if (!writer.ReadsBack()) return EOVERFLOW;
  // Written in one piece: a failed save leaves the old preferences whole.
  return files::ReplaceFileContents(path, writer.Bytes());
}
