/*
 * Saves a loan's fields as lines and reads them back. A line carries no name, so LoanFileBytes and
 * ReadLoanFields must list the fields in the same order and with the same kinds, text or number.
 * Saving builds all the bytes in memory before the file is replaced; reading runs each line
 * through one LoanFileScanner, whose first failure decides the result.
 */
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
    // The line goes into a local first, so a failed read leaves the field as it was. The reader is
    // called before Take looks for an earlier failure, so after one a line may still be taken, but
    // it is thrown away.
    if (Take(reader_.ReadText(line))) text = std::move(line);
  }

  void Number(std::int16_t& number) {
    std::int16_t value = 0;
    if (Take(reader_.ReadNumber(value))) number = value;
  }

  // The block of values after the thirteenth line, when the next line is
  // its marker; a line of it that cannot be read fails the file.
  void Values(LoanFileFields& fields) {
    // Checked here because the block is read before Take is called; after a failure the reader no
    // longer stands where a block would begin.
    if (failure_) return;
    ValuesBlockRead block = ReadValuesBlock(reader_);
    if (block.status != LineStatus::Ok) {
      // With thirteen lines counted and the block failing on its third, this gives 13 + 2 = 15 and
      // Take makes it 16, the failing line's place in the file.
      line_ += block.lines - 1;  // Take counts the line that failed
      Take(block.status);
      return;
    }
    fields.values = std::move(block.values);
    fields.valuesVersion = block.version;
  }

  const std::optional<LoanFileFailure>& Failure() const { return failure_; }

 private:
  // Counts a line and says whether its value may be stored. Once a failure is noted neither it nor
  // the count changes, so the first one is reported; the reader's error is copied at that moment,
  // before later reads.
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
      // Take returns before asking for the kind of Ok; it is listed so that the switch names each
      // status.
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

}  // namespace

const std::string* LoanFileFields::Value(std::string_view key) const { return FindValue(values, key); }

void LoanFileFields::SetValue(std::string_view key, std::string value) {
  // The files:: is needed: inside the member, a plain SetValue would find the member itself and
  // not the free function.
  files::SetValue(values, key, std::move(value));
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
  // The higher version wins: fields that never had a block (0) get 1, and a block read as version
  // 2 is written as 2 again, not lowered.
  AddValuesBlock(writer, fields.values, std::max(fields.valuesVersion, kLoanValuesVersion));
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
  // Must follow the thirteen reads, since the block is looked for at the line where the reader
  // then stands.
  scan.Values(fields);
  reader.Close();
  if (scan.Failure()) return {std::nullopt, *scan.Failure(), {}};
  // The stamp comes from the state noted at opening, not from a fresh look at the path, so a
  // change made while the lines were being read still shows later.
  return {std::move(fields), {}, StampOf(path, reader.Opened())};
}

}  // namespace files
