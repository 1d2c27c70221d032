// What each loan of a run of many contributes to the run's one output:
// its report, its payment rows with the columns that name the loan, or its
// summary row.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/batch_answers.h"
#include "cli/batch_schedule.h"

namespace quarlo::cli {

enum class BatchForm {
  PlatformText,  // the reports one after another, as text here
  PrinterText,   // the printer's bytes: each report ends with its page's form feed
  Csv,           // one CSV: the loan's source and name, then the payment columns
  Summary,       // one CSV row a loan
};

inline constexpr const char* kBatchCsvHeader = "Source,Name,Number,Due Date,Payment,Interest,Principal,Balance";
inline constexpr const char* kSummaryHeader =
    "Source,Name,Amount,Rate,Frequency,Payments,Payment,Total Interest,Total Paid,Last Due Date";

// The header record of the form, CR LF included; "" for the reports.
std::string BatchHeader(BatchForm form);

struct BatchPart {
  std::string bytes;                   // the loan's part, when it was accepted
  std::optional<StoppingBox> refusal;  // why not, otherwise
};

// The loan of `request` (its format is not read) in `form`. `source` names
// the loan in the first column (UTF-8): its loan data file, or its table and
// row. A report is the single loan's own output to the byte; the CSV rows
// are the single loan's records after the source and the name (as the
// heading shows it, in UTF-8); the summary row holds the name, the amount,
// the rate in percent, the frequency as --frequency spells it, the number
// of payments made, the periodic payment (a fixed principal's principal
// part), the total interest and the total paid as the report's totals, and
// the last payment's due date (YYYY-MM-DD; empty when there is none).
BatchPart ProduceBatchPart(const ScheduleRequest& request, BatchForm form, std::string_view source);

}  // namespace quarlo::cli
