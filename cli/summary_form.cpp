// The summary form: one CSV row a loan, with the report's totals.
#include "charset/cp437.h"
#include "cli/command_options.h"
#include "cli/csv_reader.h"
#include "cli/form_writers.h"
#include "cli/schedule_csv.h"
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

std::string SummaryRow(std::string_view source, const LoanTerms& terms, const SummaryFigures& figures) {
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
  row += "\r\n";
  return row;
}

}  // namespace

LoanOutput WriteSummary(const FormRequest& loan) {
  LoanOutput output;
  SummaryFigures figures;
  LoanTerms terms;
  output.refusal = WriteSchedule(loan.request, figures, &terms);
  if (!output.refusal) output.bytes = SummaryRow(loan.source, terms, figures);
  return output;
}

}  // namespace quarlo::cli
