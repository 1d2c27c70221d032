#include "loan/entry_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quarlo {
namespace {

TEST(EntryDate, ShortTextIsTurnedAwayBeforeItIsRead) {
  struct Case {
    const char* text;
    std::optional<std::string> date;  // as the field is rewritten
  };
  const Case cases[] = {
      {"1/5/96", "01/05/1996"},     {"  1/5/96 ", "01/05/1996"},
      {"03-06-1996", "03/06/1996"}, {"1/5/9", std::nullopt},  // a date, but too short for the field
      {" 1/5/9  ", std::nullopt},                             // the blanks around it do not count
      {"", std::nullopt},           {"      ", std::nullopt},
      {"mm/dd/yyyy", std::nullopt}, {"2/30/1996", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DayNumber> date = ReadEntryDate(c.text);
    ASSERT_EQ(date.has_value(), c.date.has_value());
    if (date) {
      EXPECT_EQ(FormatDate(*date), *c.date);
    }
  }
}

// The command line also takes the CSV's own form, with the same checks.
TEST(EntryDate, AnOptionDateIsAFieldDateOrAnIsoDate) {
  struct Case {
    const char* text;
    std::optional<std::string> date;
  };
  const Case cases[] = {
      {"1996-03-01", "03/01/1996"},  {" 2078-12-31 ", "12/31/2078"}, {"1753-01-01", "01/01/1753"},
      {"3/1/96", "03/01/1996"},      {"03-01-1996", "03/01/1996"},  // month first, as a field reads it
      {"1996-02-30", std::nullopt},  {"1996-13-01", std::nullopt},   {"1752-12-31", std::nullopt},
      {"2079-01-01", std::nullopt},  {"1996-3-1", std::nullopt},     {"96-03-01", std::nullopt},
      {"1996-03-01x", std::nullopt}, {"1996/03/01", std::nullopt},   {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DayNumber> date = ReadOptionDate(c.text);
    ASSERT_EQ(date.has_value(), c.date.has_value());
    if (date) {
      EXPECT_EQ(FormatDate(*date), *c.date);
    }
  }
}

}  // namespace
}  // namespace quarlo
