/*
 * Keeps the output forms as one constant table and answers questions about it by walking its rows.
 * A row ties a form's name to its writer function and header text, so a caller that has found its
 * row needs no further switch on the name. Row order carries meaning: the front row is the
 * default, and the joined names follow the same order.
 */
#include "cli/output_forms.h"

#include "cli/form_writers.h"

namespace quarlo::cli {

namespace {

// clang-format off
constexpr OutputForm kForms[] = {
    {.name = "text", .extension = ".txt", .write = WriteReport,
     .help = "the printed report (the default)"},
    {.name = "csv", .extension = ".csv", .header = kBatchCsvHeader, .write = WriteCsv,
     .help = "CSV, one record a payment: number, due date (YYYY-MM-DD), payment, interest, principal, "
             "balance; of many loans, each after its loan's source and name"},
    {.name = "summary", .extension = ".csv", .header = kSummaryHeader, .manyLoans = true, .write = WriteSummary,
     .help = "one CSV row a loan: source, name, amount, rate, frequency, payments, payment, total interest, "
             "total paid, last due date, APR, APRC, finance charge, amount financed"},
    {.name = "disclosure", .extension = ".disclosure.txt", .write = WriteDisclosure,
     .help = "the Truth in Lending disclosure, as the Truth in Lending window prints it: the APR, the finance "
             "charge, the amount financed and the total of payments with the EU APRC, the payment schedule and "
             "the tolerance of a disclosed APR; of many loans, each in turn"},
};
// clang-format on

}  // namespace

const std::span<const OutputForm> kOutputForms{kForms};

// The pointer leads into the static table, so it stays good and needs no freeing; null means no
// row has exactly this spelling, case included.
const OutputForm* FindOutputForm(std::string_view name) {
  for (const OutputForm& form : kOutputForms)
    if (form.name == name) return &form;
  return nullptr;
}

const OutputForm& DefaultOutputForm() { return kOutputForms.front(); }

std::string OutputFormNames(std::string_view between, std::string_view beforeLast) {
  std::string names;
  for (std::size_t k = 0; k < kOutputForms.size(); ++k) {
    // With ", " and " or ", the four rows give "text, csv, summary or disclosure"; a single row
    // would use neither separator.
    if (k > 0) names += k + 1 == kOutputForms.size() ? beforeLast : between;
    names += kOutputForms[k].name;
  }
  return names;
}

std::string RunHeader(const OutputForm& form) {
  // A form without a header gets no bytes at all, not a bare CR LF that would read as an empty
  // record.
  if (form.header.empty()) return "";
  return std::string(form.header) + "\r\n";
}

}  // namespace quarlo::cli
