/*
 * Turns the parts of a payment plan into text and back. ReadPlanPart trims the text, hands it to
 * the reader for that part and takes over the result only when no refusal comes back;
 * WritePlanPart produces text the same readers accept. Readers return an empty optional on success
 * and a sentence for the user on failure. Amounts pass through whole cents in both directions, so
 * decimal fractions do not drift.
 */
#include "loan/plan_text.h"

#include <cmath>
#include <cstdint>

namespace quarlo {
namespace {

// Lower case, because MonthNamed lowers the typed word before comparing; the first three letters
// are also what WritePlanPart writes.
constexpr std::string_view kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
constexpr std::string_view kAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kMonthList = "(jan, feb, mar, apr, may, jun, jul, aug, sep, oct, nov, dec)";
constexpr std::int64_t kMostCents = 99999999999;  // 999999999.99: the widest amount a schedule column shows
// The largest std::int16_t, the type the plan keeps payment numbers and counts in, so the casts
// below cannot overflow.
constexpr int kMostPayments = 32767;

// Returns a view into the caller's text, not a copy, so that text must outlive the result.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// 1..12 for a month's first three letters or its whole name; 0 otherwise.
int MonthNamed(std::string_view word) {
  std::string lower;
  for (char c : word) lower += Lower(c);
  // Only the exact short or full form matches: "sep" and "september" give 9, "sept" gives 0.
  for (int m = 0; m < 12; ++m)
    if (lower == kMonths[m] || lower == kMonths[m].substr(0, 3)) return m + 1;
  return 0;
}

// Digits only, at most 32767; none for anything else.
std::optional<int> WholeNumber(std::string_view text) {
  // Five digits keep value at 99999 or less, well inside an int, before the limit is tested.
  // Leading zeros count towards the length, so "000012" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMostPayments) return std::nullopt;
  return value;
}

// Dollars and at most two decimals, read as whole cents so that "0.10"
// is the same amount as the one a typed field keeps.
std::optional<std::int64_t> Cents(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
  // One side of the point may be empty: ".5" is 50 cents and "12." is 1200, but "." alone is
  // refused. Nine whole digits and two decimals reach at most 99999999999 cents, which is
  // kMostCents.
  if ((whole.empty() && decimals.empty()) || decimals.size() > 2 || whole.size() > 9) return std::nullopt;
  std::int64_t cents = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    cents = cents * 10 + (c - '0');
  }
  // Runs twice whatever was typed, filling missing decimals with 0, so "5.1" becomes 510 and not
  // 51.
  for (std::size_t k = 0; k < 2; ++k) {
    const char c = k < decimals.size() ? decimals[k] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    cents = cents * 10 + (c - '0');
  }
  return cents;
}

std::string WriteCents(double amount) {
  // Rounding, not truncation: 0.29 is stored slightly below its decimal value, and cutting off
  // 28.99... would write 0.28.
  const long double scaled = std::round(std::fabs(static_cast<long double>(amount)) * 100);
  const std::int64_t cents = static_cast<std::int64_t>(scaled);
  std::string decimals = std::to_string(cents % 100);
  // 1205 cents leave "5" here, which needs the zero to come out as 12.05.
  if (decimals.size() < 2) decimals.insert(0, 1, '0');
  return (amount < 0 ? "-" : "") + std::to_string(cents / 100) + "." + decimals;
}

std::optional<std::string> ReadSkipMonths(std::string_view text, PaymentPlan& plan) {
  std::uint16_t months = 0;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view word = Trimmed(rest.substr(0, comma));
    const int month = MonthNamed(word);
    if (month == 0) {
      // Two commas in a row or one at the end give an empty word, so "jul," is refused.
      if (word.empty()) return Quoted(text) + " leaves a month out between its commas";
      return Quoted(word) + " is not a month " + std::string(kMonthList);
    }
    // Month m sets bit m - 1: "jul,aug" gives 64 + 128 = 192. Naming a month twice sets the same
    // bit again.
    months = static_cast<std::uint16_t>(months | (1u << (month - 1)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Replaces the months set before instead of adding to them, and only once the whole list has
  // been read.
  plan.skipMonths = months;
  return std::nullopt;
}

std::optional<std::string> ReadExtra(std::string_view text, ExtraPrincipal& extra) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos)
    return Quoted(text) + " is not PAYMENT:AMOUNT (for example 12:500.00 for 500.00 with payment 12)";
  const std::string_view number = Trimmed(text.substr(0, colon));
  const std::string_view amount = Trimmed(text.substr(colon + 1));
  const std::optional<int> payment = WholeNumber(number);
  if (!payment || *payment == 0)
    return "the payment number " + Quoted(number) + " is not a whole number from 1 to " + std::to_string(kMostPayments);
  const std::optional<std::int64_t> cents = Cents(amount);
  if (!cents || *cents == 0 || *cents > kMostCents)
    return "the amount " + Quoted(amount) + " is not an amount from 0.01 to 999999999.99 in dollars and cents";
  extra.payment = static_cast<std::int16_t>(*payment);
  extra.amount = static_cast<double>(*cents) / 100;
  return std::nullopt;
}

// Unlike the payment number in ReadExtra, 0 is accepted here and takes the part out of the plan.
std::optional<std::string> ReadCount(std::string_view text, std::int16_t& count) {
  const std::optional<int> value = WholeNumber(text);
  if (!value) return Quoted(text) + " is not a whole number of payments from 0 to " + std::to_string(kMostPayments);
  count = static_cast<std::int16_t>(*value);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadPlanPart(PlanPart part, std::string_view text, PaymentPlan& plan) {
  text = Trimmed(text);
  // The readers work on this copy, so a refused text leaves the caller's plan as it was.
  PaymentPlan read = plan;
  std::optional<std::string> refusal;
  if (text.empty()) {
    switch (part) {
      case PlanPart::SkipMonths:
        read.skipMonths = 0;
        break;
      case PlanPart::Extra:
        // Resets the amount along with the payment number, so a cleared part compares equal to one
        // that was never set.
        read.extra = {};
        break;
      case PlanPart::ExtraFrom:
        read.extraFrom = {};
        break;
      case PlanPart::BalloonAfter:
        read.balloonPayment = 0;
        break;
      case PlanPart::InterestOnly:
        read.interestOnlyPayments = 0;
        break;
    }
  } else {
    switch (part) {
      case PlanPart::SkipMonths:
        refusal = ReadSkipMonths(text, read);
        break;
      case PlanPart::Extra:
        refusal = ReadExtra(text, read.extra);
        break;
      case PlanPart::ExtraFrom:
        refusal = ReadExtra(text, read.extraFrom);
        break;
      case PlanPart::BalloonAfter:
        refusal = ReadCount(text, read.balloonPayment);
        break;
      case PlanPart::InterestOnly:
        refusal = ReadCount(text, read.interestOnlyPayments);
        break;
    }
  }
  if (!refusal) plan = read;
  return refusal;
}

std::string WritePlanPart(PlanPart part, const PaymentPlan& plan) {
  switch (part) {
    case PlanPart::SkipMonths: {
      std::string text;
      // Walking the months in order makes the text independent of how it was typed: "aug,jul" is
      // written back as "jul,aug".
      for (int m = 1; m <= 12; ++m) {
        if (!SkipsMonth(plan, m)) continue;
        if (!text.empty()) text += ',';
        text += kMonths[m - 1].substr(0, 3);
      }
      return text;
    }
    case PlanPart::Extra:
    case PlanPart::ExtraFrom: {
      const ExtraPrincipal& extra = part == PlanPart::Extra ? plan.extra : plan.extraFrom;
      // The payment number alone decides whether the part is set; the amount is not looked at.
      if (extra.payment == 0) return "";
      return std::to_string(extra.payment) + ":" + WriteCents(extra.amount);
    }
    case PlanPart::BalloonAfter:
      return plan.balloonPayment == 0 ? "" : std::to_string(plan.balloonPayment);
    case PlanPart::InterestOnly:
      return plan.interestOnlyPayments == 0 ? "" : std::to_string(plan.interestOnlyPayments);
  }
  return "";
}

std::string_view MonthAbbreviation(int month) { return month >= 1 && month <= 12 ? kAbbreviations[month - 1] : ""; }

}  // namespace quarlo
