#include "cli/schedule_csv.h"

#include <charconv>
#include <chrono>

#include "charset/cp437.h"
#include "cli/csv_reader.h"

namespace quarlo::cli {
namespace {

constexpr std::string_view kRecordEnd = "\r\n";

// Day 0 is 30 December 1899, 25569 days before the system clock's epoch.
constexpr int kDaysBeforeEpoch = 25569;

}  // namespace

// The schedule's due dates all lie inside the calendar, so the years have
// four digits.
char* PutIsoDate(char* at, DayNumber day) {
  namespace chr = std::chrono;
  const chr::year_month_day date{chr::sys_days{chr::days{day - kDaysBeforeEpoch}}};
  const auto year = static_cast<unsigned>(static_cast<int>(date.year()));
  at = PutTwoDigits(at, year / 100);
  at = PutTwoDigits(at, year % 100);
  *at++ = '-';
  at = PutTwoDigits(at, static_cast<unsigned>(date.month()));
  *at++ = '-';
  return PutTwoDigits(at, static_cast<unsigned>(date.day()));
}

void AppendIsoDate(std::string& out, DayNumber day) {
  char date[16];
  out.append(date, PutIsoDate(date, day));
}

char* PutPaymentRecord(char* at, int number, const PaymentLine& line) {
  if (!line.skipped) at = std::to_chars(at, at + 11, number).ptr;
  *at++ = ',';
  at = PutIsoDate(at, line.dueDate);
  for (double amount : {line.payment, line.interest, line.principal, line.balance}) {
    *at++ = ',';
    at = PutCents(at, amount);
  }
  return PutText(at, kRecordEnd);
}

ScheduleCsv::ScheduleCsv(std::string& out, std::optional<std::string_view> source)
    : records_(out), labelled_(source.has_value()) {
  if (labelled_) {
    AppendCsvField(label_, *source);
    label_ += ',';
    return;
  }
  char* at = records_.Room(64);
  at = PutText(at, kCsvHeader);
  records_.Took(PutText(at, kRecordEnd));
}

bool ScheduleCsv::WriteHeading(const ScheduleHeading& heading) {
  if (labelled_) {
    AppendCsvField(label_, cp437::ToUtf8(heading.name));
    label_ += ',';
  }
  // A record is about sixty bytes: room for the whole schedule at once,
  // and for the longest record after it.
  const std::size_t records = heading.paymentCount > 0 ? static_cast<std::size_t>(heading.paymentCount) : 0;
  records_.Reserve(records * (label_.size() + 64) + label_.size() + kMaxPaymentRecordBytes);
  return true;
}

bool ScheduleCsv::WritePaymentLine(const PaymentLine& line) {
  char* at = PutText(records_.Room(label_.size() + kMaxPaymentRecordBytes), label_);
  records_.Took(PutPaymentRecord(at, numbers_.Next(line), line));
  return true;
}

}  // namespace quarlo::cli
