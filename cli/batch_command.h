// "quarlo schedule" read into a run of loans (cli/loan_batch.h): one
// reading of its options for one loan and for many, a loan alone being a
// batch of one.
#pragma once

#include <optional>
#include <string>

#include "cli/command_options.h"
#include "cli/command_result.h"
#include "cli/loan_batch.h"

namespace quarlo::cli {

// Fills `batch` from the command: the form (--format, --crlf), the output,
// the answers, the loan data files, the tables and the loan options (the
// defaults are the caller's). The run is one of many loans when the
// command gives more than one loan data file, a table of loans (--loans),
// a form that is a table of many loans (the summary) or a directory for -o
// (named with its "/", or one that exists); otherwise it is a batch of one
// (`single`), whose output stays as it has always been. Returns the mistake
// of a bad --format, for a usage message.
std::optional<std::string> ReadLoanBatch(const ParsedCommand& command, LoanBatch& batch);

// What a run of many loans refuses before it starts: a table form into a
// directory, a directory with no loan to name its files, an output that is
// one of the inputs, a bad --jobs or loan option. Nothing when it may run.
std::optional<CommandResult> CheckLoanBatch(const ParsedCommand& command, LoanBatch& batch);

}  // namespace quarlo::cli
