// Further preferences made up for the tests, one of each kind, so that the
// machinery is tried without a preference a user would see. ProgramDefaults
// has no members of their own, so they stand on members the six lines hold
// (whose initial values are their defaults): a file's value for one of them
// wins over its line, and a save writes both the line and the value.
#pragma once

#include "files/further_preferences.h"

namespace made_up {

// clang-format off
inline constexpr files::PreferenceSpec kPreferences[] = {
    {.key = "test-switch", .kind = files::PreferenceKind::Switch, .builtIn = 0, .help = "a made-up switch",
     .member = &ProgramDefaults::defaultFixedPrincipal},
    {.key = "test-choice", .kind = files::PreferenceKind::Choice, .builtIn = 0, .help = "a made-up choice",
     .words = {"thirty", "exact"}, .member = &ProgramDefaults::defaultMethod},
    {.key = "test-number", .kind = files::PreferenceKind::Number, .builtIn = 1, .help = "a made-up number",
     .lowest = 1, .highest = 6, .member = &ProgramDefaults::defaultFrequency},
};
// clang-format on

inline const files::PreferenceSpec& Switch() { return kPreferences[0]; }
inline const files::PreferenceSpec& Choice() { return kPreferences[1]; }
inline const files::PreferenceSpec& Number() { return kPreferences[2]; }

}  // namespace made_up
