/*
 * Fixes how ReadLeadingNumber takes the number at the front of a text, skipping blanks even inside
 * it and giving 0 when there is none.
 */
#include "schedule/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarlo {
namespace {

TEST(NumberReader, ReadsTheLeadingNumberOfAFieldText) {
  struct Case {
    const char* text;
    double value;
  };
  // The first character that cannot continue the number ends it: "1,000" is 1, and "3e+", whose
  // exponent has no digits, is 3.
  const Case cases[] = {
      {"1,000", 1},     {"abc", 0},          {"", 0},         {"   12.50", 12.5}, {"12%", 12},    {"8.5 percent", 8.5},
      {"-3.5x", -3.5},  {"+7", 7},           {".5", 0.5},     {"5.", 5},          {"-", 0},       {".", 0},
      {"1 000", 1000},  {" - 2 . 5", -2.5},  {"1e3", 1000},   {"2.5E-2", 0.025},  {"12each", 12}, {"3e+", 3},
      {"0.085", 0.085}, {"10000.00", 10000}, {"01/15/96", 1}, {"$100", 0},        {"1e-999", 0},  {"0.1", 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadLeadingNumber(c.text), c.value);
  }
  // Overflow gives infinity with its sign, and underflow 0, for exponents and long digit strings
  // alike.
  EXPECT_EQ(ReadLeadingNumber("1e999"), HUGE_VAL);
  EXPECT_EQ(ReadLeadingNumber("-1e999"), -HUGE_VAL);
  EXPECT_EQ(ReadLeadingNumber(std::string(400, '9')), HUGE_VAL);
  EXPECT_EQ(ReadLeadingNumber("0." + std::string(400, '0') + "1"), 0);
}

}  // namespace
}  // namespace quarlo
