/*
 * Checks the number helpers against small tables and single values, chosen mostly at the edges:
 * swapped limits, empty ranges, halves and the ends of int.
 */
#include "flixel/FlxMath.h"

#include <gtest/gtest.h>

#include <climits>

namespace flixel {
namespace {

TEST(FlxMathTest, BoundClampsEitherWay) {
  // The limits may come in either order: 3 between 10 and 0 stays 3.
  const double table[][4] = {
      // value, min, max, expected
      {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {3, 10, 0, 3}, {-4, 10, 0, 0}, {0, 0, 0, 0},
  };
  for (const auto& row : table) EXPECT_EQ(FlxMath::bound(row[0], row[1], row[2]), row[3]) << row[0];
}

TEST(FlxMathTest, LerpAndRemap) {
  EXPECT_EQ(FlxMath::lerp(2, 6, 0), 2);
  EXPECT_EQ(FlxMath::lerp(2, 6, 1), 6);
  EXPECT_EQ(FlxMath::lerp(2, 6, 0.25), 3);
  // A ratio past 1 is not clamped: 2 + 4 * 1.5 = 8.
  EXPECT_EQ(FlxMath::lerp(2, 6, 1.5), 8);
  EXPECT_EQ(FlxMath::remapToRange(5, 0, 10, 100, 200), 150);
  EXPECT_EQ(FlxMath::remapToRange(0, 10, 0, 0, 1), 1);
  // An empty source range would divide by zero; the result is the start of the target range.
  EXPECT_EQ(FlxMath::remapToRange(3, 2, 2, 7, 9), 7);
}

TEST(FlxMathTest, EqualWithinTolerance) {
  EXPECT_TRUE(FlxMath::equal(0.1 + 0.2, 0.3));
  EXPECT_FALSE(FlxMath::equal(1, 1.001));
  EXPECT_TRUE(FlxMath::equal(1, 1.001, 0.01));
  EXPECT_FALSE(FlxMath::equal(-1, 1, 1.5));
}

TEST(FlxMathTest, SignRoundLength) {
  EXPECT_EQ(FlxMath::signOf(-0.5), -1);
  // Zero counts as positive.
  EXPECT_EQ(FlxMath::signOf(0), 1);
  EXPECT_EQ(FlxMath::signOf(3), 1);
  EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(3.14159, 2), 3.14);
  // The half goes away from zero.
  EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(-2.5, 0), -3);
  // Negative places round left of the decimal point, here to hundreds.
  EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(1234, -2), 1200);
  EXPECT_EQ(FlxMath::vectorLength(3, -4), 5);
}

TEST(FlxMathTest, WrapWholeNumbers) {
  // Both limits belong to the range, so 0 to 9 holds ten values and 10 wraps to 0. The INT_MIN to
  // INT_MAX row has a range whose size does not fit in an int. INT_MIN in 0 to 2 gives 1, as
  // -2147483648 is 1 above a multiple of 3.
  const int table[][4] = {
      // value, min, max, expected
      {5, 0, 9, 5},   {10, 0, 9, 0},  {-1, 0, 9, 9}, {-11, 0, 9, 9}, {23, 0, 9, 3},
      {4, 9, 0, 4},   {7, 3, 3, 3},   {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, 0, 2, 1},
  };
  for (const auto& row : table) EXPECT_EQ(FlxMath::wrap(row[0], row[1], row[2]), row[3]) << row[0];
}

}  // namespace
}  // namespace flixel
