/*
 * Checks angle arithmetic: the direction from one point to another, the same direction between
 * objects taken at position plus origin, and the wrapping of degrees into -180 up to but not
 * including 180. The table tests trace each row, so a failure names its input. The tests share no
 * state and can run in any order.
 */
#include "flixel/FlxAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace flixel {
namespace {

struct Direction {
  FlxPoint to;
  double degrees;
};

// From (10, 10); y grows down the screen, so "down" is +90.
TEST(FlxAngleTest, DirectionsBetweenPoints) {
  const FlxPoint from(10, 10);
  // The last row is the point itself, where both differences are 0 and the angle must be 0. To (0,
  // 0) both differences are -10, which gives -135 and not 225.
  const Direction table[] = {
      {{20, 10}, 0}, {{10, 25}, 90}, {{0, 10}, 180}, {{10, 0}, -90}, {{20, 20}, 45}, {{0, 0}, -135}, {{10, 10}, 0},
  };
  for (const auto& [to, degrees] : table) {
    SCOPED_TRACE(testing::Message() << "to (" << to.x << ", " << to.y << ")");
    EXPECT_NEAR(FlxAngle::angleBetweenPoint(from, to, true), degrees, 1e-12);
    EXPECT_NEAR(FlxAngle::angleBetweenPoint(from, to), degrees * std::numbers::pi / 180, 1e-12);
  }
}

// Stands in for a sprite: a position and a rotation origin.
struct Placed {
  double x = 0;
  double y = 0;
  FlxPoint origin;
};

TEST(FlxAngleTest, ObjectsAreMeasuredFromTheirRotationPoints) {
  const Placed archer{100, 50, {8, 16}};  // rotation point (108, 66)
  const Placed right{120, 60, {8, 6}};    // rotation point (128, 66)
  const Placed below{90, 80, {18, 6}};    // rotation point (108, 86)
  EXPECT_NEAR(FlxAngle::angleBetween(archer, below, true), 90, 1e-12);
  EXPECT_NEAR(FlxAngle::angleBetween(below, archer, true), -90, 1e-12);
  EXPECT_NEAR(FlxAngle::angleBetween(archer, right, true), 0, 1e-12);
  // An object can be measured against a plain point. From (108, 66) to (108, 0) is straight up,
  // -90; from the corner (100, 50) it would be about -81.
  EXPECT_NEAR(FlxAngle::angleBetweenPoint(archer, FlxPoint(108, 0), true), -90, 1e-12);
  EXPECT_NEAR(FlxAngle::angleBetweenPoint(archer, FlxPoint(0, 66), true), 180, 1e-12);
}

TEST(FlxAngleTest, WrapAngleIntoHalfOpenTurn) {
  const std::pair<double, double> table[] = {
      {0, 0},     {179.5, 179.5}, {180, -180}, {-180, -180}, {190, -170},  {-190, 170},
      {540, -180}, {720, 0},      {-725, -5},  {359.5, -0.5}, {-1e-17, -1e-17}, {-180 - 1e-14, -180},
      {std::numeric_limits<double>::infinity(), 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& [in, out] : table) {
    SCOPED_TRACE(in);
    const double wrapped = FlxAngle::wrapAngle(in);
    EXPECT_NEAR(wrapped, out, 1e-9);
    // The tolerance above would let a result just outside the range pass, so both ends are checked
    // exactly.
    EXPECT_GE(wrapped, -180);
    EXPECT_LT(wrapped, 180);
  }
}

TEST(FlxAngleTest, ConversionConstantsAreInverse) {
  EXPECT_NEAR(180 * FlxAngle::TO_RAD, std::numbers::pi, 1e-15);
  EXPECT_NEAR(std::numbers::pi * FlxAngle::TO_DEG, 180, 1e-12);
}

}  // namespace
}  // namespace flixel
