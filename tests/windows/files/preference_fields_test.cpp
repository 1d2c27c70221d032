// The plain rules of the preferences window: the rate field's rewrite, the
// blanks of the two texts, and defaults no option could show.
#include "windows/files/preference_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using quarlo::PreferenceFields;

TEST(RateFieldText, LeadingNumberInTwoDecimals) {
  struct Case {
    const char* typed;
    std::optional<std::string> shown;
  } cases[] = {
      {"9.5", "9.50"},          {"abc", "0.00"},         {"", "0.00"},
      {"  12.345", "12.35"},                                                  // halves away from 0, as typed
      {".5", "0.50"},                                                         // a digit before the point always
      {"1,250.75", "1.00"},                                                   // the number ends at the comma
      {"8.25%", "8.25"},        {"-3", "-3.00"},         {"-0.001", "0.00"},  // no minus sign on a zero
      {"1e3", "1000.00"},       {"1e999", std::nullopt},                      // beyond any number the field could hold
      {"-1e999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(quarlo::RateFieldText(c.typed), c.shown) << '"' << c.typed << '"';
}

TEST(PreferenceFields, TextsLoseOnlyTheirOuterBlanks) {
  struct Case {
    const char* text;
    const char* trimmed;
  } cases[] = {{"", ""},
               {"   ", ""},
               {"  Acme Lending  ", "Acme Lending"},
               {"A  B", "A  B"},
               {"\tAcme\t", "\tAcme\t"},
               {"\x8e\x99 ", "\x8e\x99"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(quarlo::TrimBlanks(c.text), c.trimmed);
    // Both ways between the window and the defaults.
    const ProgramDefaults saved = quarlo::DefaultsFromFields({c.text, c.text, 2, 1, 0, 1});
    EXPECT_EQ(saved, (ProgramDefaults{c.trimmed, c.trimmed, 2, 1, 0, 1}));
    EXPECT_EQ(quarlo::FieldsFromDefaults({c.text, c.text, 2, 1, 0, 1}),
              (PreferenceFields{c.trimmed, c.trimmed, 2, 1, 0, 1}));
  }
}

// The file's reader keeps its numbers in range; defaults set any other way
// must still select an option the window has.
TEST(PreferenceFields, ItemsOutOfRangeShowTheirBuiltInDefaults) {
  struct Case {
    ProgramDefaults defaults;
    PreferenceFields shown;
  } cases[] = {
      {{"A", "1.00", 6, 1, 0, 1}, {"A", "1.00", 6, 1, 0, 1}},
      {{"A", "1.00", 0, 2, -1, 2}, {"A", "1.00", 1, 0, 1, 0}},
      {{"A", "1.00", 7, -1, 2, -1}, {"A", "1.00", 1, 0, 1, 0}},
      {{"A", "1.00", -32768, 32767, 32767, -32768}, {"A", "1.00", 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaults.defaultFrequency);
    EXPECT_EQ(quarlo::FieldsFromDefaults(c.defaults), c.shown);
  }
}

}  // namespace
