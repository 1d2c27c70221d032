#include "windows/shared/preference_save.h"

#include <cerrno>

#include "files/preferences_file.h"
#include "files/preferences_location.h"
#include "toolkit/toolkit.h"
#include "windows/shared/program_state.h"

namespace quarlo {

// The writer refuses a name too long to be read back at the next start;
// the user hears of it as an overflow.
std::string PreferencesSaveFailureText(int osError) {
  if (osError == EOVERFLOW) return tk::ErrorDescription(tk::RuntimeError::Overflow);
  return tk::ErrorDescription(tk::ErrorFromErrno(osError));
}

void TellPreferencesSaveFailed(int osError) {
  tk::Beep();
  tk::MsgBox(PreferencesSaveFailureText(osError), tk::kOkOnly, "Error During Save");
}

bool SavePreference(ProgramState& state, std::int16_t ProgramDefaults::*member, std::int16_t value,
                    std::span<const files::PreferenceSpec> table) {
  const files::PreferenceSpec& row = files::PreferenceOf(member, table);
  const files::PreferencesSaveTarget target = files::PreparePreferencesSave(files::ProcessPreferencesPlaces());
  const int failure = target.error != 0 ? target.error : files::SavePreferenceValue(target.path, row, value, table);
  if (failure != 0) {
    TellPreferencesSaveFailed(failure);
    return false;
  }
  state.defaults.*member = files::AllowedPreferenceValue(row, value);
  return true;
}

}  // namespace quarlo
