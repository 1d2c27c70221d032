/*
 * Turns the parsed words of a schedule command into the settings of a run, then refuses the runs
 * that must not start. ReadLoanBatch comes first and fills the batch; CheckLoanBatch relies on its
 * form, output and input lists, and adds the number of jobs. Neither writes a loan, so a refusal
 * here leaves the files as they were.
 */
#include "cli/batch_command.h"

#include <cmath>
#include <vector>

#include <sys/stat.h>

#include "cli/command_messages.h"
#include "cli/loan_options.h"
#include "cli/print_report.h"
#include "cli/schedule_options.h"
#include "files/file_stamp.h"

namespace quarlo::cli {
namespace {

constexpr unsigned kMostJobs = 1024;

bool NamesDirectory(const std::string& output) {
  // A trailing "/" means a directory even when none exists yet. Without it the name must already
  // be one, and a name that stat cannot find counts as a file.
  if (output.ends_with('/')) return true;
  struct stat info {};
  return ::stat(output.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Two typed names (UTF-8) for one file.
bool SameFile(const std::string& a, const std::string& b) {
  // A name without a PC form matches nothing, itself included.
  const auto pcA = PcName(a);
  const auto pcB = PcName(b);
  return pcA && pcB && files::SameFile(*pcA, *pcB);
}

bool IsLoanOption(std::string_view name) {
  for (const KnownOption& option : kLoanOptions)
    if (option.name == name) return true;
  return false;
}

}  // namespace

std::optional<std::string> ReadLoanBatch(const ParsedCommand& command, LoanBatch& batch) {
  batch.printerBytes = command.Has("crlf");
  // Without --format the form the caller put in the batch stays. It must be set, because `single`
  // below looks into it.
  if (const std::string* format = command.Last("format")) {
    batch.form = FindOutputForm(*format);
    if (!batch.form) return "--format '" + *format + "': " + OutputFormNames(", ", " or ");
  }
  batch.loanFiles = command.words;
  for (const GivenOption& option : command.options) {
    // Tables and loan options are added to what the batch holds, in the order given, so the caller
    // passes a batch with none.
    if (option.name == "loans") batch.loanTables.push_back(option.value);
    if (IsLoanOption(option.name)) batch.loanOptions.push_back(option);
  }
  batch.loanOfOptions = batch.loanFiles.empty() && batch.loanTables.empty();
  batch.answerYes = command.Has("yes");
  if (const std::string* output = command.Last("output")) {
    batch.output = *output;
    batch.outputIsDirectory = NamesDirectory(*output);
  }
  // --print hands the report to the spooler as the printer takes it.
  batch.printQueue = PrintQueue(command);
  if (batch.printQueue) batch.printerBytes = true;
  // Comes last because it needs the form, the inputs and the directory test. Two loan files make a
  // run of many, while no file and no table is still one loan, made from the options. A --loans
  // table counts as many even if it holds a single loan.
  batch.single =
      batch.loanFiles.size() <= 1 && batch.loanTables.empty() && !batch.form->manyLoans && !batch.outputIsDirectory;
  return std::nullopt;
}

std::optional<CommandResult> CheckLoanBatch(const ParsedCommand& command, LoanBatch& batch) {
  if (batch.outputIsDirectory && batch.form->manyLoans)
    return ScheduleUsage("--format " + std::string(batch.form->name) + " is one table: -o FILE, not a directory");
  if (batch.outputIsDirectory && batch.loanOfOptions)
    return ScheduleUsage("-o " + Shown(*batch.output) +
                         " names each file after its loan: give loan data files or --loans");

  // The output replaces its file only at the end, but then the loans it
  // was made from would be gone.
  if (batch.output && !batch.outputIsDirectory) {
    std::vector<std::string> inputs = batch.loanFiles;
    inputs.insert(inputs.end(), batch.loanTables.begin(), batch.loanTables.end());
    for (const std::string& input : inputs)
      if (input != "-" && SameFile(input, *batch.output))
        return CommandResult{kExitRefused, "",
                             "quarlo: Unable to save file " + Shown(*batch.output) +
                                 " (it holds loans of this run: " + Shown(input) + ")\n"};
  }

  if (const std::string* jobs = command.Last("jobs")) {
    const auto count = ReadNumberOption(*jobs);
    // The range and the whole number are checked before the cast to unsigned: 4 passes, while 0,
    // 2.5 and 1025 are refused.
    if (!count || *count < 1 || *count > kMostJobs || *count != std::floor(*count))
      return ScheduleUsage("--jobs '" + *jobs + "': a number of threads from 1 to " + std::to_string(kMostJobs));
    batch.jobs = static_cast<unsigned>(*count);
  }

  // The loan options are read once here, so that a bad one is a usage
  // mistake before any loan is written; each loan reads them again.
  LoanEntry scratch = NewEntry(batch.defaults);
  // Both scratch values are dropped on return; only the problem counts. They start from
  // batch.defaults, which the caller must have set.
  SemiMonthlyDueDays scratchDays;
  if (auto problem = ApplyLoanOptions(command, scratch, scratchDays)) return ScheduleUsage(*problem);
  return std::nullopt;
}

}  // namespace quarlo::cli
