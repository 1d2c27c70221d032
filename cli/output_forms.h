// The forms "quarlo schedule" writes a loan in (--format), one row each:
// its name, the extension of a file a loan, the header of a run's one
// output, whether it is a table of many loans, its writer and its help.
// The command line, the run of many loans, --help, the manual page and the
// shell completion all read this table; a new form is a row here and its
// writer (cli/form_writers.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/batch_answers.h"
#include "cli/batch_schedule.h"

namespace quarlo::cli {

// One loan as a form is asked for it.
struct FormRequest {
  const ScheduleRequest& request;
  // --crlf: the printer's bytes (PC characters, CR LF, form feeds) rather
  // than text of this system.
  bool printerBytes = false;
  // The loan's own output (a loan alone, a file of an -o directory) rather
  // than its part of a run's one output.
  bool alone = true;
  // In a run: the loan's source (UTF-8), for the forms that name it.
  std::string_view source{};
  // The preference: the report carries the loan's disclosure at its head.
  bool disclosureAtHead = false;
};

struct OutputForm {
  std::string_view name{};       // --format NAME
  std::string_view extension{};  // a file a loan in an -o directory: "LOAN1.txt"
  // The record a run's one output starts with (CR LF added); "" none.
  std::string_view header{};
  // One table of many loans (a row a loan): asked for, it is a run of many
  // loans even for one, and never a file a loan.
  bool manyLoans = false;
  // Adds the loan's output to the end of `out` (a run's loans share one
  // buffer a handful); refused, it says why and leaves `out` as it was.
  std::optional<StoppingBox> (*write)(const FormRequest&, std::string& out) = nullptr;
  std::string_view help{};  // for --help and the manual page: what it writes
};

// In the order --help names them; the first is the default.
extern const std::span<const OutputForm> kOutputForms;

// The form of that name (exactly as --format spells it), if any.
const OutputForm* FindOutputForm(std::string_view name);
const OutputForm& DefaultOutputForm();

// The forms' names joined: "text|csv|summary" with "|", or "text, csv or
// summary" with ", " and " or ".
std::string OutputFormNames(std::string_view between, std::string_view beforeLast);

// The header record of `form` for a run's one output, CR LF included.
std::string RunHeader(const OutputForm& form);

}  // namespace quarlo::cli
