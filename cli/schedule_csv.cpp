/*
 * Writes payment lines as CSV records at the end of a string. ScheduleCsv begins its text with the
 * header and then adds a record for each line it is handed, with a counter kept between calls, so
 * lines must arrive in schedule order.
 */
#include "cli/schedule_csv.h"

#include <charconv>
#include <chrono>

#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

constexpr const char* kRecordEnd = "\r\n";

// Day 0 is 30 December 1899, 25569 days before the system clock's epoch.
constexpr int kDaysBeforeEpoch = 25569;

// Pads to two digits, 7 becoming "07", and drops any hundreds, so the width is fixed.
char* TwoDigits(char* at, unsigned value) {
  *at++ = static_cast<char>('0' + value / 10 % 10);
  *at++ = static_cast<char>('0' + value % 10);
  return at;
}

// YYYY-MM-DD. The schedule's due dates all lie inside the calendar, so the
// years have four digits.
char* IsoDate(char* at, DayNumber day) {
  namespace chr = std::chrono;
  // Day 25600 less 25569 is 31 days after 1970-01-01, which gives 1970-02-01.
  const chr::year_month_day date{chr::sys_days{chr::days{day - kDaysBeforeEpoch}}};
  const auto year = static_cast<unsigned>(static_cast<int>(date.year()));
  at = TwoDigits(at, year / 100);
  at = TwoDigits(at, year % 100);
  *at++ = '-';
  at = TwoDigits(at, static_cast<unsigned>(date.month()));
  *at++ = '-';
  return TwoDigits(at, static_cast<unsigned>(date.day()));
}

}  // namespace

void AppendIsoDate(std::string& out, DayNumber day) {
  // The date takes ten characters and gets no terminating zero; the end pointer bounds the append.
  char date[16];
  out.append(date, IsoDate(date, day));
}

void AppendPaymentRecord(std::string& out, int number, const PaymentLine& line) {
  char head[32];
  // A skipped payment leaves the number field empty, so its record starts with the comma and the
  // columns still line up.
  char* at = line.skipped ? head : std::to_chars(head, head + 12, number).ptr;
  *at++ = ',';
  at = IsoDate(at, line.dueDate);
  out.append(head, at);
  for (double amount : {line.payment, line.interest, line.principal, line.balance}) {
    out += ',';
    AppendCents(out, amount);
  }
  out += kRecordEnd;
}

ScheduleCsv::ScheduleCsv() {
  bytes_ = kCsvHeader;
  bytes_ += kRecordEnd;
}

bool ScheduleCsv::WritePaymentLine(const PaymentLine& line) {
  AppendPaymentRecord(bytes_, numbers_.Next(line), line);
  return true;
}

}  // namespace quarlo::cli
