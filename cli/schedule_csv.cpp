#include "cli/schedule_csv.h"

#include "loan/calendar.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

constexpr const char* kRecordEnd = "\r\n";

// YYYY-MM-DD from the calendar's own "mm/dd/yyyy".
void AppendIsoDate(std::string& out, DayNumber day) {
  const std::string date = FormatDate(day);
  out.append(date, 6, 4).append(1, '-').append(date, 0, 2).append(1, '-').append(date, 3, 2);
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
  AppendIsoDate(bytes_, line.dueDate);
  for (double amount : {line.payment, line.interest, line.principal, line.balance}) {
    bytes_ += ',';
    bytes_ += Cents(amount);
  }
  bytes_ += kRecordEnd;
  return true;
}

}  // namespace quarlo::cli
