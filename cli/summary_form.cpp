// The summary form: one CSV row a loan, with the report's totals and the
// Truth in Lending figures.
#include "charset/cp437.h"
#include "cli/command_options.h"
#include "cli/csv_reader.h"
#include "cli/form_writers.h"
#include "cli/schedule_csv.h"
#include "disclosure/annual_percentage_rate.h"
#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

// What the summary row takes from the schedule.
class SummaryFigures final : public ScheduleWriter {
 public:
  bool WriteHeading(const ScheduleHeading& heading) override {
    name = heading.name;
    return true;
  }
  bool WritePaymentLine(const PaymentLine& line) override {
    // A month a payment plan skips is no payment.
    if (line.skipped) return true;
    ++payments;
    lastDue = line.dueDate;
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals& t) override {
    totals = t;
    return true;
  }

  std::string name;
  int payments = 0;
  DayNumber lastDue = 0;
  ScheduleTotals totals;
};

void AppendRate(std::string& row, const AprResult& rate) {
  if (rate.solved()) AppendCents(row, RoundedPercent(rate.rate));
}

std::string SummaryRow(std::string_view source, const LoanTerms& terms, const SummaryFigures& figures,
                       const LoanDisclosure& d) {
  std::string row;
  AppendCsvField(row, source);
  row += ',';
  AppendCsvField(row, cp437::ToUtf8(figures.name));
  row += ',';
  AppendCents(row, terms.principal);
  row += ',';
  AppendCents(row, StoreDouble(static_cast<long double>(terms.annualRate) * 100));
  row += ',';
  // The heading's names are the option's words in capitals.
  row += Lowered(terms.frequencyName);
  row += ',';
  row += std::to_string(figures.payments);
  row += ',';
  AppendCents(row, terms.payment);
  row += ',';
  AppendCents(row, figures.totals.totalInterest);
  row += ',';
  AppendCents(row, figures.totals.totalPayments);
  row += ',';
  if (figures.payments > 0) AppendIsoDate(row, figures.lastDue);
  row += ',';
  AppendRate(row, d.apr);
  row += ',';
  AppendRate(row, d.aprc);
  row += ',';
  AppendCents(row, d.financeCharge);
  row += ',';
  AppendCents(row, d.amountFinanced);
  row += "\r\n";
  return row;
}

}  // namespace

LoanOutput WriteSummary(const FormRequest& loan) {
  LoanOutput output;
  SummaryFigures figures;
  LoanTerms terms;
  thread_local LoanDisclosure disclosure;  // its memory serves the thread's next loan
  output.refusal = WriteSchedule(loan.request, figures, &terms, &disclosure);
  if (!output.refusal) output.bytes = SummaryRow(loan.source, terms, figures, disclosure);
  return output;
}

}  // namespace quarlo::cli
