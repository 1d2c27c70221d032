#include "files/loan_file.h"

#include "files/line_file.h"
#include "files/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace files {
namespace {

// Reads the lines in order and stops at the first that fails, noting which
// it was; later reads then do nothing.
class LoanFileScanner {
 public:
  explicit LoanFileScanner(LineFileReader& reader) : reader_(reader) {}

  void Text(std::string& text) {
    std::string line;
    if (Take(reader_.ReadText(line))) text = std::move(line);
  }

  void Number(std::int16_t& number) {
    std::int16_t value = 0;
    if (Take(reader_.ReadNumber(value))) number = value;
  }

  // The line after the last one read, when it reads as a whole; nothing
  // failed otherwise: what follows the thirteenth line was never a part
  // of the file that had to read.
  bool Peek(std::string& text) {
    if (failure_) return false;
    std::string line;
    if (reader_.ReadText(line) != LineStatus::Ok) return false;
    ++line_;
    text = std::move(line);
    return true;
  }

  // A line that may be there or not: false at the end of the file (and
  // after a failure).
  bool MoreText(std::string& text) {
    if (failure_) return false;
    std::string line;
    const LineStatus status = reader_.ReadText(line);
    if (status == LineStatus::EndOfFile) return false;
    if (!Take(status)) return false;
    text = std::move(line);
    return true;
  }

  const std::optional<LoanFileFailure>& Failure() const { return failure_; }

 private:
  bool Take(LineStatus status) {
    if (failure_) return false;
    ++line_;
    if (status == LineStatus::Ok) return true;
    failure_ = LoanFileFailure{KindOf(status), status == LineStatus::ReadFailed ? reader_.Error() : 0, line_};
    return false;
  }

  static LoanFileFailureKind KindOf(LineStatus status) {
    switch (status) {
      case LineStatus::EndOfFile:
        return LoanFileFailureKind::PastEndOfFile;
      case LineStatus::NotANumber:
        return LoanFileFailureKind::NotANumber;
      case LineStatus::OutOfRange:
        return LoanFileFailureKind::NumberTooBig;
      case LineStatus::LineTooLong:
        return LoanFileFailureKind::LineTooLong;
      case LineStatus::Ok:
      case LineStatus::ReadFailed:
        break;
    }
    return LoanFileFailureKind::SystemError;
  }

  LineFileReader& reader_;
  int line_ = 0;
  std::optional<LoanFileFailure> failure_;
};

constexpr std::string_view kMarkerLead = "[values ";

// "[values N]" with N a whole number from 1: the block's version; 0 for
// any other line.
int MarkerVersion(std::string_view line) {
  if (!line.starts_with(kMarkerLead) || !line.ends_with(']')) return 0;
  const std::string_view digits = line.substr(kMarkerLead.size(), line.size() - kMarkerLead.size() - 1);
  if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  int version = 0;
  for (char c : digits) version = version * 10 + (c - '0');
  return version;
}

// The block of values after the thirteenth line, when the next line is its
// marker; anything else there is passed over, as it always was.
void ReadValues(LoanFileScanner& scan, LoanFileFields& fields) {
  std::string line;
  if (!scan.Peek(line)) return;
  const int version = MarkerVersion(line);
  if (version == 0) return;
  while (scan.MoreText(line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || !IsLoanValueKey(std::string_view(line).substr(0, equals))) continue;
    fields.values.push_back({line.substr(0, equals), line.substr(equals + 1)});
  }
  // A block without values is no block: the loan is its thirteen lines.
  if (!fields.values.empty()) fields.valuesVersion = version;
}

}  // namespace

std::string LoanValuesMarker(int version) { return std::string(kMarkerLead) + std::to_string(version) + "]"; }

bool IsLoanValueKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

const std::string* LoanFileFields::Value(std::string_view key) const {
  for (const LoanFileValue& v : values)
    if (v.key == key) return &v.value;
  return nullptr;
}

void LoanFileFields::SetValue(std::string_view key, std::string value) {
  for (LoanFileValue& v : values)
    if (v.key == key) {
      v.value = std::move(value);
      return;
    }
  values.push_back({std::string(key), std::move(value)});
}

std::string LoanFileBytes(const LoanFileFields& fields, bool* readsBack) {
  LineFileWriter writer;
  writer.AddText(fields.name);
  writer.AddText(fields.amount);
  writer.AddText(fields.rate);
  writer.AddText(fields.term);
  writer.AddNumber(fields.frequency);
  writer.AddNumber(fields.pairIndex);
  writer.AddText(fields.firstDueDate);
  writer.AddText(fields.payment);
  writer.AddNumber(fields.fixedPrincipal);
  writer.AddNumber(fields.fullPayout);
  writer.AddText(fields.oddDays);
  writer.AddText(fields.fundedDate);
  writer.AddNumber(fields.interestMethod);
  if (!fields.values.empty()) {
    writer.AddText(LoanValuesMarker(std::max(fields.valuesVersion, kLoanValuesVersion)));
    for (const LoanFileValue& v : fields.values) writer.AddText(v.key + "=" + v.value);
  }
  if (readsBack != nullptr) *readsBack = writer.ReadsBack();
  return writer.Bytes();
}

int WriteLoanFields(const std::string& path, const LoanFileFields& fields, FileStamp* written) {
  bool readsBack = true;
  const std::string bytes = LoanFileBytes(fields, &readsBack);
  // A loan saved but impossible to reopen is a loan lost; keep the old file.
  if (!readsBack) return EOVERFLOW;
  return ReplaceFileContents(path, bytes, written);
}

LoanFileReadResult ReadLoanFields(const std::string& path) {
  LineFileReader reader;
  if (const int error = reader.Open(path); error != 0) {
    return {std::nullopt, {LoanFileFailureKind::SystemError, error, 0}, {}};
  }
  LoanFileFields fields;
  LoanFileScanner scan(reader);
  scan.Text(fields.name);
  scan.Text(fields.amount);
  scan.Text(fields.rate);
  scan.Text(fields.term);
  scan.Number(fields.frequency);
  scan.Number(fields.pairIndex);
  scan.Text(fields.firstDueDate);
  scan.Text(fields.payment);
  scan.Number(fields.fixedPrincipal);
  scan.Number(fields.fullPayout);
  scan.Text(fields.oddDays);
  scan.Text(fields.fundedDate);
  scan.Number(fields.interestMethod);
  ReadValues(scan, fields);
  reader.Close();
  if (scan.Failure()) return {std::nullopt, *scan.Failure(), {}};
  return {std::move(fields), {}, StampOf(path, reader.Opened())};
}

}  // namespace files
