// "quarlo schedule" given many loans: the command line read into a run of
// the batch (cli/loan_batch.h).
#pragma once

#include "cli/command_options.h"
#include "cli/command_result.h"
#include "cli/loan_batch.h"
#include "files/preferences.h"

namespace quarlo::cli {

// The command asks for a run of many loans: more than one loan data file,
// a table of loans (--loans), the summary, or a directory for -o (named
// with its "/", or one that exists). Otherwise it is the single loan's
// command, whose output stays as it has always been.
bool IsBatchCommand(const ParsedCommand& command);

// Runs the batch the command asks for, with `defaults` for a new entry.
// The output and the messages are written to `streams` as the run goes;
// the result carries the status only, or a bad option's usage lines (then
// nothing was run).
CommandResult RunBatchCommand(const ParsedCommand& command, const ProgramDefaults& defaults,
                              const BatchStreams& streams);

}  // namespace quarlo::cli
