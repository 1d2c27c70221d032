// A loan data file of any bytes. It reads whole or fails at one line with a
// reason; a file that reads saves, and the saved file reads back to the same
// thirteen values and the same values after them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/line_file.h"
#include "files/loan_file.h"
#include "property.h"
#include "scratch_file.h"

namespace {

using files::LoanFileFailureKind;

bool IsOneLine(const std::string& text) {
  return text.size() <= files::kMaxLineLength && text.find_first_of("\r\n") == std::string::npos;
}

std::string Described(const files::LoanFileFields& f) {
  std::string out;
  for (const std::string* text :
       {&f.name, &f.amount, &f.rate, &f.term, &f.firstDueDate, &f.payment, &f.oddDays, &f.fundedDate})
    out += fuzz::Shown(*text) + " ";
  for (int number : {f.frequency, f.pairIndex, f.fixedPrincipal, f.fullPayout, f.interestMethod})
    out += std::to_string(number) + " ";
  out += "version " + std::to_string(f.valuesVersion);
  for (const files::LoanFileValue& v : f.values) out += " " + fuzz::Shown(v.key) + "=" + fuzz::Shown(v.value);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const files::LoanFileReadResult read = files::ReadLoanFields(fuzz::WriteScratchFile("LOAN.QRL", data, size));
  if (!read.fields) {
    const files::LoanFileFailure& failure = read.failure;
    // A plain file in memory opens and reads; only its contents can fail.
    fuzz::Require(failure.kind != LoanFileFailureKind::SystemError, "a regular file opens and reads",
                  [&] { return std::to_string(failure.osError); });
    // One of the thirteen, or a line of the values' block after its marker.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::Require(failure.line >= 1 && (failure.line <= 13 || bytes.find("[values ") != std::string::npos),
                  "the failure names a line 1 to 13, or one of the values' block",
                  [&] { return std::to_string(failure.line); });
    return 0;
  }
  const files::LoanFileFields& fields = *read.fields;
  for (const std::string* text : {&fields.name, &fields.amount, &fields.rate, &fields.term, &fields.firstDueDate,
                                  &fields.payment, &fields.oddDays, &fields.fundedDate})
    fuzz::Require(IsOneLine(*text), "every text is a single line");
  for (const files::LoanFileValue& v : fields.values) {
    fuzz::Require(files::IsLoanValueKey(v.key), "every value has a key", [&] { return fuzz::Shown(v.key); });
    fuzz::Require(IsOneLine(v.value), "every value is a single line");
  }
  fuzz::Require(fields.values.empty() == (fields.valuesVersion == 0), "values come with their block's version");

  const std::string saved = fuzz::ScratchPath("SAVED.QRL");
  const int error = files::WriteLoanFields(saved, fields);
  fuzz::Require(error == 0, "a file that reads saves", [&] { return std::to_string(error); });
  const files::LoanFileReadResult again = files::ReadLoanFields(saved);
  fuzz::Require(again.fields.has_value(), "the saved file reads",
                [&] { return "fails at line " + std::to_string(again.failure.line); });
  fuzz::Require(*again.fields == fields, "the saved file reads back the same",
                [&] { return Described(fields) + "became " + Described(*again.fields); });
  return 0;
}
