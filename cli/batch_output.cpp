/*
 * Turns one loan into its part of a batch's output: a text report, labelled CSV records or a
 * summary row. ProduceBatchPart hands the text forms to ProduceSchedule. For the other two it
 * confirms the request, then has GenerateConfirmed drive a writer: LabelledRows appends records as
 * they arrive, while SummaryFigures only gathers figures for SummaryRow. A part carries either
 * bytes or a refusal, and the column heading comes separately from BatchHeader.
 */
#include "cli/batch_output.h"

#include <cctype>

#include "charset/cp437.h"
#include "cli/csv_reader.h"
#include "cli/schedule_csv.h"
#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

constexpr const char* kRecordEnd = "\r\n";

void AppendIsoDate(std::string& out, DayNumber day) {
  const std::string date = FormatDate(day);  // mm/dd/yyyy
  // Picks the pieces out by position, so 03/15/2024 becomes 2024-03-15; this relies on two-digit
  // months and days.
  out.append(date, 6, 4).append(1, '-').append(date, 0, 2).append(1, '-').append(date, 3, 2);
}

// The payment records, each after the loan's source and name.
class LabelledRows final : public ScheduleWriter {
 public:
  // The label starts with the source here and gets the name in WriteHeading, so the heading must
  // come once, before the first payment. `out` is held by reference and must outlive the writer.
  LabelledRows(std::string& out, std::string_view source) : out_(out) {
    AppendCsvField(label_, source);
    label_ += ',';
  }

  // A negative payment count is taken as 0, as the cast would otherwise make it enormous. With 360
  // payments and a 20-byte label, room is made for 30240 more bytes.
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
    AppendPaymentRecord(out_, ++number_, line);
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals&) override { return true; }

 private:
  std::string& out_;
  std::string label_;
  int number_ = 0;
};

// What the summary row takes from the schedule.
class SummaryFigures final : public ScheduleWriter {
 public:
  bool WriteHeading(const ScheduleHeading& heading) override {
    name = heading.name;
    return true;
  }
  bool WritePaymentLine(const PaymentLine& line) override {
    ++payments;
    // Each line overwrites the date, so the last one written stands.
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

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // tolower is undefined for negative values, which a plain char above 127 may have, hence the
  // cast to unsigned char.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The fields are appended in a fixed order that has to match the columns of kSummaryHeader.
std::string SummaryRow(std::string_view source, const LoanTerms& terms, const SummaryFigures& figures) {
  std::string row;
  AppendCsvField(row, source);
  row += ',';
  AppendCsvField(row, cp437::ToUtf8(figures.name));
  row += ',';
  AppendCents(row, terms.principal);
  row += ',';
  // The rate is held as a fraction and written as a percentage: 0.12 becomes 12.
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
  // Without payments there is no last due date; the field stays empty but keeps its column.
  if (figures.payments > 0) AppendIsoDate(row, figures.lastDue);
  row += kRecordEnd;
  return row;
}

}  // namespace

std::string BatchHeader(BatchForm form) {
  switch (form) {
    case BatchForm::Csv:
      return std::string(kBatchCsvHeader) + kRecordEnd;
    case BatchForm::Summary:
      return std::string(kSummaryHeader) + kRecordEnd;
    case BatchForm::PlatformText:
    case BatchForm::PrinterText:
      break;
  }
  return "";
}

BatchPart ProduceBatchPart(const ScheduleRequest& request, BatchForm form, std::string_view source) {
  BatchPart part;
  if (form == BatchForm::PlatformText || form == BatchForm::PrinterText) {
    // The request is const, so a copy takes the batch's format, replacing whatever format it came
    // with.
    ScheduleRequest report = request;
    report.format = form == BatchForm::PrinterText ? ScheduleFormat::PrinterText : ScheduleFormat::PlatformText;
    ScheduleResult result = ProduceSchedule(report);
    if (result.bytes)
      part.bytes = std::move(*result.bytes);
    else
      part.refusal = std::move(result.refusal);
    return part;
  }

  ConfirmedLoan loan = ConfirmScheduleRequest(request);
  if (loan.refusal) {
    part.refusal = std::move(loan.refusal);
    return part;
  }
  if (form == BatchForm::Csv) {
    LabelledRows rows(part.bytes, source);
    part.refusal = GenerateConfirmed(request, loan, rows);
  } else {
    SummaryFigures figures;
    part.refusal = GenerateConfirmed(request, loan, figures);
    // The terms come from the confirmed loan, and the row is made only after the whole schedule
    // succeeded.
    if (!part.refusal) part.bytes = SummaryRow(source, loan.terms, figures);
  }
  // LabelledRows writes straight into part.bytes, so a refusal midway could leave some records
  // behind; they are dropped here.
  if (part.refusal) part.bytes.clear();
  return part;
}

}  // namespace quarlo::cli
