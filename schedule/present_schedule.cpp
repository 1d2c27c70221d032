/*
 * Wraps the writing of a report in fixed opening and closing steps, so that the desktop and the
 * printing notice are put back even when the body fails. Both public functions pass Present a body
 * that writes to the ScheduleReport it starts; one goes on from the lead lines to the schedule,
 * the other ends after them. A missing device is refused before the first hook runs, so nothing
 * then needs undoing.
 */
#include "schedule/present_schedule.h"

#include <exception>
#include <functional>
#include <stdexcept>

#include "schedule/generate_schedule.h"
#include "schedule/schedule_report.h"

namespace quarlo {
namespace {

void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

// The report on the device printDestination names, from start to end:
// `body` writes what it holds once the report has started.
void Present(std::int16_t& printDestination, const ScheduleDevices& devices, const PresentationHooks& hooks,
             const std::function<void(ScheduleReport&)>& body) {
  const bool printing = printDestination == 1;
  if (printing ? devices.printer == nullptr : devices.screen == nullptr)
    throw std::invalid_argument("no device for the print destination");

  if (printing) Run(hooks.showPrintingNotice);
  Run(hooks.putDesktopAside);
  ScheduleReport report = printing ? ScheduleReport(*devices.printer, hooks) : ScheduleReport(*devices.screen, hooks);
  // When Start answers false the body is passed over, but the closing steps still run.
  if (report.Start()) {
    // A failure is caught here and reported while the report is still open; let through, it would
    // skip Finish and the hooks after it.
    try {
      body(report);
    } catch (const std::exception& failure) {
      report.ReportFailure(failure.what());
    }
  }

  report.Finish();
  Run(hooks.restoreDesktop);
  if (printing) Run(hooks.closePrintingNotice);
  printDestination = 0;
}

}  // namespace

void PresentSchedule(const LoanTerms& terms, const ScheduleFieldTexts& fields, DueDateWalk& walk,
                     std::int16_t& lastHalf, std::int16_t& printDestination, const ScheduleDevices& devices,
                     const PresentationHooks& hooks, const ReportLead& lead) {
  if (printDestination != 0 && printDestination != 1) return;
  Present(printDestination, devices, hooks, [&](ScheduleReport& report) {
    // A lead that could not be written in full ends the presentation before the schedule is
    // generated.
    if (!lead.lines.empty() && !report.WriteLead(lead.lines, lead.name)) return;
    GenerateSchedule(terms, fields.amount, fields.fundedDate, walk, lastHalf, report);
  });
  // Comes after Present because GenerateSchedule moves the same walk and would overwrite the date.
  if (const auto firstDue = ParseDate(fields.firstDueDate)) walk.serial = *firstDue;
}

void PresentLines(const ReportLead& lead, std::int16_t& printDestination, const ScheduleDevices& devices,
                  const PresentationHooks& hooks) {
  if (printDestination != 0 && printDestination != 1) return;
  Present(printDestination, devices, hooks, [&](ScheduleReport& report) {
    if (report.WriteLead(lead.lines, lead.name)) report.WriteEnd();
  });
}

}  // namespace quarlo
