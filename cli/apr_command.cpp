/*
 * Turns the words of one command line into a payment stream, solves its yearly rates and returns
 * the text and exit status instead of printing them. One table of options feeds both the parser
 * and the help. A run reads and checks all the options first, then expands the payment lines,
 * solves the US rate, the EU rate or both, and last compares a disclosed rate with the US one. The
 * first mistake or failure ends the run with nothing for standard output.
 */
#include "cli/apr_command.h"

#include <array>
#include <cmath>
#include <vector>

#include "cli/command_messages.h"
#include "cli/command_options.h"
#include "cli/payments_option.h"
#include "disclosure/annual_percentage_rate.h"
#include "disclosure/apr_tolerance.h"
#include "disclosure/payment_series.h"
#include "loan/entry_date.h"

namespace quarlo::cli {
namespace {

constexpr const char* kCommand = "apr";

// clang-format off
constexpr std::array<OptionRow, 6> kAprOptions{{
    {{"amount-financed", 0, true}, "A", "the amount financed"},
    {{"funded", 0, true}, "DATE", "the day it is advanced (MM/DD/YYYY, MM/DD/YY or YYYY-MM-DD)"},
    {{"payments", 0, true}, "LINE", "one line of the payment schedule, in order (given once a line): COUNT payments (1 if left out) of AMOUNT, the first on DATE, then one every UNIT: weekly, bi-weekly, four-weekly, semi-monthly (the day of DATE and the day 15 from it), monthly (the default), bi-monthly, quarterly, semi-annual, annual"},
    {{"disclosed-apr", 0, true}, "R", "an APR in percent to check against the tolerance: 1/8 point for a regular stream, 1/4 for an irregular one (lines of other units, a gap between lines, payments that change other than the first and the last)"},
    {{"method", 0, true}, "us|eu", "the APR alone or the APRC alone (default: both)", Completion::Words, "us eu", true},
    {{"help", 'h', false}, "", "show this help and exit"},
}};
// clang-format on

CommandResult Usage(std::string_view mistake) { return {kExitUsage, "", UsageLines(kCommand, mistake, kAprUsageLine)}; }

// The text of `which` follows the reason directly, so it has to bring its own leading blank, as "
// (APRC)" does.
CommandResult Refused(AprFailure failure, std::string_view which) {
  return {kExitRefused, "", "quarlo: " + std::string(AprFailureText(failure)) + std::string(which) + "\n"};
}

}  // namespace

// The parser learns its options from the same table as the help, so a new row reaches both. The
// usage texts are written by hand and have to be changed beside it.
std::vector<KnownOption> AprKnownOptions() { return KnownOf(kAprOptions); }

CommandHelp AprCommandHelp() {
  CommandHelp help;
  help.command = "apr";
  help.usage =
      "Usage: quarlo apr --amount-financed A --funded DATE\n"
      "                  --payments [COUNTx]AMOUNT@DATE[/UNIT]...\n"
      "                  [--disclosed-apr R] [--method us|eu]\n";
  help.intro =
      "The annual percentage rate of an amount financed on one day and repaid by\n"
      "the payments given: the US APR by the actuarial method of Regulation Z,\n"
      "Appendix J, and the EU's annual percentage rate of charge (Directive\n"
      "2008/48/EC), shown with two decimals, one 'name: value' line each.\n";
  HelpSection options{.title = "Options"};
  for (const OptionRow& option : kAprOptions) options.options.push_back(HelpOf(option));
  options.note =
      "\n"
      "  quarlo apr --amount-financed 6000 --funded 02/10/1978 \\\n"
      "             --payments 36x200@04/01/1978          prints  apr: 11.82\n";
  // The section is given up here, so its options and note must be filled in before this line.
  help.sections = {std::move(options)};
  help.epilogue =
      "Exit status: 0 done, 1 the stream has no rate (the reason on standard\n"
      "error), 2 a bad option, 3 the disclosed APR is outside the tolerance.\n";
  return help;
}

CommandResult RunAprCommand(std::span<const std::string> args) {
  const std::vector<KnownOption> known = AprKnownOptions();
  const ParsedCommand command = ParseCommandOptions(args, known);
  if (command.error) return Usage(*command.error);
  // Asked for before the required options are checked, so that --help works alone; a command that
  // does not parse is still refused first.
  if (command.Has("help")) return {kExitOk, HelpText(AprCommandHelp()), ""};
  if (!command.words.empty()) return Usage("no operands, only options: '" + command.words[0] + "'");

  const std::string* amountText = command.Last("amount-financed");
  if (!amountText) return Usage("missing --amount-financed");
  const auto amount = ReadNumberOption(*amountText);
  if (!amount) return Usage("--amount-financed wants a number, not '" + *amountText + "'");
  const std::string* fundedText = command.Last("funded");
  if (!fundedText) return Usage("missing --funded");
  const auto funded = ReadOptionDate(*fundedText);
  if (!funded) return Usage("--funded wants a date (MM/DD/YYYY or YYYY-MM-DD), not '" + *fundedText + "'");

  std::vector<PaymentSeries> lines;
  // Payments are totalled over all the lines, not line by line: two lines of 300 count as 600. The
  // limit is checked here, before ExpandSeries makes an entry for each payment.
  std::int64_t count = 0;
  // Walks the options as given, since --payments may be repeated and the order of its lines is the
  // order of the schedule.
  for (const GivenOption& option : command.options) {
    if (option.name != "payments") continue;
    PaymentsReading reading = ReadPaymentsOption(option.value);
    if (!reading.line) return Usage(reading.mistake);
    count += reading.line->count;
    if (count > kMostPayments) return Usage("more than " + std::to_string(kMostPayments) + " payments in all");
    lines.push_back(*reading.line);
  }
  if (lines.empty()) return Usage("no payment: give each line of the payment schedule with --payments");

  // Without --method both stay true; naming one method switches the other off.
  bool us = true;
  bool eu = true;
  if (const std::string* method = command.Last("method")) {
    if (*method != "us" && *method != "eu") return Usage("--method wants us or eu, not '" + *method + "'");
    us = *method == "us";
    eu = *method == "eu";
  }
  std::optional<double> disclosed;
  if (const std::string* text = command.Last("disclosed-apr")) {
    std::string number = *text;
    // One percent sign at the end is allowed, so "11.5%" is read as 11.5. The message below quotes
    // the text as typed, sign included.
    if (!number.empty() && number.back() == '%') number.pop_back();
    disclosed = ReadNumberOption(number);
    if (!disclosed) return Usage("--disclosed-apr wants a rate in percent, not '" + *text + "'");
    // The tolerance compares with apr.rate, which is solved only when the US method runs.
    if (!us) return Usage("--disclosed-apr checks the US APR: not with --method eu");
  }

  std::vector<Payment> payments;
  ExpandSeries(lines, payments);
  const PaymentStream stream{*amount, *funded, payments};
  // The unit period comes from the lines as given, with their units, not from the expanded
  // payments. The same unit serves the solving and the regular or irregular classification below.
  const UnitPeriod unit = TransactionUnitPeriod(*funded, lines);
  std::string out;
  AprResult apr;
  if (us) {
    apr = SolveApr(stream, unit);
    if (!apr.solved()) return Refused(apr.failure, "");
    out += "apr: " + FormatRate(apr.rate) + "\n";
  }
  if (eu) {
    const long double perYear = LookupUnitPeriod(unit).perYear;
    // With the US APR at hand, the call gets the yearly rate that compounding it gives: 0.12 over
    // 12 periods is 1.01 to the 12th power less 1, about 0.1268. Under --method eu there is no APR
    // and -1 goes in its place.
    const AprResult aprc =
        SolveAprc(stream, AprcYear::Days, us ? std::pow(1 + apr.rate / perYear, perYear) - 1 : -1.0L);
    // A failure here also drops the "apr:" line already in `out`: the command gives every rate
    // asked for or none.
    if (!aprc.solved()) return Refused(aprc.failure, " (APRC)");
    out += "aprc: " + FormatRate(aprc.rate) + "\n";
  }
  if (!disclosed) return {kExitOk, out, ""};
  const TransactionKind kind = ClassifySeries(lines, unit);
  out += ToleranceWords(*disclosed, apr.rate, kind) + "\n";
  // The rates and the verdict are printed in either case; only the status tells a script that the
  // disclosed rate is outside.
  return {WithinTolerance(*disclosed, apr.rate, kind) ? kExitOk : kExitOutsideTolerance, out, ""};
}

}  // namespace quarlo::cli
