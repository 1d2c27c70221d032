// Where the preferences file lives: the current directory's QRLPREFS.INI
// (stored files and habits rely on it), else the user's own one under the
// per-user configuration folder, so that a program started from any folder
// (or from a launcher in the home folder) finds the same defaults.
#pragma once

#include <optional>
#include <string>

#include "files/preferences.h"

namespace files {

// The places a preferences file is looked for, in order. Paths are in the
// PC character set, like all of the program's text.
struct PreferencesPlaces {
  std::string currentDirectoryFile = "QRLPREFS.INI";  // relative: wherever the program runs
  // $XDG_CONFIG_HOME/quarlo/QRLPREFS.INI, else ~/.config/quarlo/QRLPREFS.INI;
  // none without a home folder (or with one the PC character set cannot name).
  std::optional<std::string> userFile;
};

// The places for the given environment values (null when unset): an
// XDG_CONFIG_HOME that is empty or not absolute is passed over, as the
// per-user configuration rules say; so is a HOME that is empty.
PreferencesPlaces PreferencesPlacesFor(const char* xdgConfigHome, const char* home);
// The places for this process (XDG_CONFIG_HOME, HOME, else the password
// database's home folder).
PreferencesPlaces ProcessPreferencesPlaces();

// The first place holding a file that can be opened for reading (not a
// folder); none when neither does: the built-in defaults apply.
std::optional<std::string> FindPreferencesFile(const PreferencesPlaces& places);

// The preferences to start from: the file found, else the built-in defaults.
ProgramDefaults ReadFoundPreferences(const PreferencesPlaces& places);

// Where a save of the preferences goes: the file that FindPreferencesFile
// finds (so a save lands where the next start reads), else the per-user
// file, whose folders are made (0700) when missing; without a per-user
// place, the current directory's file. `error` is 0, or the operating
// system's error when a folder could not be made (nothing is written then).
struct PreferencesSaveTarget {
  std::string path;
  int error = 0;
};
PreferencesSaveTarget PreparePreferencesSave(const PreferencesPlaces& places);

}  // namespace files
