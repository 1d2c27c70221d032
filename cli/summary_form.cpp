// The summary form: one CSV row a loan, with the report's totals and the
// Truth in Lending figures.
#include <charconv>

#include "charset/cp437.h"
#include "cli/command_options.h"
#include "cli/csv_reader.h"
#include "cli/form_writers.h"
#include "cli/record_buffer.h"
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

// A rate in percent to two decimals; nothing for a loan without one.
char* PutRate(char* at, const AprResult& rate) { return rate.solved() ? PutCents(at, RoundedPercent(rate.rate)) : at; }

// The row made whole in place at the end of `row`.
void AddSummaryRow(std::string& row, std::string_view source, const LoanTerms& terms, const SummaryFigures& figures,
                   const LoanDisclosure& d) {
  const std::string name = cp437::ToUtf8(figures.name);
  // The heading's names are the option's words in capitals.
  const std::string frequency = Lowered(terms.frequencyName);
  constexpr std::size_t kAmounts = 9;
  RecordBuffer record(row);
  char* at = record.Room(CsvFieldRoom(source) + CsvFieldRoom(name) + frequency.size() +
                         kAmounts * (kMaxCentsBytes + 1) + 11 + 10 + 8);
  at = PutCsvField(at, source);
  *at++ = ',';
  at = PutCsvField(at, name);
  *at++ = ',';
  at = PutCents(at, terms.principal);
  *at++ = ',';
  at = PutCents(at, StoreDouble(static_cast<long double>(terms.annualRate) * 100));
  *at++ = ',';
  at = PutText(at, frequency);
  *at++ = ',';
  at = std::to_chars(at, at + 11, figures.payments).ptr;
  *at++ = ',';
  at = PutCents(at, terms.payment);
  *at++ = ',';
  at = PutCents(at, figures.totals.totalInterest);
  *at++ = ',';
  at = PutCents(at, figures.totals.totalPayments);
  *at++ = ',';
  if (figures.payments > 0) at = PutIsoDate(at, figures.lastDue);
  *at++ = ',';
  at = PutRate(at, d.apr);
  *at++ = ',';
  at = PutRate(at, d.aprc);
  *at++ = ',';
  at = PutCents(at, d.financeCharge);
  *at++ = ',';
  at = PutCents(at, d.amountFinanced);
  record.Took(PutText(at, "\r\n"));
}

}  // namespace

std::optional<StoppingBox> WriteSummary(const FormRequest& loan, std::string& out) {
  SummaryFigures figures;
  LoanTerms terms;
  thread_local LoanDisclosure disclosure;  // its memory serves the thread's next loan
  auto refusal = WriteSchedule(loan.request, figures, &terms, &disclosure);
  if (!refusal) AddSummaryRow(out, loan.source, terms, figures, disclosure);
  return refusal;
}

}  // namespace quarlo::cli
