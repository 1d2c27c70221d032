/*
 * Works out what pays a loan off on a given day and prints it as "name: value" lines. Control runs
 * from the parsed options through the choice of day basis and the building of a schedule request
 * to the confirmed loan, whose terms go to the quote. Any step may end the run early with its own
 * status: 2 for a mistake in the options, 1 for a file, loan or day refused. One option table
 * feeds both the parser and the help.
 */
#include "cli/payoff_command.h"

#include <array>
#include <exception>
#include <optional>

#include "cli/batch_schedule.h"
#include "cli/command_messages.h"
#include "cli/loan_options.h"
#include "cli/schedule_csv.h"
#include "loan/entry_date.h"
#include "schedule/number_picture.h"
#include "schedule/payoff_quote.h"

namespace quarlo::cli {
namespace {

constexpr const char* kCommand = "payoff";

// clang-format off
constexpr std::array<OptionRow, 5> kPayoffOptions{{
    {{"as-of", 0, true}, "DATE", "the day the loan is paid off: MM/DD/YYYY, MM/DD/YY or YYYY-MM-DD"},
    {{"basis", 0, true}, "360|365", "the days of the year a day's interest is worked out on (default: the preferences', as the Payment Plan window last set them, else 365)", Completion::Words, "360 365", true},
    {{"yes", 0, false}, "", "answer Yes to the entry's questions (a weekend due date, a payment below the interest, an unusual first due date); without it they are answered No"},
    {{"no-preferences", 0, false}, "", "start from the built-in defaults, not the preferences file, so the result is the same in every folder"},
    {{"help", 'h', false}, "", "show this help and exit"},
}};
// clang-format on

CommandResult Usage(std::string_view mistake) {
  // The message goes to the error text and the output stays empty, so a script reading standard
  // output gets nothing from a mistyped command.
  return {kExitUsage, "", UsageLines(kCommand, mistake, kPayoffUsageLine)};
}

std::string Line(std::string_view name, double amount) {
  std::string line(name);
  line += ": ";
  AppendCents(line, amount);
  return line + "\n";
}

// The figures are the quote's own and can't be rebuilt from one another once rounded. In the
// help's example 15000.00 at 8% over 360 days is 3.3333 a day, and 25 days make 83.33, where 25
// times the printed 3.33 would be 83.25.
std::string QuoteLines(const PayoffQuote& quote) {
  std::string out = Line("payoff", quote.payoff) + Line("per diem", quote.perDiem) + Line("interest", quote.interest) +
                    "days: " + std::to_string(quote.days) + "\n" + Line("balance", quote.balance);
  // The quote has one date field for two cases: before the first payment it holds the day interest
  // starts, so the label must change with it.
  out += quote.beforeFirstPayment ? "interest from: " : "last payment: ";
  AppendIsoDate(out, quote.lastPayment);
  return out + "\n";
}

}  // namespace

// The command's own options come first, then the shared loan options. The parser is given this
// joined list, so an option missing from both tables is unknown to the command.
std::vector<KnownOption> PayoffKnownOptions() {
  std::vector<KnownOption> known = KnownOf(kPayoffOptions);
  known.insert(known.end(), kLoanOptions.begin(), kLoanOptions.end());
  return known;
}

// Option rows are read from kPayoffOptions and the loan options from their shared list, so a new
// row shows up here by itself. The usage lines and the worked example are plain text and must be
// kept in step by hand.
CommandHelp PayoffCommandHelp() {
  CommandHelp help;
  help.command = kCommand;
  help.usage =
      "Usage: quarlo payoff FILE.qrl --as-of DATE [--basis 360|365] [OPTION]...\n"
      "  or:  quarlo payoff --amount A --rate R --term N [LOAN OPTION]... --as-of DATE\n";
  help.intro =
      "The amount that pays a loan off on a day, as the Payment Plan window quotes\n"
      "it: the balance after the last payment due on or before that day (every\n"
      "payment made on its due date, the loan's payment plan and all) plus the\n"
      "interest on it for each day since, a day's interest (the per diem) being\n"
      "the balance x the annual rate / 360 or / 365. The loan is checked as the\n"
      "entry window's Okay checks it; options given with a FILE change its loan.\n";
  HelpSection options{.title = "Options"};
  for (const OptionRow& option : kPayoffOptions) options.options.push_back(HelpOf(option));
  options.note =
      "\n"
      "  quarlo payoff --amount 15000 --rate 8 --term 12 --first-due 03/01/1996 \\\n"
      "                --interest-only 6 --as-of 03/26/1996 --basis 360 --yes\n"
      "  prints  payoff: 15083.33, per diem: 3.33, interest: 83.33, days: 25,\n"
      "  balance: 15000.00 and last payment: 1996-03-01, a line each (before the\n"
      "  first payment, interest from: the day interest starts).\n";
  HelpSection loan{.title = "Loan", .options = LoanOptionHelp()};
  help.sections = {std::move(options), std::move(loan)};
  help.epilogue =
      "Exit status: 0 done, 1 the file or the loan refused, or a day before its\n"
      "interest starts (the reason on standard error), 2 a bad option.\n";
  help.operands = {"*.qrl"};
  return help;
}

CommandResult RunPayoffCommand(std::span<const std::string> args) {
  const std::vector<KnownOption> known = PayoffKnownOptions();
  const ParsedCommand command = ParseCommandOptions(args, known);
  if (command.error) return Usage(*command.error);
  // Answered before the loan and --as-of are looked at, so --help works with nothing else given; a
  // parsing error still comes first.
  if (command.Has("help")) return {kExitOk, HelpText(PayoffCommandHelp()), ""};
  if (command.words.size() > 1) return Usage("one loan at a time: '" + command.words[1] + "' is a second");

  const std::string* asOfText = command.Last("as-of");
  if (!asOfText) return Usage("missing --as-of: the day the loan is paid off");
  const auto asOf = ReadOptionDate(*asOfText);
  if (!asOf) return Usage("--as-of wants a date (MM/DD/YYYY or YYYY-MM-DD), not '" + *asOfText + "'");
  // Stays empty when --basis is absent, so that the saved preference can fill it once the defaults
  // are read. A value that can't be read stops the command instead of falling back to the
  // preference.
  std::optional<DayBasis> basis;
  if (const std::string* text = command.Last("basis")) {
    basis = ReadDayBasis(*text);
    if (!basis) return Usage("--basis wants 360 or 365, not '" + *text + "'");
  }

  const ProgramDefaults defaults = CommandDefaults(command);
  // The year the Payment Plan window saved as the preference, unless given.
  if (!basis) basis = DayBasisOfChoice(defaults.payoffBasis);
  ScheduleRequest request;
  // Without a file name the loan starts as a new entry made from the defaults; with one, it starts
  // from that file, and a file refused ends the run with status 1.
  if (command.words.empty()) {
    request.entry = NewEntry(defaults);
  } else {
    std::string path;
    if (auto refusal = StartFromNamedLoanFile(request, command.words[0], defaults, path))
      return {kExitRefused, "", *refusal};
  }
  // Has to follow the filling of the entry, because the options change the loan that is already
  // there. A mistake here is a usage error even when the file was read well.
  if (auto mistake = ApplyLoanOptions(command, request.entry, request.dueDays)) return Usage(*mistake);
  request.answerYes = command.Has("yes");

  // The answers to the entry's questions must be in the request by now. The terms are used only
  // after the refusal has been ruled out.
  const ConfirmedLoan loan = ConfirmScheduleRequest(request);
  if (loan.refusal) return {kExitRefused, "", RefusalLines(*loan.refusal)};
  try {
    return {kExitOk, QuoteLines(QuotePayoff(loan.terms, *asOf, *basis)), ""};
  } catch (const std::exception& failure) {
    // A day before interest starts, or a schedule that fails on the way.
    return {kExitRefused, "", ErrorLines(failure.what())};
  }
}

}  // namespace quarlo::cli
