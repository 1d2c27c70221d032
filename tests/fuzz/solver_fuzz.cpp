// The loan calculator's four fields of any text and any frequency option.
// Solved, the four results are numbers in the calculator's pictures; not
// solved, one of its two messages and the fields as typed (a trailing "%"
// taken off the rate once the calculation got as far as reading it). No
// arithmetic fault may escape either way.
//
// The first byte of the input is the frequency option (its value modulo 8:
// "0" none, "1" to "6", "7" one that does not exist); the rest are the
// amount, the rate, the term and the payment, split by ";".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calculator/solve_loan.h"
#include "property.h"
#include "schedule/number_reader.h"

namespace {

using quarlo::LoanCalculatorFields;

std::string Described(const LoanCalculatorFields& f, int frequency) {
  return fuzz::Shown(f.amount) + " " + fuzz::Shown(f.rate) + " " + fuzz::Shown(f.term) + " " + fuzz::Shown(f.payment) +
         " frequency " + std::to_string(frequency);
}

// "-"? digits "." two digits, as "######0.00" writes any finite value.
bool IsCents(const std::string& text) {
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t digitsFrom = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at > digitsFrom && text.size() == at + 3 && text[at] == '.' && text[at + 1] >= '0' && text[at + 1] <= '9' &&
         text[at + 2] >= '0' && text[at + 2] <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int frequency = data[0] % 8;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string* fieldOrder[4];
  LoanCalculatorFields typed;
  fieldOrder[0] = &typed.amount;
  fieldOrder[1] = &typed.rate;
  fieldOrder[2] = &typed.term;
  fieldOrder[3] = &typed.payment;
  for (std::string* field : fieldOrder) {
    const std::size_t semicolon = rest.find(';');
    *field = std::string(rest.substr(0, semicolon));
    rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
  }

  const quarlo::SolveOutcome outcome = quarlo::SolveLoan(typed, frequency);
  const auto where = [&] { return Described(typed, frequency) + " gave " + Described(outcome.fields, frequency); };
  if (outcome.solved) {
    fuzz::Require(outcome.failureMessage.empty(), "a solution has no message", where);
    const LoanCalculatorFields& f = outcome.fields;
    fuzz::Require(IsCents(f.amount) && IsCents(f.rate) && IsCents(f.payment), "results in cents", where);
    const double term = quarlo::ReadLeadingNumber(f.term);
    fuzz::Require(std::isfinite(term) && !f.term.empty() && f.term.find(' ') == std::string::npos,
                  "the term is a plain number", where);
    fuzz::Require(frequency >= 1 && frequency <= 6, "no solution without a frequency", where);
    return 0;
  }
  fuzz::Require(outcome.failureMessage == "Interest due EXCEEDS monthly payment!" ||
                    outcome.failureMessage == "You MUST enter values before calculating!",
                "one of the calculator's two messages", where);
  std::string rateWithoutPercent = typed.rate;
  if (!rateWithoutPercent.empty() && rateWithoutPercent.back() == '%') rateWithoutPercent.pop_back();
  // The "%" goes before the rate is read; only an amount, a term or a
  // payment beyond any number stops the calculation before that.
  const bool readable = std::fabs(quarlo::ReadLeadingNumber(typed.amount)) < 1e30 &&
                        std::fabs(quarlo::ReadLeadingNumber(typed.term)) < 1e30 &&
                        std::fabs(quarlo::ReadLeadingNumber(typed.payment)) < 1e30;
  fuzz::Require(outcome.fields.rate == rateWithoutPercent || (!readable && outcome.fields.rate == typed.rate),
                "the rate as typed, without a trailing %", where);
  fuzz::Require(outcome.fields.amount == typed.amount && outcome.fields.term == typed.term &&
                    outcome.fields.payment == typed.payment,
                "the other fields stay as typed", where);
  return 0;
}
