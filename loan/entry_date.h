// A date typed into one of the entry window's date fields (the first due
// date, the funded date).
#pragma once

#include <optional>
#include <string_view>

#include "loan/calendar.h"

namespace quarlo {

// The date in a field, or none when the field holds no date: text of fewer
// than 6 characters once the blanks around it are taken off is turned away
// without being read ("1/5/9"); anything else is read with ParseDate.
std::optional<DayNumber> ReadEntryDate(std::string_view text);

// A date given on the command line: what a date field reads, or the ISO
// form YYYY-MM-DD that the CSV schedule writes (four-digit year, two-digit
// month and day, blanks around it allowed), in the calendar's years.
std::optional<DayNumber> ReadOptionDate(std::string_view text);

}  // namespace quarlo
