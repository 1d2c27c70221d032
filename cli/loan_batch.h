// "quarlo schedule" with many loans: loan data files and tables of loans in
// CSV, each loan through the entry's checks as a single loan goes, computed
// on every processor and written in the order given, streamed, so that a
// portfolio of any size is amortized in a little memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/command_result.h"
#include "cli/output_forms.h"
#include "files/preferences.h"

namespace quarlo::cli {

struct LoanBatch {
  std::vector<std::string> loanFiles;   // the operands, as typed (UTF-8)
  std::vector<std::string> loanTables;  // --loans, as typed; "-" standard input
  // No file and no table: the loan of the options is the one loan.
  bool loanOfOptions = false;
  // The loan options of the command line: they change every loan, after
  // what its file or row holds (as options given with a file change it).
  std::vector<GivenOption> loanOptions;
  ProgramDefaults defaults;  // what a new entry starts from
  bool answerYes = false;
  const OutputForm* form = &DefaultOutputForm();
  bool printerBytes = false;  // --crlf, and --print: the printer's bytes
  // A batch of one: the one loan (its file, or the options) in its own
  // output, as "quarlo schedule" has always written a single loan.
  bool single = false;
  // -o, as typed: one file for the whole output, or with outputIsDirectory
  // the directory that gets a file a loan.
  std::optional<std::string> output;
  bool outputIsDirectory = false;
  // --print: each loan's report is a job of the spooler's queue ("" its
  // default), in the order of the loans, instead of an output.
  std::optional<std::string> printQueue;
  unsigned jobs = 0;  // threads; 0 every processor this process may run on
};

struct BatchStreams {
  int in = 0;  // "--loans -"
  int out = 1;
  int err = 2;
};

// Runs the batch. The loans come in this order: the loan data files as
// given, then each table's rows. Each is named by its source, in the output
// (the first CSV column, an -o directory's file name) and in messages: the
// file as typed, or "TABLE row N" (N the table's line the row starts on,
// the header being line 1; "row N" alone for standard input).
//
// A loan that cannot be read or is refused is reported on `err` ("quarlo:
// SOURCE: " before each line of the reason) in its place in the order, and
// the others are written; so is a loan whose disclosed APR is outside the
// tolerance (the portfolio's audit: "quarlo: SOURCE: disclosed APR 9.50 is
// outside the tolerance of 1/8 point (APR 9.69)"). A table that cannot be opened or whose header is
// wrong is reported once and gives no loans. With a terminal on `err` (and
// none on `out` where the output goes there), a run of more than a second
// shows a progress line on `err`, erased at the end.
//
// With printQueue each loan's report goes to the spooler as it comes, a
// job a loan; the first job the spooler does not take ends the run there
// (kExitRefused, the loan and the spooler's words on `err`).
//
// -o FILE is replaced whole once the run is done (through the safe
// replacement, streamed), unless loans were refused and none written: then
// it is left as it was, and a line says so; -o DIR/ gets one file a loan,
// each replaced whole: the loan file's name with its form's extension
// (LOAN1.txt, LOAN1.csv), or TABLE-row-N.txt (row-N for standard input); a
// second loan of the same name is refused.
//
// Today is fixed once for the whole run. Status kExitOk, kExitSomeRefused
// (the others written), or kExitRefused when the output could not be
// written (the reason on `err`; an -o FILE is left as it was).
int RunLoanBatch(const LoanBatch& batch, const BatchStreams& streams);

// Runs a batch of one (`single`): its loan read and checked as the loans
// of a run are, its own output in the result or written whole to the -o
// file. Status kExitOk; kExitRefused with the reason (unlabelled) when the
// loan data file, the loan or the output is refused, or when the -o file
// is the loan data file itself; kExitOutsideTolerance when its disclosed APR
// is outside the tolerance; kExitUsage for a loan option the loan cannot
// take. Nothing is written unless the whole output stands.
CommandResult RunOneLoan(const LoanBatch& batch);

}  // namespace quarlo::cli
