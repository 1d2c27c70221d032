/*
 * Turns the text of a number field into a double in two stages. A scanner first copies digits,
 * point and exponent into a string free of blanks, then std::from_chars converts that string. When
 * the result is out of range, counting digit places tells overflow from underflow. The sign is
 * kept aside and applied at the very end.
 */
#include "schedule/number_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quarlo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// std::isdigit is undefined for a negative char, which text beyond ASCII can hold; hence the cast.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // Moves past blanks before looking, so "1 2" reads as 12. The end of the text gives '\0', which
  // is no digit and so ends the digit loops.
  char Peek() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  // Call it after Peek, which has moved the position past the blanks onto the character to take.
  void Take() { ++pos_; }
  std::size_t Mark() const { return pos_; }
  void Reset(std::size_t mark) { pos_ = mark; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// For a number that no 64-bit float holds: is it too large (rather than too
// close to 0)? Its size is the place of its first significant digit moved by
// the exponent.
bool TooLargeRatherThanSmall(const std::string& number) {
  const std::size_t exponentAt = number.find('e');
  const std::string mantissa = number.substr(0, exponentAt);
  long long place = 0;  // digits before the point, or minus leading zeros after it
  const std::size_t point = mantissa.find('.');
  const std::string whole = mantissa.substr(0, point);
  const std::size_t firstSignificant = whole.find_first_not_of('0');
  if (firstSignificant != std::string::npos) {
    place = static_cast<long long>(whole.size() - firstSignificant);
  } else if (point != std::string::npos) {
    const std::string fraction = mantissa.substr(point + 1);
    const std::size_t nonZero = fraction.find_first_not_of('0');
    place = -static_cast<long long>(nonZero == std::string::npos ? fraction.size() : nonZero);
  }
  long long exponent = 0;
  if (exponentAt != std::string::npos) {
    std::size_t at = exponentAt + 1;
    const bool down = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '-' || number[at] == '+')) ++at;
    // Stops growing at 100000, so a long run of exponent digits cannot overflow.
    for (; at < number.size() && exponent < 100000; ++at) exponent = exponent * 10 + (number[at] - '0');
    if (down) exponent = -exponent;
  }
  // "12e400" gives 2 + 400, too large; "0.001e-400" gives -2 - 400, too small.
  return place + exponent > 0;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
  Scanner in(text);
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Take();
  }
  std::string number;  // digits, point and exponent without blanks or sign
  bool anyDigit = false;
  while (IsDigit(in.Peek())) {
    number += in.Peek();
    in.Take();
    anyDigit = true;
  }
  if (in.Peek() == '.') {
    number += '.';
    in.Take();
    while (IsDigit(in.Peek())) {
      number += in.Peek();
      in.Take();
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0;
  if (in.Peek() == 'e' || in.Peek() == 'E') {
    const std::size_t mark = in.Mark();
    std::string exponent = "e";
    in.Take();
    if (in.Peek() == '+' || in.Peek() == '-') {
      exponent += in.Peek();
      in.Take();
    }
    bool exponentDigit = false;
    while (IsDigit(in.Peek())) {
      exponent += in.Peek();
      in.Take();
      exponentDigit = true;
    }
    // "12e" and "12e+" both read 12: an exponent counts only with a digit of its own.
    if (exponentDigit)
      number += exponent;
    else
      in.Reset(mark);
  }

  double value = 0;
  const char* first = number.data();
  const char* last = first + number.size();
  auto [end, ec] = std::from_chars(first, last, value);
  // from_chars leaves value untouched when the number is out of range, so the result is chosen
  // here.
  if (ec == std::errc::result_out_of_range) {
    value = TooLargeRatherThanSmall(number) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != last) {
    value = 0;
  }
  return negative ? -value : value;
}

}  // namespace quarlo
