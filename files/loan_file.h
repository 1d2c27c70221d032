// The loan data file ("*.qrl"): the entry window's fields, thirteen lines in
// a fixed order, so that a loan can be reopened later. A line means what
// its place says. Texts are kept exactly as the fields show them, in the PC
// character set; numbers are number lines (" 1 ", "-3 "). Every line ends in
// CR LF, the last one too.
//
// A loan may hold values beyond the thirteen: they follow the thirteenth
// line as a block of values (files/values_block.h: "[values 1]", then
// "key=value" lines). A loan with no such value is the thirteen lines alone,
// as files have always been; a file that holds anything else after them
// reads as it always did. A line of the block too long to read is a damaged
// file, named by its line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_stamp.h"
#include "files/values_block.h"

namespace files {

// The version of the block of values this program writes.
inline constexpr int kLoanValuesVersion = 1;

// A value kept after the thirteen lines.
using LoanFileValue = FileValue;

inline bool IsLoanValueKey(std::string_view key) { return IsValueKey(key); }

// The thirteen values as the file keeps them, in the order of its lines
// (the entry's fields say which is which: entry/loan_entry.h).
// The reader checks no ranges: a frequency outside 1 to 6 or a pairIndex
// outside 1 to 4 reads as it stands, and the entry window decides.
struct LoanFileFields {
  std::string name;                 // 1  the schedule's name
  std::string amount;               // 2  loan amount
  std::string rate;                 // 3  interest rate
  std::string term;                 // 4  term in months
  std::int16_t frequency = 1;       // 5  the payment frequency, 1 to 6
  std::int16_t pairIndex = 1;       // 6  the semi-monthly day pair, 1 to 4
  std::string firstDueDate;         // 7  first payment due
  std::string payment;              // 8  periodic payment
  std::int16_t fixedPrincipal = 0;  // 9  fixed principal payments, 0 or 1
  std::int16_t fullPayout = 1;      // 10 full payout on the last payment, 0 or 1
  std::string oddDays;              // 11 odd days to the first payment
  std::string fundedDate;           // 12 the date the loan is funded
  std::int16_t interestMethod = 0;  // 13 30-day months 0, exact days 1
  // After the thirteen lines: the values by key, in the file's order, and
  // the version of their block (0 none).
  std::vector<LoanFileValue> values;
  int valuesVersion = 0;

  // The first value of that key, if any.
  const std::string* Value(std::string_view key) const;
  // The value of that key replaced, or added at the end.
  void SetValue(std::string_view key, std::string value);

  bool operator==(const LoanFileFields&) const = default;
};

// Replaces the file at `path` (PC characters) with the thirteen lines (and
// the block of values, when there are any), in
// one piece through ReplaceFileContents: a failed save leaves the earlier
// file whole and no temporary file behind. A line end inside a text becomes
// a blank. Returns 0 or the operating system's error; EOVERFLOW, before
// anything is written, for a text longer than kMaxLineLength (line_file.h),
// which the reader would refuse.
// On success `written`, when given, gets the new file's stamp.
int WriteLoanFields(const std::string& path, const LoanFileFields& fields, FileStamp* written = nullptr);

// The lines as the file holds them. `readsBack` (when given) is
// false when a text is longer than kMaxLineLength: such a file would not
// read back, but it keeps the user's input for the eye.
std::string LoanFileBytes(const LoanFileFields& fields, bool* readsBack = nullptr);

enum class LoanFileFailureKind {
  PastEndOfFile,  // fewer than thirteen lines
  SystemError,    // opening or reading failed: osError says why
  NotANumber,     // a number line holds no whole number
  NumberTooBig,   // a number line holds a number beyond 16 bits
  LineTooLong,    // a line beyond kMaxLineLength: a damaged file
};

struct LoanFileFailure {
  LoanFileFailureKind kind = LoanFileFailureKind::SystemError;
  int osError = 0;  // for SystemError: ENOENT, EACCES, EISDIR (a directory),
                    // EPERM (a pipe, a device: anything but a regular file) ...
  int line = 0;     // the line being read, from 1; 0 when the open failed

  bool operator==(const LoanFileFailure&) const = default;
};

// Either all the values or the first failure met, in the order of the
// lines; a file that fails gives no values at all, so the window changes
// nothing.
struct LoanFileReadResult {
  std::optional<LoanFileFields> fields;
  LoanFileFailure failure;  // when fields is empty
  FileStamp stamp;          // with the fields: the file as it was opened
};

// Reads the file at `path` (PC characters): text lines whole, blanks kept;
// number lines as 16-bit whole numbers between optional blanks. A line may
// end in CR LF, a lone CR or a lone LF, and the last needs no end. Only a
// regular file is read (see LineFileReader), and the file is closed again
// on every path.
LoanFileReadResult ReadLoanFields(const std::string& path);

}  // namespace files
