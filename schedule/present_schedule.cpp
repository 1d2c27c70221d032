/*
 * Frames one schedule with its surroundings. The device is checked before any hook runs; then the
 * desktop is put aside and the items are generated into a ScheduleReport. The closing steps follow
 * whether generation ran through, stopped early or threw a std::exception.
 */
#include "schedule/present_schedule.h"

#include <exception>
#include <stdexcept>

#include "schedule/generate_schedule.h"
#include "schedule/schedule_report.h"

namespace quarlo {
namespace {

void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

void PresentSchedule(const LoanTerms& terms, const ScheduleFieldTexts& fields, DueDateWalk& walk,
                     std::int16_t& lastHalf, std::int16_t& printDestination, const ScheduleDevices& devices,
                     const PresentationHooks& hooks) {
  if (printDestination != 0 && printDestination != 1) return;
  const bool printing = printDestination == 1;
  if (printing ? devices.printer == nullptr : devices.screen == nullptr)
    throw std::invalid_argument("no device for the print destination");

  if (printing) Run(hooks.showPrintingNotice);
  Run(hooks.putDesktopAside);
  ScheduleReport report = printing ? ScheduleReport(*devices.printer, hooks) : ScheduleReport(*devices.screen, hooks);
  if (report.Start()) {
    try {
      GenerateSchedule(terms, fields.amount, fields.fundedDate, walk, lastHalf, report);
    } catch (const std::exception& failure) {
      // Esc and printer failures end inside the report; what arrives here is some other exception.
      // Reporting it also makes Finish abandon the print job.
      report.ReportFailure(failure.what());
    }
  }

  report.Finish();
  Run(hooks.restoreDesktop);
  if (printing) Run(hooks.closePrintingNotice);
  printDestination = 0;
  // Comes after GenerateSchedule, which moves this same walk.
  if (const auto firstDue = ParseDate(fields.firstDueDate)) walk.serial = *firstDue;
}

}  // namespace quarlo
