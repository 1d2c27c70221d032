/*
 * Fills the calculator's four text fields from the defaults and the options, lets SolveLoan work
 * out the open one, and prints all four from its outcome. An option's number is read and rewritten
 * in its field's picture before solving, so SolveLoan is given the same form of text whether a
 * value was typed with decimals or without. Mistakes in the options end with status 2 before the
 * solver is called; a failure of the solver itself ends with status 1.
 */
#include "cli/solve_command.h"

#include "loan/field_text.h"

#include <array>
#include <optional>

#include "calculator/solve_loan.h"
#include "cli/command_messages.h"
#include "cli/command_options.h"
#include "cli/loan_options.h"
#include "files/preferences.h"
#include "files/preferences_location.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

constexpr const char* kCommand = "solve";

constexpr const char* kHelp =
    "Usage: quarlo solve --amount A --rate R --term N --payment P [--frequency F]\n"
    "                    [--no-preferences]\n"
    "\n"
    "The loan calculator: give one of amount, rate, term and payment as 0 (or\n"
    "leave it out) and it is worked out from the other three; with all four\n"
    "given the payment is worked out again. Prints the four as the\n"
    "calculator's fields show them, one 'name: value' line each.\n"
    "\n"
    "  --amount A       loan amount\n"
    "  --rate R         annual interest rate in percent (default: the preferences')\n"
    "  --term N         term in months\n"
    "  --payment P      periodic payment\n"
    "  --frequency F    monthly, quarterly, semi-annual, annual, bi-weekly or\n"
    "                   semi-monthly (default: the preferences')\n"
    "  --no-preferences the built-in defaults (0.00, monthly) instead of the\n"
    "                   preferences (QRLPREFS.INI in the current directory, else\n"
    "                   ~/.config/quarlo/QRLPREFS.INI)\n"
    "\n"
    "Exit status: 0 solved, 1 the calculator's message on standard error, 2 a\n"
    "bad option.\n";

// An option listed here still needs its own handling in RunSolveCommand, and a numeric one a row
// in the field table there.
constexpr std::array<KnownOption, 7> kKnown{{
    {"amount", 0, true},
    {"rate", 0, true},
    {"term", 0, true},
    {"payment", 0, true},
    {"frequency", 0, true},
    {"no-preferences", 0, false},
    {"help", 'h', false},
}};

CommandResult Usage(std::string_view mistake) {
  return {kExitUsage, "", UsageLines(kCommand, mistake, kSolveUsageLine)};
}

}  // namespace

CommandResult RunSolveCommand(std::span<const std::string> args) {
  const ParsedCommand command = ParseCommandOptions(args, kKnown);
  if (command.error) return Usage(*command.error);
  if (command.Has("help")) return {kExitOk, kHelp, ""};
  // A bare number is refused rather than guessed at, since nothing would tell which of the four
  // fields it belongs to.
  if (!command.words.empty()) return Usage("no operands, only options: '" + command.words[0] + "'");

  const ProgramDefaults defaults = command.Has("no-preferences")
                                       ? ProgramDefaults{}
                                       : files::ReadFoundPreferences(files::ProcessPreferencesPlaces());
  // The starting texts stay for options that are not given. An amount, term or payment left out is
  // thus 0, which marks it as the one to work out, while a rate left out is the default rate.
  LoanCalculatorFields fields{"0.00", TrimBlanks(defaults.defaultRate), "0", "0.00"};
  int frequency = defaults.defaultFrequency;

  // Each field as leaving it rewrites it.
  struct Field {
    const char* option;
    std::string* text;
    const char* picture;
  };
  // The rows point into `fields`, so storing through `text` changes the very fields handed to
  // SolveLoan. The picture sets the decimals: an amount of 1000 is kept as 1000.00, a term has
  // none.
  for (const Field& field : {Field{"amount", &fields.amount, "########0.00"}, Field{"rate", &fields.rate, "#0.00"},
                             Field{"term", &fields.term, "##0"}, Field{"payment", &fields.payment, "######0.00"}}) {
    const std::string* value = command.Last(field.option);
    if (!value) continue;
    std::string number = *value;
    // One percent sign is dropped, and for the rate only: "7.5%" is read as 7.5, but "100%" as an
    // amount reaches ReadNumberOption whole.
    if (field.text == &fields.rate && !number.empty() && number.back() == '%') number.pop_back();
    const auto read = ReadNumberOption(number);
    // The message quotes `*value`, the text as typed, and not `number`, which may have lost its
    // percent sign.
    if (!read) return Usage("--" + std::string(field.option) + " wants a number, not '" + *value + "'");
    *field.text = FormatNumber(*read, field.picture);
  }
  if (const std::string* word = command.Last("frequency")) {
    const auto index = FrequencyOption(*word);
    // The optional is tested and not the index in it, so an index of 0 counts as a known
    // frequency.
    if (!index)
      return Usage("--frequency '" + *word + "': monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly");
    frequency = *index;
  }

  // All options have been checked by now, so a failure here concerns the loan's figures and
  // carries the solver's own message.
  const SolveOutcome outcome = SolveLoan(fields, frequency);
  if (!outcome.solved) return {kExitRefused, "", ErrorLines(outcome.failureMessage)};
  const LoanCalculatorFields& r = outcome.fields;
  return {kExitOk, "amount: " + r.amount + "\nrate: " + r.rate + "\nterm: " + r.term + "\npayment: " + r.payment + "\n",
          ""};
}

}  // namespace quarlo::cli
