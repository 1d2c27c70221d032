// A schedule presentation from start to end on the screen or the printer:
// the device-level part of showing or printing a completed loan.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "loan/due_dates.h"
#include "loan/loan_terms.h"
#include "schedule/report_devices.h"

namespace quarlo {

// The entry window's texts the presentation needs, exactly as shown.
struct ScheduleFieldTexts {
  std::string_view amount;        // the loan amount field, for the heading
  std::string_view fundedDate;    // the funded date field, for the heading
  std::string_view firstDueDate;  // the first due date field, read back into the walk at the end
};

// The device for printDestination 0 (screen) or 1 (printer); the other may
// be null.
struct ScheduleDevices {
  TextScreen* screen = nullptr;
  PrinterStream* printer = nullptr;
};

// Lines a presentation puts before the schedule (a loan's disclosure, in
// PC characters: ScheduleReport::WriteLead), and the name their further
// printed pages are headed by. None by default.
struct ReportLead {
  std::span<const std::string> lines;
  std::string_view name;
};

// Presents the schedule of `terms` on the device `printDestination` names
// (0 screen, 1 printer; any other value presents nothing and changes
// nothing). Every path ends the same way: the printer is closed, the desktop
// given back, the printing notice closed, printDestination set to 0 (the
// next schedule goes to the screen unless chosen otherwise) and walk.serial
// set to the date in the first due date field (left alone if that text is
// no date). The walk and `lastHalf`, the program-wide day pair's working
// half, move as GenerateSchedule moves them. Failures, a record that is not
// complete among them, are shown in message boxes through `hooks`; nothing
// is thrown for them.
void PresentSchedule(const LoanTerms& terms, const ScheduleFieldTexts& fields, DueDateWalk& walk,
                     std::int16_t& lastHalf, std::int16_t& printDestination, const ScheduleDevices& devices,
                     const PresentationHooks& hooks, const ReportLead& lead = {});

// The lines of `lead` alone, presented as a schedule is (its pauses, its
// last prompt or form feed, its printer messages), with the same ends on
// every path but the walk's, which it never touches.
void PresentLines(const ReportLead& lead, std::int16_t& printDestination, const ScheduleDevices& devices,
                  const PresentationHooks& hooks);

}  // namespace quarlo
