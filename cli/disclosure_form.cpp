// The disclosure form: each loan's Truth in Lending disclosure, laid out as
// the Truth in Lending window prints it.
#include "cli/form_writers.h"
#include "cli/report_text.h"
#include "disclosure/disclosure_text.h"
#include "schedule/printer_streams.h"
#include "schedule/schedule_report.h"

namespace quarlo::cli {
namespace {

// The schedule is only worked through: the disclosure is made from it.
class NoScheduleWritten final : public ScheduleWriter {
 public:
  bool WriteHeading(const ScheduleHeading&) override { return true; }
  bool WritePaymentLine(const PaymentLine&) override { return true; }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals&) override { return true; }
};

}  // namespace

LoanOutput WriteDisclosure(const FormRequest& loan) {
  LoanOutput output;
  NoScheduleWritten schedule;
  LoanTerms terms;
  LoanDisclosure disclosure;
  output.refusal = WriteSchedule(loan.request, schedule, &terms, &disclosure);
  if (output.refusal) return output;
  const std::vector<std::string> lines = DisclosureLines(disclosure, terms.name);
  const PresentationHooks noHooks;
  MemoryPrinterStream printer;
  PlatformTextStream text;
  ScheduleReport report(loan.printerBytes ? static_cast<PrinterStream&>(printer) : text, noHooks);
  if (report.Start() && report.WriteLead(lines, terms.name)) report.WriteEnd();
  report.Finish();
  output.bytes = loan.printerBytes ? printer.bytes() : std::move(text.text());
  return output;
}

}  // namespace quarlo::cli
