/*
 * Checks the easing functions as plain maps from progress to eased value. One list, CURVES, drives
 * two general tests: exact end points for the whole list, and a steady rise for the entries marked
 * as staying inside. A second table then fixes single values, which tell curves of similar shape
 * apart.
 */
#include "flixel/FlxEase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flixel {
namespace {

// One row of the list; the name serves only to say which curve failed.
struct Curve {
  const char* name;
  EaseFunction ease;
  bool staysInside;  // monotonic within [0, 1]
};

// Builds the label and the function from the same word, so a failure message cannot name the wrong
// curve.
#define CURVE(name, inside) Curve{#name, FlxEase::name, inside}
const Curve CURVES[] = {
    CURVE(linear, true),     CURVE(quadIn, true),       CURVE(quadOut, true),      CURVE(quadInOut, true),
    CURVE(cubicIn, true),    CURVE(cubicOut, true),     CURVE(cubicInOut, true),   CURVE(quartIn, true),
    CURVE(quartOut, true),   CURVE(quartInOut, true),   CURVE(sineIn, true),       CURVE(sineOut, true),
    CURVE(sineInOut, true),  CURVE(circIn, true),       CURVE(circOut, true),      CURVE(circInOut, true),
    CURVE(expoIn, true),     CURVE(expoOut, true),      CURVE(expoInOut, true),    CURVE(backIn, false),
    CURVE(backOut, false),   CURVE(backInOut, false),   CURVE(elasticIn, false),   CURVE(elasticOut, false),
    CURVE(elasticInOut, false), CURVE(bounceIn, false), CURVE(bounceOut, false),   CURVE(bounceInOut, false),
    CURVE(smoothStepInOut, true),
};
#undef CURVE

TEST(FlxEaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const Curve& c : CURVES) {
    // Compared exactly, with no tolerance, so a curve that ends a rounding error away from 1
    // fails.
    EXPECT_EQ(c.ease(0), 0) << c.name;
    EXPECT_EQ(c.ease(1), 1) << c.name;
  }
}

TEST(FlxEaseTest, PlainCurvesRiseSteadilyInsideTheUnitRange) {
  for (const Curve& c : CURVES) {
    if (!c.staysInside) continue;
    // Starting from 0 makes the first comparison check the lower bound too. Equal neighbours are
    // allowed; a fall is not.
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
      const double v = c.ease(i / 100.0);
      ASSERT_GE(v, last) << c.name << " at " << i / 100.0;
      ASSERT_LE(v, 1) << c.name << " at " << i / 100.0;
      last = v;
    }
  }
}

TEST(FlxEaseTest, KnownValues) {
  // Used by the back rows: at 0.5 backIn gives 0.25 * (2.70158 * 0.5 - 1.70158), about -0.088, so
  // it dips below zero first.
  const double s = 1.70158;
  const double root2 = std::sqrt(2.0);
  const struct {
    const char* name;
    EaseFunction ease;
    double t, expected;
  } table[] = {
      {"quadIn", FlxEase::quadIn, 0.5, 0.25},
      {"quadOut", FlxEase::quadOut, 0.5, 0.75},
      {"quadInOut", FlxEase::quadInOut, 0.25, 0.125},
      {"quadInOut", FlxEase::quadInOut, 0.75, 0.875},
      {"cubicIn", FlxEase::cubicIn, 0.5, 0.125},
      {"cubicOut", FlxEase::cubicOut, 0.5, 0.875},
      {"cubicInOut", FlxEase::cubicInOut, 0.25, 0.0625},
      {"quartOut", FlxEase::quartOut, 0.5, 0.9375},
      {"sineIn", FlxEase::sineIn, 0.5, 1 - root2 / 2},
      {"sineOut", FlxEase::sineOut, 0.5, root2 / 2},
      {"sineInOut", FlxEase::sineInOut, 0.25, (1 - root2 / 2) / 2},
      {"sineInOut", FlxEase::sineInOut, 0.5, 0.5},
      {"circIn", FlxEase::circIn, 0.5, 1 - std::sqrt(0.75)},
      {"circOut", FlxEase::circOut, 0.5, std::sqrt(0.75)},
      {"circInOut", FlxEase::circInOut, 0.25, (1 - std::sqrt(0.75)) / 2},
      {"expoIn", FlxEase::expoIn, 0.5, 1.0 / 32},
      {"expoOut", FlxEase::expoOut, 0.5, 1 - 1.0 / 32},
      {"backIn", FlxEase::backIn, 0.5, 0.25 * ((s + 1) * 0.5 - s)},
      {"backOut", FlxEase::backOut, 0.5, 1 - 0.25 * ((s + 1) * 0.5 - s)},
      {"elasticOut", FlxEase::elasticOut, 0.25, 1.125},
      {"elasticIn", FlxEase::elasticIn, 0.75, -0.125},
      {"elasticInOut", FlxEase::elasticInOut, 0.375, -0.0625},
      {"bounceOut", FlxEase::bounceOut, 0.2, 0.3025},
      {"bounceOut", FlxEase::bounceOut, 0.5, 0.765625},
      {"bounceOut", FlxEase::bounceOut, 0.8, 0.94},
      {"bounceIn", FlxEase::bounceIn, 0.5, 0.234375},
      {"smoothStepInOut", FlxEase::smoothStepInOut, 0.25, 0.15625},
  };
  for (const auto& row : table) EXPECT_NEAR(row.ease(row.t), row.expected, 1e-12) << row.name << " at " << row.t;
}

}  // namespace
}  // namespace flixel
