// The schedule's payment rows as CSV (RFC 4180) for a spreadsheet: a header
// row, then one record a payment; no heading, year-interest or totals rows.
// Records end in CR LF as the RFC has them.
#pragma once

#include <string>

#include "schedule/schedule_items.h"

namespace quarlo::cli {

inline constexpr const char* kCsvHeader = "Number,Due Date,Payment,Interest,Principal,Balance";

// One payment's record, CR LF included, added to the end of `out`: the
// payment number, the due date as YYYY-MM-DD, and the four amounts in cents
// as plain decimals ("-12.50", "1234.00"), rounded as the report's columns
// round them. A month a payment plan skips is a record too (its interest
// added to the balance), with no number: the numbers count the payments
// made, as the plan's payment numbers do.
void AppendPaymentRecord(std::string& out, int number, const PaymentLine& line);

// The numbers of the records as the schedule hands them over: 1, 2, ...,
// a skipped month's taking none.
class PaymentNumbers {
 public:
  int Next(const PaymentLine& line) { return line.skipped ? number_ : ++number_; }

 private:
  int number_ = 0;
};

// A day of the calendar as YYYY-MM-DD, added to the end of `out`.
void AppendIsoDate(std::string& out, DayNumber day);

// Takes what schedule generation hands over and keeps the payment rows:
// the payment number from 1 (none for a skipped month), the due date as YYYY-MM-DD, and the four
// amounts in cents as plain decimals ("-12.50", "1234.00"), rounded as the
// report's columns round them.
class ScheduleCsv final : public ScheduleWriter {
 public:
  ScheduleCsv();

  bool WriteHeading(const ScheduleHeading&) override { return true; }
  bool WritePaymentLine(const PaymentLine& line) override;
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals&) override { return true; }

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  PaymentNumbers numbers_;
};

}  // namespace quarlo::cli
