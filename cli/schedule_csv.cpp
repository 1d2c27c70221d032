#include "cli/schedule_csv.h"

#include <cstdio>

#include "loan/calendar.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

constexpr const char* kRecordEnd = "\r\n";

std::string IsoDate(DayNumber day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", YearOf(day), MonthOf(day), DayOf(day));
  return text;
}

// Cents without grouping; the same rounding as the report's "#########.##".
std::string Cents(double amount) { return FormatNumber(amount, "#0.00"); }

}  // namespace

ScheduleCsv::ScheduleCsv() {
  bytes_ = kCsvHeader;
  bytes_ += kRecordEnd;
}

bool ScheduleCsv::WritePaymentLine(const PaymentLine& line) {
  bytes_ += std::to_string(++number_);
  bytes_ += ',';
  bytes_ += IsoDate(line.dueDate);
  for (double amount : {line.payment, line.interest, line.principal, line.balance}) {
    bytes_ += ',';
    bytes_ += Cents(amount);
  }
  bytes_ += kRecordEnd;
  return true;
}

}  // namespace quarlo::cli
