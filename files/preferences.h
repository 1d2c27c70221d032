// The program's defaults for the entry window and the calculator, and the
// preferences file that keeps them between runs: six lines, and after them
// the further preferences and any values a later program keeps there
// (files/preferences_file.h, files/further_preferences.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Kept in the current directory.
inline constexpr std::string_view kPreferencesFileName = "QRLPREFS.INI";

// One instance for the whole run, filled at start-up and changed only by a
// save: the preferences window's, or that of one further preference from
// the window that sets it. The members' initial values are the built-in
// defaults.
struct ProgramDefaults {
  std::string companyName;                 // as read; users remove the blanks
  std::string defaultRate = "0.00";        // as read; users remove the blanks
  std::int16_t defaultFrequency = 1;       // PaymentFrequency 1 to 6
  std::int16_t defaultFixedPrincipal = 0;  // check box 0 or 1
  std::int16_t defaultFullPayout = 1;      // check box 0 or 1
  std::int16_t defaultMethod = 0;          // InterestMethod 0 or 1
  // The further preferences, one member a row of FurtherPreferences(), each
  // starting at its row's builtIn.
  std::int16_t payoffBasis = 0;  // a payoff quote's year: 0 365 days, 1 360 days
  // The Truth in Lending disclosure at the head of the schedule report: 0 no, 1 yes.
  std::int16_t disclosureAtHead = 0;

  bool operator==(const ProgramDefaults&) const = default;
};

// Never fails: a missing or unreadable file gives the built-in defaults, and
// in a short or damaged file each item that cannot be read, or whose number
// is out of its range, keeps its built-in default. The further preferences
// are read too (files::ReadPreferencesFile).
ProgramDefaults ReadPreferences(const std::string& path);

// Writes the six lines alone, the two texts as typed, then the frequency,
// the two options and the method as number lines; values after the six
// lines are not kept (File, Preferences keeps them: it saves through
// files::WritePreferencesFile). Returns 0, or the operating system's error
// for the "Error During Save" message: EOVERFLOW, with the old file kept,
// for a text longer than files::kMaxLineLength.
int WritePreferences(const std::string& path, std::string_view nameText, std::string_view rateText,
                     std::int16_t frequency, std::int16_t fixedPrincipal, std::int16_t fullPayout, std::int16_t method);
