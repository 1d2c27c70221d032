#include "cli/batch_schedule.h"

#include <exception>

#include "cli/report_text.h"
#include "cli/schedule_csv.h"
#include "schedule/generate_schedule.h"
#include "schedule/printer_streams.h"
#include "schedule/schedule_report.h"

namespace quarlo::cli {
namespace {

ScheduleResult Refused(std::string text) {
  ScheduleResult result;
  result.refusal = StoppingBox{std::move(text), "ERROR", false};
  return result;
}

}  // namespace

ScheduleResult ProduceSchedule(const ScheduleRequest& request) {
  LoanTerms terms;
  DueDateWalk walk;
  SemiMonthlyDueDays dueDays = request.dueDays;
  BatchAnswers answers(request.answerYes);
  const LoanEntryOutcome outcome = ConfirmLoanEntry(request.entry, terms, walk, dueDays, answers);
  if (!outcome.complete) {
    if (!answers.stoppedAt()) return Refused("The loan was not accepted.");
    ScheduleResult result;
    result.refusal = *answers.stoppedAt();
    return result;
  }

  // The heading shows the amount and funded date fields as they stand; the
  // step writes only the term, the first due date and the payment.
  const std::string& amountText = request.entry.amount;
  const std::string& fundedText = request.entry.funded;
  try {
    if (request.format == ScheduleFormat::Csv) {
      ScheduleCsv csv;
      GenerateSchedule(terms, amountText, fundedText, walk, dueDays.lastHalf, csv);
      return {csv.bytes(), {}};
    }
    // The printer's report into memory: nothing is written out until the
    // whole schedule stands.
    const PresentationHooks noHooks;
    MemoryPrinterStream printer;
    ScheduleReport report(printer, noHooks);
    if (report.Start()) GenerateSchedule(terms, amountText, fundedText, walk, dueDays.lastHalf, report);
    report.Finish();
    if (request.format == ScheduleFormat::PrinterText) return {printer.bytes(), {}};
    return {PlatformReportText(printer.bytes()), {}};
  } catch (const std::exception& failure) {
    return Refused(failure.what());
  }
}

}  // namespace quarlo::cli
