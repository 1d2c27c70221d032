// The report form: the printer's report into memory, nothing written out
// until the whole schedule stands; as text here it is made line by line.
#include "cli/form_writers.h"
#include "cli/report_text.h"
#include "disclosure/disclosure_text.h"
#include "schedule/printer_streams.h"
#include "schedule/schedule_report.h"

namespace quarlo::cli {

namespace {

std::optional<StoppingBox> Report(const FormRequest& loan, ScheduleReport& report) {
  if (loan.disclosureAtHead) {
    // The disclosure stands before the schedule: worked out first.
    ConfirmedLoan confirmed = ConfirmScheduleRequest(loan.request);
    if (confirmed.refusal) return confirmed.refusal;
    LoanDisclosure disclosure;
    if (auto refusal = DiscloseConfirmed(loan.request, confirmed, disclosure)) return refusal;
    if (report.Start() && report.WriteLead(DisclosureLines(disclosure, confirmed.terms.name), confirmed.terms.name))
      if (auto refusal = GenerateConfirmed(loan.request, confirmed, report)) return refusal;
  } else if (report.Start()) {
    if (auto refusal = WriteSchedule(loan.request, report)) return refusal;
  }
  report.Finish();
  return std::nullopt;
}

}  // namespace

std::optional<StoppingBox> WriteReport(const FormRequest& loan, std::string& out) {
  const std::size_t start = out.size();
  const PresentationHooks noHooks;
  MemoryPrinterStream printer;
  PlatformTextStream text(out);
  ScheduleReport report(loan.printerBytes ? static_cast<PrinterStream&>(printer) : text, noHooks);
  const std::optional<StoppingBox> refusal = Report(loan, report);
  if (refusal)
    out.resize(start);
  else if (loan.printerBytes)
    out += printer.bytes();
  return refusal;
}

}  // namespace quarlo::cli
