// Saving the preferences from a window: where the save goes, and what the
// user is told when it fails. File, Preferences saves its six lines this
// way; a window that sets one of the further preferences (a check box of
// its own) saves that one alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/further_preferences.h"
#include "files/preferences.h"

namespace quarlo {

struct ProgramState;

// The text of the "Error During Save" box for an operating system's error;
// EOVERFLOW, a text too long to be read back, is told as an overflow.
std::string PreferencesSaveFailureText(int osError);

// The failure told: a beep and the "Error During Save" box, OK only.
void TellPreferencesSaveFailed(int osError);

// Sets the further preference held by `member` to `value` and saves it
// where File, Preferences saves (the file the preferences came from, else
// the user's own, its folders made), the rest of that file as it stands,
// in one piece: a temporary file beside it replaces it once complete, with
// its mode and owner. True when saved, the program's defaults then holding
// the new value. A failed save is told as File, Preferences tells it and
// returns false: the file and the program's defaults are as they were, and
// the window should show the value in force again. `member` must be a
// row's of `table` (std::out_of_range otherwise).
bool SavePreference(ProgramState& state, std::int16_t ProgramDefaults::*member, std::int16_t value,
                    std::span<const files::PreferenceSpec> table = files::FurtherPreferences());

}  // namespace quarlo
