// The CSV form: the payment records, alone under their own header, or in a
// run after the loan's source and name.
#include "cli/form_writers.h"
#include "cli/schedule_csv.h"

namespace quarlo::cli {

LoanOutput WriteCsv(const FormRequest& loan) {
  LoanOutput output;
  ScheduleCsv records(output.bytes, loan.alone ? std::nullopt : std::optional(loan.source));
  output.refusal = WriteSchedule(loan.request, records);
  records.Finish();
  if (output.refusal) output.bytes.clear();
  return output;
}

}  // namespace quarlo::cli
