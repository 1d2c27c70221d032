// The CSV form: the payment records, alone under their own header, or in a
// run after the loan's source and name.
#include "cli/form_writers.h"
#include "cli/schedule_csv.h"

namespace quarlo::cli {

std::optional<StoppingBox> WriteCsv(const FormRequest& loan, std::string& out) {
  const std::size_t start = out.size();
  ScheduleCsv records(out, loan.alone ? std::nullopt : std::optional(loan.source));
  const std::optional<StoppingBox> refusal = WriteSchedule(loan.request, records);
  records.Finish();
  if (refusal) out.resize(start);
  return refusal;
}

}  // namespace quarlo::cli
