// The schedule's payment rows as CSV (RFC 4180) for a spreadsheet: a header
// row, then one record a payment; no heading, year-interest or totals rows.
// Records end in CR LF as the RFC has them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/record_buffer.h"
#include "schedule/number_picture.h"
#include "schedule/schedule_items.h"

namespace quarlo::cli {

inline constexpr const char* kCsvHeader = "Number,Due Date,Payment,Interest,Principal,Balance";

// The most bytes a payment's record takes (PutPaymentRecord): the number,
// the date, the four amounts, their commas and the CR LF.
inline constexpr std::size_t kMaxPaymentRecordBytes = 11 + 1 + 10 + 4 * (1 + kMaxCentsBytes) + 2;

// One payment's record, CR LF included, written at `at` (room for
// kMaxPaymentRecordBytes); gives its end: the payment number, the due date
// as YYYY-MM-DD, and the four amounts in cents as plain decimals ("-12.50",
// "1234.00"), rounded as the report's columns round them. A month a
// payment plan skips is a record too (its interest added to the balance),
// with no number: the numbers count the payments made, as the plan's
// payment numbers do.
char* PutPaymentRecord(char* at, int number, const PaymentLine& line);

// The numbers of the records as the schedule hands them over: 1, 2, ...,
// a skipped month's taking none.
class PaymentNumbers {
 public:
  int Next(const PaymentLine& line) { return line.skipped ? number_ : ++number_; }

 private:
  int number_ = 0;
};

// A day of the calendar as YYYY-MM-DD: written at `at` (10 bytes, giving
// the end), or added to the end of `out`.
char* PutIsoDate(char* at, DayNumber day);
void AppendIsoDate(std::string& out, DayNumber day);

// Takes what schedule generation hands over and adds its payment records
// to the end of `out`, each record made whole in place: alone under the
// header row; in a run each after the loan's source and name (as the
// heading shows it, in UTF-8). `out` holds exactly the records once the
// writer is finished (Finish, or its end).
class ScheduleCsv final : public ScheduleWriter {
 public:
  // `source` given: the records of a run's one CSV, labelled.
  explicit ScheduleCsv(std::string& out, std::optional<std::string_view> source = std::nullopt);

  bool WriteHeading(const ScheduleHeading& heading) override;
  bool WritePaymentLine(const PaymentLine& line) override;
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals&) override { return true; }

  void Finish() { records_.Finish(); }

 private:
  RecordBuffer records_;
  bool labelled_ = false;
  std::string label_;  // in a run: "source,name,"
  PaymentNumbers numbers_;
};

}  // namespace quarlo::cli
