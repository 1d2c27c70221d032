// Number pictures: the one way numbers are written, on the screen, on paper
// and back into the number fields.
//
// Column pictures (report rows such as "   #########.##       #######.##"):
// every field is exactly as wide as its picture. "#" is a digit position,
// "." the decimal point, the "#"s after it the decimals to round to. The
// value is right-aligned; a value below 1 shows a 0 before the point; a
// minus sign takes one position; a "," before the point groups the digits in
// threes and counts as one position. A value wider than its field is written
// in full after a "%". Two backslashes (blanks between them widen it) are a
// text field, left-aligned and padded. Other characters stand as written.
//
// Text pictures (numbers built into texts and fields: "##0", "#0.00",
// "##,######.00"): no padding. "#" is a digit or nothing, "0" a digit
// always, "," asks for thousands separators, the "0"s after the point give
// the decimals; the whole part is never cut. 0 with "##" is empty.
//
// Rounding works on the value's 15 significant decimal digits, halves away
// from 0: a typed 2.675 shows as 2.68. (Amounts of the schedule are already
// cents, rounded by RoundToCents on their binary value.)
// Pictures are the program's own texts: a malformed one, or values that do
// not match its fields, throws std::invalid_argument.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarlo {

using PictureValue = std::variant<double, std::string_view>;

std::string FormatColumns(std::string_view picture, std::initializer_list<PictureValue> values);

// A column picture read once, for a report that fills the same picture line
// after line: AppendTo adds what FormatColumns would give to `out`.
class ColumnPicture {
 public:
  explicit ColumnPicture(std::string_view picture);
  void AppendTo(std::string& out, std::initializer_list<PictureValue> values) const;

 private:
  struct Part {
    std::string literal;  // characters that stand as written, before the field
    bool field = false;   // false for the literal characters at the end
    bool text = false;
    int width = 0;
    int wholePositions = 0;
    bool comma = false;
    int decimals = 0;
  };
  std::vector<Part> parts_;
};

std::string FormatNumber(double value, std::string_view picture);

// FormatNumber(value, "#0.00") added to the end of `out` without a text of
// its own, for writers of many amounts.
void AppendCents(std::string& out, double value);

// `value` (below 100) as its two digits at `at`, one step for both; gives
// the end. For writers of many dates and amounts.
inline char* PutTwoDigits(char* at, unsigned value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  at[0] = kPairs[2 * value];
  at[1] = kPairs[2 * value + 1];
  return at + 2;
}

// The most bytes PutCents writes: the whole part of the largest double and
// its cents. An amount of a schedule takes at most 16.
inline constexpr std::size_t kMaxCentsBytes = 320;

// FormatNumber(value, "#0.00") written at `at`, which has room for
// kMaxCentsBytes; gives the end of what it wrote. For writers that make a
// whole record in one buffer (a schedule's CSV rows).
char* PutCents(char* at, double value);

// A number field's text as the field shows it once left: its leading number
// (read as every number field is) in the field's picture, "12%" with "#0.00"
// giving "12.00". Nothing when the number is too large to hold ("1e999"):
// the field then keeps what was typed, for its check to refuse.
std::optional<std::string> FieldTextInPicture(std::string_view typed, std::string_view picture);

// The general form of a 32-bit float: the shortest plain decimal that reads
// back as the same float, at most 7 significant digits, no blank, no
// trailing zeros, no point for a whole number ("360.01", "12", "0.5").
std::string FormatGeneral(float value);

// A number printed as a value of its own: the sign position (a blank for a
// positive number), the general form and a trailing blank (" 1996 ").
std::string FormatPrintedNumber(float value);

}  // namespace quarlo
