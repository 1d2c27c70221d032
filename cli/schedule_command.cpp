#include "cli/schedule_command.h"

#include <vector>

#include "charset/cp437.h"
#include "cli/batch_command.h"
#include "cli/batch_schedule.h"
#include "cli/command_messages.h"
#include "cli/command_options.h"
#include "cli/loan_options.h"
#include "cli/print_report.h"
#include "entry/loan_entry.h"
#include "files/file_stamp.h"
#include "files/loan_file.h"
#include "files/preferences.h"
#include "files/preferences_location.h"
#include "files/safe_file.h"

namespace quarlo::cli {
namespace {

constexpr const char* kCommand = "schedule";

constexpr const char* kHelp =
    "Usage: quarlo schedule [OPTION]... FILE.qrl\n"
    "  or:  quarlo schedule [OPTION]... --amount A --rate R --term N [LOAN OPTION]...\n"
    "  or:  quarlo schedule [OPTION]... [FILE.qrl]... [--loans FILE.csv]...\n"
    "\n"
    "Checks a loan as the entry window's Okay does, fills in the payment or the\n"
    "term left at 0, and writes its amortization schedule to standard output:\n"
    "the printed report, or its payment rows as CSV. A loan given by options\n"
    "starts from the preferences, as a new entry window does (QRLPREFS.INI in\n"
    "the current directory, else ~/.config/quarlo/QRLPREFS.INI); options given\n"
    "with a FILE change the file's loan.\n"
    "\n"
    "Output:\n"
    "  --format text|csv|summary\n"
    "                      the report (default); CSV: number, due date\n"
    "                      (YYYY-MM-DD), payment, interest, principal, balance;\n"
    "                      summary: one CSV row a loan\n"
    "  --crlf              the report as the printer receives it: PC characters,\n"
    "                      CR LF line ends and form feeds\n"
    "  -o, --output FILE   write FILE (replaced whole) instead of standard output;\n"
    "                      a directory (DIR/) gets one file a loan\n"
    "  --print[=QUEUE]     print the report through the system's spooler (lp) to\n"
    "                      QUEUE, else its default printer, as the print dialog\n"
    "                      does: one job a loan, titled 'quarlo: ' and its name\n"
    "  --yes               answer Yes to the entry's questions (a weekend due\n"
    "                      date, a payment below the interest, an unusual first\n"
    "                      due date); without it they are answered No\n"
    "  --no-preferences    start from the built-in defaults, not the preferences\n"
    "                      file, so the result is the same in every folder\n"
    "\n"
    "Many loans:\n"
    "  FILE.qrl...         any number of loan data files\n"
    "  --loans FILE.csv    a table of loans (- reads standard input): a header\n"
    "                      row naming loan options (amount, rate, term, ...,\n"
    "                      fixed-principal yes/no), one loan a row; a missing\n"
    "                      column or an empty cell starts from the defaults\n"
    "  --jobs N            threads to compute with (default: every processor)\n"
    "  The loans are written in the order given, files first; the CSV's first\n"
    "  columns name each loan's source (its file, or TABLE row N) and its name;\n"
    "  the reports follow one another (with --crlf each after a form feed, on a\n"
    "  page of its own). Loan options given as well change every loan.\n"
    "\n"
    "Loan:\n"
    "  --amount A          loan amount\n"
    "  --rate R            annual interest rate in percent (below 1: a fraction)\n"
    "  --term N            term in months (0: worked out from a fixed principal)\n"
    "  --frequency F       monthly, quarterly, semi-annual, annual, bi-weekly or\n"
    "                      semi-monthly\n"
    "  --pair 1-4          semi-monthly days: 1st & 16th, 5th & 20th, 10th & 25th,\n"
    "                      15th & 30th\n"
    "  --first-due DATE    first payment, MM/DD/YYYY or YYYY-MM-DD (default: one\n"
    "                      period after today)\n"
    "  --payment X         periodic payment (0: worked out from the term)\n"
    "  --odd-days N        odd days of interest before the first payment\n"
    "  --funded DATE       date the loan is funded, MM/DD/YYYY or YYYY-MM-DD\n"
    "                      (default: today)\n"
    "  --exact-days, --thirty-day-months\n"
    "                      interest by exact days from the funded date, or by\n"
    "                      equal 30-day months\n"
    "  --fixed-principal, --no-fixed-principal\n"
    "                      the payment is a fixed principal part\n"
    "  --full-payout, --no-full-payout\n"
    "                      the last payment pays the loan off in full\n"
    "  --name TEXT         the name at the head of the schedule\n"
    "\n"
    "Exit status: 0 done, 1 the file, the loan or the output refused (the\n"
    "reason on standard error, nothing written), 2 a bad option, 3 of many\n"
    "loans some refused (each reason on standard error), the others written.\n";

std::vector<KnownOption> ScheduleOptions() {
  std::vector<KnownOption> known = {
      {"format", 0, true},          {"crlf", 0, false},   {"output", 'o', true}, {"yes", 0, false},
      {"no-preferences", 0, false}, {"help", 'h', false}, {"loans", 0, true},    {"jobs", 0, true},
  };
  known.insert(known.end(), kLoanOptions.begin(), kLoanOptions.end());
  known.push_back(kPrintOption);
  return known;
}

CommandResult Usage(std::string_view mistake) {
  return {kExitUsage, "", UsageLines(kCommand, mistake, kScheduleUsageLine)};
}

CommandResult Refusal(std::string lines) { return {kExitRefused, "", std::move(lines)}; }

}  // namespace

CommandResult RunScheduleCommand(std::span<const std::string> args, const BatchStreams& streams) {
  const std::vector<KnownOption> known = ScheduleOptions();
  const ParsedCommand command = ParseCommandOptions(args, known);
  if (command.error) return Usage(*command.error);
  if (command.Has("help")) return {kExitOk, kHelp, ""};
  if (auto mistake = PrintOptionMistake(command)) return Usage(*mistake);
  const std::optional<std::string> printQueue = PrintQueue(command);

  ScheduleRequest request;
  request.answerYes = command.Has("yes");
  request.format = command.Has("crlf") ? ScheduleFormat::PrinterText : ScheduleFormat::PlatformText;
  if (const std::string* format = command.Last("format")) {
    if (*format == "csv")
      request.format = ScheduleFormat::Csv;
    else if (*format != "text" && *format != "summary")
      return Usage("--format '" + *format + "': text, csv or summary");
  }
  if (printQueue) request.format = ScheduleFormat::PrinterText;
  std::optional<std::string> outputPath;
  if (const std::string* output = command.Last("output")) {
    outputPath = PcName(*output);
    if (!outputPath) return Refusal(UnnamableLines("Unable to save file", *output));
  }

  const ProgramDefaults defaults = command.Has("no-preferences")
                                       ? ProgramDefaults{}
                                       : files::ReadFoundPreferences(files::ProcessPreferencesPlaces());
  if (IsBatchCommand(command)) return RunBatchCommand(command, defaults, streams);
  if (command.words.empty()) {
    request.entry = NewEntry(defaults);
  } else {
    const std::string& word = command.words[0];
    const auto path = PcName(word);
    if (!path) return Refusal(UnnamableLines("Unable to open file", word));
    const files::LoanFileReadResult read = files::ReadLoanFields(*path);
    if (!read.fields) return Refusal(ReadFailureLines(read.failure, *path));
    // The output names the very file the loan is read from (the same name,
    // a link to it, another name for it).
    if (outputPath && files::SameFile(*outputPath, *path)) return Refusal(OutputIsInputLines(*command.Last("output")));
    StartFromLoanFile(request, *read.fields, defaults);
  }
  if (auto problem = ApplyLoanOptions(command, request.entry, request.dueDays)) return Usage(*problem);

  ScheduleResult schedule = ProduceSchedule(request);
  if (!schedule.bytes) {
    std::string lines = RefusalLines(schedule.refusal);
    if (args.empty()) lines += UsageHint(kCommand, kScheduleUsageLine);  // given bare: how it is used
    return Refusal(std::move(lines));
  }
  if (printQueue) {
    if (auto failure = PrintReport(*printQueue, request.entry.name, *schedule.bytes)) return Refusal(*failure);
    return {kExitOk, "", ""};
  }
  if (outputPath) {
    if (const int error = files::ReplaceFileContents(*outputPath, *schedule.bytes))
      return Refusal(SaveFailureLines(error, *outputPath));
    return {kExitOk, "", ""};
  }
  return {kExitOk, std::move(*schedule.bytes), ""};
}

}  // namespace quarlo::cli
