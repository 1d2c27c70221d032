/*
 * Takes the schedule command from its words to an exit status. The options are parsed and checked
 * against each other, then read into a LoanBatch that either of two routes consumes. A single loan
 * comes back whole in the result, while a run of many writes to the streams and returns just its
 * status.
 */
#include "cli/schedule_command.h"

#include <vector>

#include "cli/batch_command.h"
#include "cli/command_messages.h"
#include "cli/command_options.h"
#include "cli/loan_options.h"
#include "cli/print_report.h"

namespace quarlo::cli {

CommandResult RunScheduleCommand(std::span<const std::string> args, const BatchStreams& streams) {
  const std::vector<KnownOption> known = ScheduleKnownOptions();
  const ParsedCommand command = ParseCommandOptions(args, known);
  if (command.error) return ScheduleUsage(*command.error);
  if (command.Has("help")) return {kExitOk, ScheduleHelp(), ""};
  if (auto mistake = PrintOptionMistake(command)) return ScheduleUsage(*mistake);

  LoanBatch batch;
  if (auto mistake = ReadLoanBatch(command, batch)) return ScheduleUsage(*mistake);
  // Checked before any loan is worked out. An unusable file name counts as a refusal, status 1,
  // not as a usage mistake.
  if (batch.output && !PcName(*batch.output))
    return {kExitRefused, "", UnnamableLines("Unable to save file", *batch.output)};

  // Both routes below work from the batch, so the defaults must be in it first.
  batch.defaults = CommandDefaults(command);
  if (batch.single) {
    CommandResult one = RunOneLoan(batch);
    // Given bare, the command says what is missing; and how it is used.
    if (one.status == kExitRefused && args.empty()) one.err += UsageHint("schedule", kScheduleUsageLine);
    return one;
  }
  if (auto refused = CheckLoanBatch(command, batch)) return *refused;
  return {RunLoanBatch(batch, streams), "", ""};
}

}  // namespace quarlo::cli
