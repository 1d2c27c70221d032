/*
 * Pins down the text that numbers are written in: fixed-width columns, unpadded text under a
 * picture, and the plain general form. The first tests are tables of value, picture and expected
 * text. The last one has no table of answers: LongWay works each out from the value's decimal
 * digits, and FormatNumber, AppendCents and PutCents must agree with it for hand-picked and random
 * doubles. A change to the rounding rule has to be made in LongWay too, or that test fails.
 */
#include "schedule/number_picture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quarlo {
namespace {

TEST(NumberPicture, ColumnFieldsAreExactlyAsWideAsTheirPicture) {
  struct Case {
    const char* picture;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"#########.##", 121.27, "      121.27"},
      {"#########.##", 0.5, "        0.50"},
      {"#########.##", 0, "        0.00"},
      {"#########.##", -5.25, "       -5.25"},
      {"#########.##", -0.004, "        0.00"},
      {"#######.##", 1234567.891, "1234567.89"},
      {"#######.##", 12345678.9, "%12345678.90"},
      {"###,######.##", 1020.07, "     1,020.07"},
      {"###,######.##", 1234567.5, " 1,234,567.50"},
      {"##,######.##", 1234567.89, "1,234,567.89"},
      {"##,######.##", 12345678.90, "%12,345,678.90"},
      {"##,######.##", -1234.5, "   -1,234.50"},
      {"##.##", 2.675, " 2.68"},  // rounds as typed
      {"##.##", 1.005, " 1.01"},
      {"##.##", 99.999, "%100.00"},
      {"###", 12.5, " 13"},
      {".##", 0.25, ".25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
    EXPECT_EQ(FormatColumns(c.picture, {c.value}), c.expected);
  }
}

// Text between the fields is copied as it stands, and the values go to the fields from left to
// right. Two backslashes and what lies between them make one text field, so a pair with nothing
// between is two characters wide and the * gets a blank after it.
TEST(NumberPicture, RowPicturesFillTheirFieldsInOrder) {
  EXPECT_EQ(FormatColumns("   #########.##       #######.##      #########.##        #########.##",
                          {340.02, 10.0, 330.02, 669.98}),
            "         340.02            10.00            330.02              669.98");
  // The year line: the interest ends in column 40 and a text field follows.
  EXPECT_EQ("Interest for year" + FormatPrintedNumber(1996) + "       " +
                FormatColumns("#######.##\\\\", {20.07, std::string_view("*")}),
            "Interest for year 1996             20.07* ");
  // The field is five characters wide counting both backslashes, so the text is cut after E.
  EXPECT_EQ(FormatColumns("[\\   \\]", {std::string_view("ABCDEFG")}), "[ABCDE]");
  // A point or comma that touches no # is plain text.
  EXPECT_EQ(FormatColumns("x.y, #", {3.0}), "x.y, 3");
  // Too few values, too many values, and a number given to a text field are each refused.
  EXPECT_THROW(FormatColumns("## ##", {1.0}), std::invalid_argument);
  EXPECT_THROW(FormatColumns("##", {1.0, 2.0}), std::invalid_argument);
  EXPECT_THROW(FormatColumns("\\\\", {1.0}), std::invalid_argument);
}

// A 0 in the picture forces a digit, while a # gives one only where the number has it. So 0 under
// ## is the empty text, and 0.27 under ##,######.00 starts with its point.
TEST(NumberPicture, TextPicturesHaveNoPadding) {
  struct Case {
    double value;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {360, "##0", "360"},
      {0, "##0", "0"},
      {2, "##", "2"},
      {0, "##", ""},
      {12.6, "##0", "13"},
      {12.4, "##0", "12"},
      {33.33f, "##0", "33"},
      {99.99f, "##0", "100"},
      {1234.5, "##,######.00", "1,234.50"},
      {121.27, "##,######.00", "121.27"},
      {0.27, "##,######.00", ".27"},
      {1234567.5, "##,######.00", "1,234,567.50"},
      {888.49, "#####0.00", "888.49"},
      {10000.02, "######0.00", "10000.02"},
      {0.5, "#0.00", "0.50"},
      {8.5, "#0.00", "8.50"},
      {0.085, "#0.00", "0.09"},
      {1000, "########0.00", "1000.00"},
      {-3.256, "#0.00", "-3.26"},
      {5, "00", "05"},
      {123456.789, "#0.00", "123456.79"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
    EXPECT_EQ(FormatNumber(c.value, c.picture), c.expected);
  }
  EXPECT_THROW(FormatNumber(1, "#.#x"), std::invalid_argument);
}

// The form stops at seven significant digits and has no exponent: 123456789.0f is held as
// 123456792 and comes out as 123456800.
TEST(NumberPicture, GeneralFormIsTheShortestPlainDecimalOfAFloat) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {360.01f, "360.01"},
      {12, "12"},
      {0, "0"},
      {0.5f, "0.5"},
      {-12.25f, "-12.25"},
      {33.33f, "33.33"},
      {1996, "1996"},
      {0.1f, "0.1"},
      {1e7f, "10000000"},
      {123456789.0f, "123456800"},
      {1.0f / 3, "0.3333333"},
      {2.5e-5f, "0.000025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatGeneral(c.value), c.expected);
  }
  // A blank stands where the minus sign would, and another blank follows the number.
  EXPECT_EQ(FormatPrintedNumber(1996), " 1996 ");
  EXPECT_EQ(FormatPrintedNumber(-5), "-5 ");
}

}  // namespace
}  // namespace quarlo

