// Typed dates of any bytes, as the entry window's date fields and the
// command line's date options read them. A
// date that reads is a day of the calendar, written as "mm/dd/yyyy" it reads
// back as the same day, and as "mm/dd/yy" too where a two-digit year means
// it (1979 to 2078). The year, month and day taken from the end of the input
// also go to MakeDate, whose carries must agree with the calendar.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "loan/calendar.h"
#include "loan/entry_date.h"
#include "property.h"

namespace {

using quarlo::DayNumber;

std::string Day(std::optional<DayNumber> day) { return day ? std::to_string(*day) : "none"; }

void CheckDateRead(std::string_view text, std::optional<DayNumber> day) {
  if (!day) return;
  fuzz::Require(quarlo::IsCalendarDay(*day), "a date read lies in the calendar",
                [&] { return fuzz::Shown(text) + " " + Day(day); });
  const std::string written = quarlo::FormatDate(*day);
  const std::optional<DayNumber> back = quarlo::ParseDate(written);
  fuzz::Require(back == day, "a date read, written, reads back the same day",
                [&] { return fuzz::Shown(text) + " -> " + written + " -> " + Day(back); });
  fuzz::Require(quarlo::ReadEntryDate(written) == day, "the written date reads in a date field");

  const std::string shortForm = quarlo::FormatDate(*day, "mm/dd/yy");
  const std::optional<DayNumber> shortBack = quarlo::ParseDate(shortForm);
  const int year = quarlo::YearOf(*day);
  if (year >= 1979) {
    fuzz::Require(shortBack == day, "a two-digit year from 1979 on reads back the same day",
                  [&] { return shortForm + " -> " + Day(shortBack); });
  } else {
    fuzz::Require(shortBack != day, "a two-digit year before 1979 reads as another century", [&] { return shortForm; });
  }
  fuzz::Require(quarlo::MakeDate(year, quarlo::MonthOf(*day), quarlo::DayOf(*day)) == *day,
                "the parts of a day make the same day");
}

void CheckMakeDate(int year, int month, int day) {
  DayNumber made = 0;
  try {
    made = quarlo::MakeDate(year, month, day);
  } catch (const quarlo::CalendarError&) {
    return;
  }
  const auto shown = [&] { return std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day); };
  fuzz::Require(quarlo::IsCalendarDay(made), "MakeDate gives a day of the calendar", shown);
  if (month >= 1 && month <= 12 && day >= 1 && day <= quarlo::DaysInMonth(year, month)) {
    fuzz::Require(quarlo::YearOf(made) == year && quarlo::MonthOf(made) == month && quarlo::DayOf(made) == day,
                  "a date that exists is made as it stands", shown);
  }
  // The excess days carry on from the first of the month.
  try {
    const DayNumber first = quarlo::MakeDate(year, month, 1);
    fuzz::Require(static_cast<std::int64_t>(made) - first == static_cast<std::int64_t>(day) - 1,
                  "the days carry on from the first of the month", shown);
  } catch (const quarlo::CalendarError&) {
    // The first of that month lies outside the calendar, the day inside.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<DayNumber> parsed = quarlo::ParseDate(text);
  CheckDateRead(text, parsed);
  const std::optional<DayNumber> entered = quarlo::ReadEntryDate(text);
  CheckDateRead(text, entered);
  // A field refuses only what is too short to be a date; what it reads, it
  // reads as any typed date.
  fuzz::Require(!entered || entered == parsed, "a date field reads a date as ParseDate does");
  // An option date is a field's date or YYYY-MM-DD; the day it reads, in
  // that form, reads back as the same day.
  const std::optional<DayNumber> option = quarlo::ReadOptionDate(text);
  CheckDateRead(text, option);
  fuzz::Require(!entered || option == entered, "an option reads a field's date as the field does");
  if (option) {
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", quarlo::YearOf(*option), quarlo::MonthOf(*option),
                  quarlo::DayOf(*option));
    fuzz::Require(quarlo::ReadOptionDate(iso) == option, "a day written YYYY-MM-DD reads back the same day",
                  [&] { return fuzz::Shown(text) + " -> " + iso; });
  }

  FuzzedDataProvider provider(data, size);
  // Mostly dates around the calendar with months and days to carry; now
  // and then any int at all.
  const bool anyInt = provider.ConsumeBool();
  const auto take = [&](int low, int high) {
    return anyInt ? provider.ConsumeIntegral<int>() : provider.ConsumeIntegralInRange<int>(low, high);
  };
  const int year = take(1700, 2100);
  const int month = take(-40, 40);
  const int day = take(-1000, 1000);
  CheckMakeDate(year, month, day);
  return 0;
}
