// What the preferences window holds, as plain data, and the rules it keeps:
// how the defaults fill it, how the rate field is rewritten, which
// frequencies need the exact-days method, and what a save makes of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "loan/field_text.h"  // TrimBlanks, as the window takes the two texts

#include "files/preferences.h"

namespace quarlo {

// The window's fields as the user left them: the texts as typed or shown,
// the selected frequency option (1 to 6), the two check boxes (0 or 1) and
// the selected method option (0 or 1). These are the six lines of a save.
struct PreferenceFields {
  std::string nameText;
  std::string rateText = "0.00";
  std::int16_t frequency = 1;
  std::int16_t fixedPrincipal = 0;
  std::int16_t fullPayout = 1;
  std::int16_t method = 0;

  bool operator==(const PreferenceFields&) const = default;
};

// What the window shows for the defaults in force: the texts without their
// blanks; an item out of its range (which no option button or check box
// could show) takes its built-in default.
PreferenceFields FieldsFromDefaults(const ProgramDefaults& defaults);

// What a save puts into the program's defaults: the texts without their
// blanks, the numbers as they are; what the window does not show (the
// further preferences) as `defaults` holds it.
ProgramDefaults DefaultsFromFields(const PreferenceFields& fields, ProgramDefaults defaults = {});

// The rate field as it reads once left: its leading number in "#0.00"
// ("9.5" gives "9.50", text without a leading number "0.00"). None when the
// number is too large to be held at all ("1e999"): the caller reports an
// overflow rather than show a rate that is not the one typed.
std::optional<std::string> RateFieldText(std::string_view typed);

// Bi-weekly and semi-monthly schedules count interest by exact days.
bool RequiresExactDays(int frequency);

}  // namespace quarlo
