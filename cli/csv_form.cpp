// The CSV form: the payment records, alone under their own header, or in a
// run after the loan's source and name.
#include "charset/cp437.h"
#include "cli/csv_reader.h"
#include "cli/form_writers.h"
#include "cli/schedule_csv.h"

namespace quarlo::cli {
namespace {

// The payment records, each after the loan's source and name.
class LabelledRows final : public ScheduleWriter {
 public:
  LabelledRows(std::string& out, std::string_view source) : out_(out) {
    AppendCsvField(label_, source);
    label_ += ',';
  }

  bool WriteHeading(const ScheduleHeading& heading) override {
    AppendCsvField(label_, cp437::ToUtf8(heading.name));
    label_ += ',';
    // A record is about sixty bytes: room for the whole schedule at once.
    out_.reserve(out_.size() +
                 static_cast<std::size_t>(heading.paymentCount > 0 ? heading.paymentCount : 0) * (label_.size() + 64));
    return true;
  }
  bool WritePaymentLine(const PaymentLine& line) override {
    out_ += label_;
    AppendPaymentRecord(out_, numbers_.Next(line), line);
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals&) override { return true; }

 private:
  std::string& out_;
  std::string label_;
  PaymentNumbers numbers_;
};

}  // namespace

LoanOutput WriteCsv(const FormRequest& loan) {
  LoanOutput output;
  if (loan.alone) {
    ScheduleCsv csv;
    output.refusal = WriteSchedule(loan.request, csv);
    if (!output.refusal) output.bytes = csv.bytes();
  } else {
    LabelledRows rows(output.bytes, loan.source);
    output.refusal = WriteSchedule(loan.request, rows);
    if (output.refusal) output.bytes.clear();
  }
  return output;
}

}  // namespace quarlo::cli
