#include "entry/entry_disclosure.h"

#include <charconv>
#include <cmath>

#include "loan/field_text.h"
#include "schedule/number_reader.h"

namespace quarlo {
namespace {

// The disclosed APR field's text: its rate in percent, or nothing for a
// blank field; false in `valid` for a text that is no rate.
std::optional<double> ReadDisclosedApr(const std::string& text, bool& valid) {
  valid = true;
  std::string typed = TrimBlanks(text);
  if (typed.empty()) return std::nullopt;
  if (typed.back() == '%') typed = TrimBlanks(typed.substr(0, typed.size() - 1));
  // A leading "+" or "." is how people type rates; from_chars takes neither.
  std::string digits = typed.starts_with('+') ? typed.substr(1) : typed;
  if (digits.starts_with('.')) digits.insert(0, "0");
  double rate = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, rate, std::chars_format::fixed);
  if (error != std::errc() || stop != end || !(rate >= 0) || !std::isfinite(rate)) {
    valid = false;
    return std::nullopt;
  }
  return rate;
}

}  // namespace

EntryDisclosureOptions DisclosureOptionsOf(const LoanEntry& entry) {
  EntryDisclosureOptions read;
  const double charge = ReadLeadingNumber(entry.prepaidFinanceCharge);
  if (!(charge >= 0) || !std::isfinite(charge)) {
    read.refused = EntryField::PrepaidFinanceCharge;
    read.refusal = "The prepaid finance charge must be an amount of 0.00 or more!";
    return read;
  }
  read.options.prepaidFinanceCharge = charge;
  bool valid = true;
  read.options.disclosedApr = ReadDisclosedApr(entry.disclosedApr, valid);
  if (!valid) {
    read.refused = EntryField::DisclosedApr;
    read.refusal = "The disclosed APR must be a rate in percent (9.5 for 9.50%), or blank for none!";
  }
  return read;
}

}  // namespace quarlo
