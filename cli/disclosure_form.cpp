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

std::optional<StoppingBox> WriteDisclosure(const FormRequest& loan, std::string& out) {
  NoScheduleWritten schedule;
  LoanTerms terms;
  LoanDisclosure disclosure;
  if (auto refusal = WriteSchedule(loan.request, schedule, &terms, &disclosure)) return refusal;
  const std::vector<std::string> lines = DisclosureLines(disclosure, terms.name);
  const PresentationHooks noHooks;
  MemoryPrinterStream printer;
  PlatformTextStream text(out);
  ScheduleReport report(loan.printerBytes ? static_cast<PrinterStream&>(printer) : text, noHooks);
  if (report.Start() && report.WriteLead(lines, terms.name)) report.WriteEnd();
  report.Finish();
  if (loan.printerBytes) out += printer.bytes();
  return std::nullopt;
}

}  // namespace quarlo::cli