namespace quarlo {
namespace {

// What every picture rounds by, worked the long way: the value's 15
// significant digits (correctly rounded), then rounded half away from 0 to
// `decimals`, written with at least one whole digit.
std::string LongWay(double value, int decimals) {
  char buffer[64];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14).ptr;
  const std::string text(static_cast<const char*>(buffer), end);
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);  // 15 digits
  const int exponent = std::stoi(text.substr(e + 1));
  // The decimal is 0.digits * 10^(exponent + 1); keep what `decimals` keeps.
  const long kept = exponent + 1 + decimals;
  // For 2.675 and two decimals the exponent is 0 and `kept` is 3: `unit` becomes 267, the next
  // digit is 5, and the result is 268, written 2.68. The double itself lies just below 2.675;
  // cutting it to 15 digits first is what makes it a half.
  std::string unit;
  if (kept >= static_cast<long>(digits.size())) {
    unit = digits + std::string(kept - digits.size(), '0');
  } else if (kept >= 0) {
    // With `kept` at 0 the first digit alone decides. 0.005 to two decimals leaves `unit` empty,
    // its 5 rounds up, and the inserted 1 becomes 0.01.
    unit = digits.substr(0, kept);
    if (digits[kept] >= '5') {
      // Nines turn to 0 while the carry moves left; past the front it becomes a new leading 1, as
      // 9999 becomes 10000 for 99.995.
      int k = static_cast<int>(unit.size()) - 1;
      while (k >= 0 && unit[k] == '9') unit[k--] = '0';
      if (k < 0)
        unit.insert(unit.begin(), '1');
      else
        ++unit[k];
    }
  }
  if (unit.size() < static_cast<std::size_t>(decimals) + 1) unit.insert(0, decimals + 1 - unit.size(), '0');
  // The sign depends on the rounded digits, so -0.004 gives 0.00 without a minus.
  std::string out = value < 0 && unit.find_first_not_of('0') != std::string::npos ? "-" : "";
  out += unit.substr(0, unit.size() - decimals);
  if (decimals > 0) out += "." + unit.substr(unit.size() - decimals);
  return out;
}

// Amounts near whole cents take a short road; it must give what the long
// way gives, for the amounts of schedules (cents a few units of the last
// place away, as sums and differences leave them), for halves, and for
// any value at all.
TEST(NumberPicture, AmountsNearWholeCentsRoundAsTheLongWay) {
  std::mt19937_64 random(23);
  std::uniform_int_distribution<long long> cents(0, 2'000'000'000'000'000LL);
  std::uniform_int_distribution<int> nudge(-60, 60);
  std::uniform_real_distribution<double> anything(-1e13, 1e13);
  std::vector<double> values = {0.0,   -0.0,  0.005,  0.015,        2.675,
                                1.005, 0.125, 99.995, 1e12 + 0.005, 99999999999999.99,
                                1e14,  1e15,  1e-300, -0.004,       5e-324};
  // The longest a record's buffer must hold.
  values.insert(values.end(), {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()});
  for (int k = 0; k < 100000; ++k) {
    // The shift by 0 to 49 bits spreads the sizes from trillions down to a few cents; without it
    // nearly all the amounts would be huge.
    const long long c = cents(random) >> (random() % 50);
    double value = static_cast<double>(c) / 100 + (k % 4 == 0 ? 0.005 : 0);  // every fourth a half cent
    for (int n = nudge(random); n != 0; n += n > 0 ? -1 : 1)
      value = std::nextafter(value, n > 0 ? INFINITY : -INFINITY);
    values.push_back(k % 2 == 0 ? value : -value);
    values.push_back(anything(random));
  }
  for (double value : values) {
    ASSERT_EQ(FormatNumber(value, "#0.00"), LongWay(value, 2)) << std::setprecision(17) << value;
    ASSERT_EQ(FormatNumber(value, "0"), LongWay(value, 0)) << std::setprecision(17) << value;
    ASSERT_EQ(FormatNumber(value, "0.0000"), LongWay(value, 4)) << std::setprecision(17) << value;
    std::string appended = "x";
    AppendCents(appended, value);
    ASSERT_EQ(appended, "x" + LongWay(value, 2)) << std::setprecision(17) << value;
    // The largest double below zero in size takes 313 characters: a sign, 309 whole digits, the
    // point and two decimals.
    char put[kMaxCentsBytes];  // all the room PutCents asks for
    ASSERT_EQ(std::string(put, PutCents(put, value)), LongWay(value, 2)) << std::setprecision(17) << value;
  }
}

}  // namespace
}  // namespace quarlo
