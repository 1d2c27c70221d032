#include "loan/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace quarlo {
namespace {

// The same rules in plain 64-bit arithmetic, to show where they part.
double PlainRoundToCents(double x) {
  volatile double scaled = x * 100;
  return std::floor(scaled + 0.5) / 100;
}

TEST(Rounding, CentsComeFromTheStoredBinaryValue) {
  struct Case {
    double x;
    double rounded;
    double truncated;
  };
  const double belowHalf = std::nextafter(12.345, 0.0);  // 12.344999999999998863
  const Case cases[] = {
      {belowHalf, 12.34, 12.34},  // a half cent stored just below goes down
      {12.345, 12.35, 12.34},     // the literal 12.345 is stored just above
      {0.125, 0.13, 0.12},        // an exact half goes up
      {2.675, 2.67, 2.67},       {1.005, 1.00, 1.00}, {340.025, 340.02, 340.02}, {4.931506849315069, 4.93, 4.93},
      {4.93, 4.93, 4.92},  // 4.93 is stored as 4.92999...
      {-0.004, 0, -0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundToCents(c.x), c.rounded);
    EXPECT_EQ(TruncateToCents(c.x), c.truncated);
  }
  // In plain double arithmetic x * 100 rounds to the half itself and the
  // cent goes the other way.
  EXPECT_EQ(PlainRoundToCents(belowHalf), 12.35);
  EXPECT_EQ(PlainRoundToCents(340.025), 340.03);
  EXPECT_EQ(PlainRoundToCents(2.675), 2.68);
}

TEST(Rounding, TheExtendedFloorIsTheLibrarys) {
  std::vector<long double> values = {
      0.0L,     -0.0L,     0.5L,           -0.5L,           1.5L,    -1.5L,    2.5L,    0.49999999999999999995L,
      1e-4940L, -1e-4940L, 0x1p62L + 0.5L, -0x1p62L - 0.5L, 0x1p63L, -0x1p63L, 0x1p64L, 1e4000L,
      -1e4000L, HUGE_VALL, -HUGE_VALL};
  std::mt19937_64 random(23);
  std::uniform_real_distribution<long double> wide(-1e15L, 1e15L);
  for (int k = 0; k < 100000; ++k) {
    const long double x = wide(random);
    values.push_back(x);
    values.push_back(std::floor(x) + 0.5L);  // halves, which the nearest whole number rounds to even
    values.push_back(std::nextafter(std::floor(x), HUGE_VALL));
  }
  for (long double x : values) {
    const long double floored = FloorExtended(x);
    ASSERT_EQ(floored, std::floor(x)) << static_cast<double>(x);
    ASSERT_EQ(std::signbit(floored), std::signbit(std::floor(x))) << static_cast<double>(x);
  }
  EXPECT_TRUE(std::isnan(FloorExtended(std::nanl(""))));
}

TEST(Rounding, StoredValuesThatDoNotFitOverflow) {
  EXPECT_EQ(StoreDouble(0.1L), 0.1);
  EXPECT_EQ(StoreFloat(360.01L), 360.01f);
  EXPECT_THROW(StoreDouble(1e309L), ArithmeticFailure);
  EXPECT_THROW(StoreDouble(-1e309L), ArithmeticFailure);
  EXPECT_THROW(StoreFloat(1e39L), ArithmeticFailure);
  EXPECT_THROW(StoreDouble(std::nanl("")), ArithmeticFailure);
  try {
    StoreDouble(HUGE_VALL);
  } catch (const ArithmeticFailure& failure) {
    EXPECT_STREQ(failure.what(), "Overflow");
  }
}

}  // namespace
}  // namespace quarlo
