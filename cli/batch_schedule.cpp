#include "cli/batch_schedule.h"

#include <exception>

#include "cli/report_text.h"
#include "cli/schedule_csv.h"
#include "schedule/generate_schedule.h"
#include "schedule/printer_streams.h"
#include "schedule/schedule_report.h"

namespace quarlo::cli {
namespace {

StoppingBox ErrorBox(std::string text) { return StoppingBox{std::move(text), "ERROR", false}; }

ScheduleResult Refused(StoppingBox box) {
  ScheduleResult result;
  result.refusal = std::move(box);
  return result;
}

}  // namespace

ConfirmedLoan ConfirmScheduleRequest(const ScheduleRequest& request) {
  ConfirmedLoan loan;
  loan.dueDays = request.dueDays;
  BatchAnswers answers(request.answerYes);
  const LoanEntryOutcome outcome = ConfirmLoanEntry(request.entry, loan.terms, loan.walk, loan.dueDays, answers);
  if (!outcome.complete)
    loan.refusal = answers.stoppedAt() ? *answers.stoppedAt() : ErrorBox("The loan was not accepted.");
  return loan;
}

std::optional<StoppingBox> GenerateConfirmed(const ScheduleRequest& request, ConfirmedLoan& loan,
                                             ScheduleWriter& writer) {
  // The heading shows the amount and funded date fields as they stand; the
  // step writes only the term, the first due date and the payment.
  try {
    GenerateSchedule(loan.terms, request.entry.amount, request.entry.funded, loan.walk, loan.dueDays.lastHalf, writer);
  } catch (const std::exception& failure) {
    return ErrorBox(failure.what());
  }
  return std::nullopt;
}

void StartFromLoanFile(ScheduleRequest& request, const files::LoanFileFields& file, const ProgramDefaults& defaults) {
  request.entry = EntryOfLoanFile(file, NewEntry(defaults));
  ApplyDayPair(request.dueDays, file.pairIndex);
}

ScheduleResult ProduceSchedule(const ScheduleRequest& request) {
  ConfirmedLoan loan = ConfirmScheduleRequest(request);
  if (loan.refusal) return Refused(*loan.refusal);

  if (request.format == ScheduleFormat::Csv) {
    ScheduleCsv csv;
    if (auto failure = GenerateConfirmed(request, loan, csv)) return Refused(*failure);
    return {csv.bytes(), {}};
  }
  // The printer's report into memory: nothing is written out until the
  // whole schedule stands. As text here it is made line by line.
  const PresentationHooks noHooks;
  MemoryPrinterStream printer;
  PlatformTextStream text;
  const bool printerForm = request.format == ScheduleFormat::PrinterText;
  ScheduleReport report(printerForm ? static_cast<PrinterStream&>(printer) : text, noHooks);
  if (report.Start()) {
    if (auto failure = GenerateConfirmed(request, loan, report)) return Refused(*failure);
  }
  report.Finish();
  if (printerForm) return {printer.bytes(), {}};
  return {std::move(text.text()), {}};
}

}  // namespace quarlo::cli
