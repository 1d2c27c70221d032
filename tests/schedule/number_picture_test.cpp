#include "schedule/number_picture.h"

#include <gtest/gtest.h>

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

TEST(NumberPicture, RowPicturesFillTheirFieldsInOrder) {
  EXPECT_EQ(FormatColumns("   #########.##       #######.##      #########.##        #########.##",
                          {340.02, 10.0, 330.02, 669.98}),
            "         340.02            10.00            330.02              669.98");
  // The year line: the interest ends in column 40 and a text field follows.
  EXPECT_EQ("Interest for year" + FormatPrintedNumber(1996) + "       " +
                FormatColumns("#######.##\\\\", {20.07, std::string_view("*")}),
            "Interest for year 1996             20.07* ");
  EXPECT_EQ(FormatColumns("[\\   \\]", {std::string_view("ABCDEFG")}), "[ABCDE]");
  EXPECT_EQ(FormatColumns("x.y, #", {3.0}), "x.y, 3");
  EXPECT_THROW(FormatColumns("## ##", {1.0}), std::invalid_argument);
  EXPECT_THROW(FormatColumns("##", {1.0, 2.0}), std::invalid_argument);
  EXPECT_THROW(FormatColumns("\\\\", {1.0}), std::invalid_argument);
}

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
  EXPECT_EQ(FormatPrintedNumber(1996), " 1996 ");
  EXPECT_EQ(FormatPrintedNumber(-5), "-5 ");
}

}  // namespace
}  // namespace quarlo
