// The report form: the printer's report into memory, nothing written out
// until the whole schedule stands; as text here it is made line by line.
#include "cli/form_writers.h"
#include "cli/report_text.h"
#include "disclosure/disclosure_text.h"
#include "schedule/printer_streams.h"
#include "schedule/schedule_report.h"

namespace quarlo::cli {

LoanOutput WriteReport(const FormRequest& loan) {
  LoanOutput output;
  const PresentationHooks noHooks;
  MemoryPrinterStream printer;
  PlatformTextStream text;
  ScheduleReport report(loan.printerBytes ? static_cast<PrinterStream&>(printer) : text, noHooks);
  if (loan.disclosureAtHead) {
    // The disclosure stands before the schedule: worked out first.
    ConfirmedLoan confirmed = ConfirmScheduleRequest(loan.request);
    if ((output.refusal = confirmed.refusal)) return output;
    LoanDisclosure disclosure;
    if ((output.refusal = DiscloseConfirmed(loan.request, confirmed, disclosure))) return output;
    if (report.Start() && report.WriteLead(DisclosureLines(disclosure, confirmed.terms.name), confirmed.terms.name))
      if ((output.refusal = GenerateConfirmed(loan.request, confirmed, report))) return output;
  } else if (report.Start()) {
    output.refusal = WriteSchedule(loan.request, report);
    if (output.refusal) return output;
  }
  report.Finish();
  output.bytes = loan.printerBytes ? printer.bytes() : std::move(text.text());
  return output;
}

}  // namespace quarlo::cli
