/*
 * Works out the missing one of amount, rate, term and payment by filling the calculator's text
 * fields from the command line and running its solver on them. RunSolveCommand parses the words,
 * starts the fields from the defaults, overwrites those that have an option and hands all four to
 * SolveLoan. Each way out is a CommandResult, with either output text or error text filled in. One
 * option table serves both the parser and the help.
 */
#include "cli/solve_command.h"

#include "loan/field_text.h"

#include <array>
#include <optional>
#include <vector>

#include "calculator/solve_loan.h"
#include "cli/command_messages.h"
#include "cli/command_options.h"
#include "cli/loan_options.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

constexpr const char* kCommand = "solve";

// clang-format off
constexpr std::array<OptionRow, 7> kSolveOptions{{
    {{"amount", 0, true}, "A", "loan amount"},
    {{"rate", 0, true}, "R", "annual interest rate in percent (default: the preferences')"},
    {{"term", 0, true}, "N", "term in months"},
    {{"payment", 0, true}, "P", "periodic payment"},
    {{"frequency", 0, true}, "F", "monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly (default: the preferences')"},
    {{"no-preferences", 0, false}, "", "the built-in defaults (0.00, monthly) instead of the preferences (QRLPREFS.INI in the current directory, else ~/.config/quarlo/QRLPREFS.INI)"},
    {{"help", 'h', false}, "", "show this help and exit"},
}};
// clang-format on

CommandResult Usage(std::string_view mistake) {
  return {kExitUsage, "", UsageLines(kCommand, mistake, kSolveUsageLine)};
}

}  // namespace

std::vector<KnownOption> SolveKnownOptions() { return KnownOf(kSolveOptions); }

CommandHelp SolveCommandHelp() {
  CommandHelp help;
  help.command = "solve";
  help.usage =
      "Usage: quarlo solve --amount A --rate R --term N --payment P [--frequency F]\n"
      "                    [--no-preferences]\n";
  help.intro =
      "The loan calculator: give one of amount, rate, term and payment as 0 (or\n"
      "leave it out) and it is worked out from the other three; with all four\n"
      "given the payment is worked out again. Prints the four as the\n"
      "calculator's fields show them, one 'name: value' line each.\n";
  HelpSection options{.title = "Options"};
  for (const OptionRow& option : kSolveOptions) {
    OptionHelp entry = HelpOf(option);
    // The frequency words come from FrequencyWords, not from the table, so they are added to the
    // finished entry. The match is by name: if the row is renamed, this test has to follow or the
    // completion loses its words.
    if (option.known.name == "frequency") {
      entry.completes = Completion::Words;
      entry.words = FrequencyWords();
    }
    options.options.push_back(std::move(entry));
  }
  help.sections = {std::move(options)};
  help.epilogue =
      "Exit status: 0 solved, 1 the calculator's message on standard error, 2 a\n"
      "bad option.\n";
  return help;
}

CommandResult RunSolveCommand(std::span<const std::string> args) {
  const std::vector<KnownOption> known = SolveKnownOptions();
  const ParsedCommand command = ParseCommandOptions(args, known);
  // Checked before --help, so a command line with both a mistake and --help ends as a mistake with
  // status 2.
  if (command.error) return Usage(*command.error);
  if (command.Has("help")) return {kExitOk, HelpText(SolveCommandHelp()), ""};
  if (!command.words.empty()) return Usage("no operands, only options: '" + command.words[0] + "'");

  const ProgramDefaults defaults = CommandDefaults(command);
  // Amount, term and payment start as zero, which marks them as not given. The rate starts from
  // the default instead, so leaving out --rate calculates with that rate.
  LoanCalculatorFields fields{"0.00", TrimBlanks(defaults.defaultRate), "0", "0.00"};
  int frequency = defaults.defaultFrequency;

  // Each field as leaving it rewrites it.
  struct Field {
    const char* option;
    // Points into `fields`, so the loop rewrites the fields in place, and comparing this pointer
    // is enough to tell which one is the rate.
    std::string* text;
    const char* picture;
  };
  for (const Field& field : {Field{"amount", &fields.amount, "########0.00"}, Field{"rate", &fields.rate, "#0.00"},
                             Field{"term", &fields.term, "##0"}, Field{"payment", &fields.payment, "######0.00"}}) {
    const std::string* value = command.Last(field.option);
    // A field without an option keeps its starting text and is not put through its picture.
    if (!value) continue;
    std::string number = *value;
    // Only the rate may end in a percent sign, and only one is taken off: "7.5%" is read as 7.5
    // and stored as "7.50", while "5%" for the amount goes to the number reader as it stands.
    if (field.text == &fields.rate && !number.empty() && number.back() == '%') number.pop_back();
    const auto read = ReadNumberOption(number);
    // Quotes the value as typed, percent sign included, which is why the sign was removed from a
    // copy.
    if (!read) return Usage("--" + std::string(field.option) + " wants a number, not '" + *value + "'");
    *field.text = FormatNumber(*read, field.picture);
  }
  if (const std::string* word = command.Last("frequency")) {
    const auto index = FrequencyOption(*word);
    if (!index)
      return Usage("--frequency '" + *word + "': monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly");
    frequency = *index;
  }

  const SolveOutcome outcome = SolveLoan(fields, frequency);
  // A refusal by the solver is no usage mistake: it gives its own message without the usage line.
  if (!outcome.solved) return {kExitRefused, "", ErrorLines(outcome.failureMessage)};
  const LoanCalculatorFields& r = outcome.fields;
  // The solver's fields are text already, so they are printed without further rounding or
  // formatting.
  return {kExitOk, "amount: " + r.amount + "\nrate: " + r.rate + "\nterm: " + r.term + "\npayment: " + r.payment + "\n",
          ""};
}

}  // namespace quarlo::cli
