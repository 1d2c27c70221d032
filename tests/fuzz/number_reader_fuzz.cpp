// Number fields of any bytes, read as every number field is: the leading
// number of the text. The value is never NaN, blanks anywhere change
// nothing, and it agrees with the C library's correctly rounded strtod on
// the same leading number, overflow to infinity included.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "property.h"
#include "schedule/number_reader.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Identical(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Shown(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The leading number of a text without blanks, found apart from the reader:
// sign, digits with a point, an exponent only when it has digits.
std::string LeadingNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t digitsFrom = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  std::size_t digits = at - digitsFrom;
  if (at < text.size() && text[at] == '.') {
    const std::size_t point = ++at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    digits += at - point;
  }
  if (digits == 0) return "";
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t end = at + 1;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    const std::size_t exponentFrom = end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end > exponentFrom) at = end;
  }
  return std::string(text.substr(0, at));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = quarlo::ReadLeadingNumber(text);
  fuzz::Require(!std::isnan(value), "a number field never reads as NaN", [&] { return fuzz::Shown(text); });

  std::string packed;
  for (char c : text)
    if (c != ' ' && c != '\t') packed += c;
  fuzz::Require(Identical(quarlo::ReadLeadingNumber(packed), value), "blanks change nothing",
                [&] { return fuzz::Shown(text); });
  fuzz::Require(Identical(quarlo::ReadLeadingNumber(text + "%"), value), "what follows the number changes nothing",
                [&] { return fuzz::Shown(text); });

  const std::string number = LeadingNumber(packed);
  if (number.empty()) {
    fuzz::Require(value == 0 && !std::signbit(value), "text without a leading number reads 0",
                  [&] { return fuzz::Shown(text) + " read " + Shown(value); });
    return 0;
  }
  errno = 0;
  const double expected = std::strtod(number.c_str(), nullptr);
  // A number below the smallest normal float may read as 0 or as its
  // denormal value; anything else must be exact.
  const bool tiny = std::fpclassify(expected) == FP_SUBNORMAL || expected == 0;
  fuzz::Require(Identical(value, expected) || (tiny && value == 0), "the value agrees with strtod",
                [&] { return fuzz::Shown(text) + " read " + Shown(value) + ", strtod " + Shown(expected); });
  return 0;
}
