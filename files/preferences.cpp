/*
 * Narrows the fuller PreferencesFile reading and writing to the six basic settings.
 */
#include "files/preferences.h"

#include "files/preferences_file.h"

// Drops the block's raw values and version.
ProgramDefaults ReadPreferences(const std::string& path) { return files::ReadPreferencesFile(path).defaults; }

// Ranges are the caller's to keep: a frequency of 7 is written as given, then reads back as 1.
int WritePreferences(const std::string& path, std::string_view nameText, std::string_view rateText,
                     std::int16_t frequency, std::int16_t fixedPrincipal, std::int16_t fullPayout,
                     std::int16_t method) {
  // Starts fresh, not from `path`, so further preferences stay at their built-ins.
  files::PreferencesFile file;
  file.defaults.companyName = nameText;
  file.defaults.defaultRate = rateText;
  file.defaults.defaultFrequency = frequency;
  file.defaults.defaultFixedPrincipal = fixedPrincipal;
  file.defaults.defaultFullPayout = fullPayout;
  file.defaults.defaultMethod = method;
  return files::WritePreferencesFile(path, file);
}
