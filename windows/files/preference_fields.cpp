/*
 * Converts between the program's defaults and the plain values of the preferences window,
 * replacing out-of-range numbers on the way in and copying them unchecked on the way out.
 */
#include "windows/files/preference_fields.h"

#include "loan/loan_terms.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

// Both bounds count as inside: with 1 to 6, a stored 6 stays and a 7 gives builtIn.
std::int16_t InRange(std::int16_t value, int lowest, int highest, std::int16_t builtIn) {
  return value >= lowest && value <= highest ? value : builtIn;
}

}  // namespace

PreferenceFields FieldsFromDefaults(const ProgramDefaults& defaults) {
  const ProgramDefaults builtIn;
  PreferenceFields fields;
  fields.nameText = TrimBlanks(defaults.companyName);
  fields.rateText = TrimBlanks(defaults.defaultRate);
  // The window uses the frequency and the method as array indexes, so neither may leave here out
  // of range.
  fields.frequency = InRange(defaults.defaultFrequency, 1, 6, builtIn.defaultFrequency);
  fields.fixedPrincipal = InRange(defaults.defaultFixedPrincipal, 0, 1, builtIn.defaultFixedPrincipal);
  fields.fullPayout = InRange(defaults.defaultFullPayout, 0, 1, builtIn.defaultFullPayout);
  fields.method = InRange(defaults.defaultMethod, 0, 1, builtIn.defaultMethod);
  return fields;
}

// The by-value `defaults` is overwritten and returned, so the caller's own object stays unchanged.
ProgramDefaults DefaultsFromFields(const PreferenceFields& fields, ProgramDefaults defaults) {
  defaults.companyName = TrimBlanks(fields.nameText);
  defaults.defaultRate = TrimBlanks(fields.rateText);
  defaults.defaultFrequency = fields.frequency;
  defaults.defaultFixedPrincipal = fields.fixedPrincipal;
  defaults.defaultFullPayout = fields.fullPayout;
  defaults.defaultMethod = fields.method;
  return defaults;
}

std::optional<std::string> RateFieldText(std::string_view typed) { return FieldTextInPicture(typed, "#0.00"); }

bool RequiresExactDays(int frequency) {
  return frequency == static_cast<int>(PaymentFrequency::BiWeekly) ||
         frequency == static_cast<int>(PaymentFrequency::SemiMonthly);
}

}  // namespace quarlo
