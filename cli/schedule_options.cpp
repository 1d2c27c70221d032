/*
 * Supplies the parser's option list, the usage line and the sectioned help of "quarlo schedule"
 * from shared tables, so that what is read and what is shown agree. The command's own options
 * stand in two tables here; the output forms and the loan options come from tables elsewhere.
 * ScheduleKnownOptions joins them into one flat list, while ScheduleCommandHelp keeps them apart
 * as three sections, which ScheduleHelp turns into text. The --format option is in neither table
 * here and is added by hand in both places.
 */
#include "cli/schedule_options.h"

#include <array>

#include "cli/command_messages.h"
#include "cli/loan_options.h"
#include "cli/output_forms.h"
#include "cli/print_report.h"

namespace quarlo::cli {
namespace {

// clang-format off
constexpr std::array<OptionRow, 6> kOutputOptions{{
    {{"crlf", 0, false}, "", "the report as the printer receives it: PC characters, CR LF line ends and form feeds"},
    {{"output", 'o', true}, "FILE", "write FILE (replaced whole) instead of standard output; a directory (DIR/) gets one file a loan", Completion::Files},
    {kPrintOption, "QUEUE", "print the report through the system's spooler (lp) to QUEUE, else its default printer, as the print dialog does: one job a loan, titled 'quarlo: ' and its name"},
    {{"yes", 0, false}, "", "answer Yes to the entry's questions (a weekend due date, a payment below the interest, an unusual first due date); without it they are answered No"},
    {{"no-preferences", 0, false}, "", "start from the built-in defaults, not the preferences file, so the result is the same in every folder"},
    {{"help", 'h', false}, "", "show this help and exit"},
}};
// A table of its own because the help lists these two under another title. The size in the type
// must follow the rows: a row too many does not compile, but one too few leaves an empty option in
// both the parser's list and the help.
constexpr std::array<OptionRow, 2> kRunOptions{{
    {{"loans", 0, true}, "FILE.csv", "a table of loans (- reads standard input): a header row naming loan options (amount, rate, term, ..., fixed-principal yes/no), one loan a row; a missing column or an empty cell starts from the defaults", Completion::Files, "*.csv"},
    {{"jobs", 0, true}, "N", "threads to compute with (default: every processor)"},
}};
// clang-format on

OptionHelp FormatHelp() {
  // Built at run time because the value, the text and the completion words all come from the table
  // of forms; a form added there needs no change here.
  OptionHelp help{.spellings = {"--format"},
                  .value = OutputFormNames("|", "|"),
                  .completes = Completion::Words,
                  .literalValue = true};
  for (const OutputForm& form : kOutputForms) {
    // The line break goes before each form but the first, so three forms give two breaks and the
    // text does not end in an empty line.
    if (!help.text.empty()) help.text += "\n";
    help.text += std::string(form.name) + ": " + std::string(form.help);
    help.words.emplace_back(form.name);
  }
  return help;
}

}  // namespace

// The header's extern declaration is what lets other files link to this const string. It is put
// together during start-up, so the static initialisers of other files must not rely on it.
const std::string kScheduleUsageLine = "quarlo schedule [--format " + OutputFormNames("|", "|") +
                                       "] [--crlf] [-o FILE|DIR/|--print[=QUEUE]] [--yes] [--no-preferences] "
                                       "[--jobs N] [--loans FILE.csv]... [FILE.qrl]... [LOAN OPTION]...";

std::vector<KnownOption> ScheduleKnownOptions() {
  // Without this entry the help would show --format but the parser's list would lack it.
  std::vector<KnownOption> known = {{"format", 0, true}};
  for (const KnownOption& option : KnownOf(kOutputOptions)) known.push_back(option);
  for (const KnownOption& option : KnownOf(kRunOptions)) known.push_back(option);
  known.insert(known.end(), kLoanOptions.begin(), kLoanOptions.end());
  return known;
}

CommandResult ScheduleUsage(std::string_view mistake) {
  return {kExitUsage, "", UsageLines("schedule", mistake, kScheduleUsageLine)};
}

CommandHelp ScheduleCommandHelp() {
  CommandHelp help;
  help.command = "schedule";
  help.usage =
      "Usage: quarlo schedule [OPTION]... FILE.qrl\n"
      "  or:  quarlo schedule [OPTION]... --amount A --rate R --term N [LOAN OPTION]...\n"
      "  or:  quarlo schedule [OPTION]... [FILE.qrl]... [--loans FILE.csv]...\n";
  help.intro =
      "Checks a loan as the entry window's Okay does, fills in the payment or the\n"
      "term left at 0, and writes its amortization schedule to standard output:\n"
      "the printed report, or its payment rows as CSV. A loan given by options\n"
      "starts from the preferences, as a new entry window does (QRLPREFS.INI in\n"
      "the current directory, else ~/.config/quarlo/QRLPREFS.INI); options given\n"
      "with a FILE change the file's loan.\n";
  HelpSection output{.title = "Output"};
  // Goes in before the table's rows so that --format heads the section.
  output.options.push_back(FormatHelp());
  for (const OptionRow& option : kOutputOptions) output.options.push_back(HelpOf(option));
  HelpSection run{.title = "Many loans", .lead = "  FILE.qrl...         any number of loan data files\n"};
  for (const OptionRow& option : kRunOptions) run.options.push_back(HelpOf(option));
  run.note =
      "  The loans are written in the order given, files first; the CSV's first\n"
      "  columns name each loan's source (its file, or TABLE row N) and its name;\n"
      "  the reports follow one another (with --crlf each after a form feed, on a\n"
      "  page of its own). Loan options given as well change every loan.\n";
  HelpSection loan{.title = "Loan", .options = LoanOptionHelp()};
  // The sections keep this order. The three locals are moved from here and must not be read
  // afterwards.
  help.sections = {std::move(output), std::move(run), std::move(loan)};
  // The status numbers are plain text here and have to be kept in step by hand with the kExit
  // constants the commands return.
  help.epilogue =
      "Exit status: 0 done, 1 the file, the loan or the output refused (the\n"
      "reason on standard error, nothing written), 2 a bad option, 3 of many\n"
      "loans some refused (each reason on standard error), the others written,\n"
      "or a loan's disclosed APR outside the tolerance.\n";
  help.operands = {"*.qrl"};
  return help;
}

std::string ScheduleHelp() { return HelpText(ScheduleCommandHelp()); }

}  // namespace quarlo::cli
