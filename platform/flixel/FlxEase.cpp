#include "flixel/FlxEase.h"

#include <cmath>
#include <numbers>

namespace flixel {

namespace {

constexpr double PI = std::numbers::pi;
// The usual overshoot of the back curves (about 10 %).
constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double ELASTIC_PERIOD = 0.4;

// Mirrors an In curve into its Out curve.
double mirror(EaseFunction in, double t) { return 1 - in(1 - t); }

// The In curve over the first half of the time, the Out curve over the second.
double inThenOut(EaseFunction in, double t) {
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

double FlxEase::linear(double t) { return t; }

double FlxEase::quadIn(double t) { return t * t; }
double FlxEase::quadOut(double t) { return mirror(quadIn, t); }
double FlxEase::quadInOut(double t) { return inThenOut(quadIn, t); }

double FlxEase::cubicIn(double t) { return t * t * t; }
double FlxEase::cubicOut(double t) { return mirror(cubicIn, t); }
double FlxEase::cubicInOut(double t) { return inThenOut(cubicIn, t); }

double FlxEase::quartIn(double t) { return t * t * t * t; }
double FlxEase::quartOut(double t) { return mirror(quartIn, t); }
double FlxEase::quartInOut(double t) { return inThenOut(quartIn, t); }

double FlxEase::sineIn(double t) {
  // cos(pi/2) is not exactly 0 in doubles.
  return t >= 1 ? 1 : 1 - std::cos(t * PI / 2);
}
double FlxEase::sineOut(double t) { return mirror(sineIn, t); }
double FlxEase::sineInOut(double t) { return inThenOut(sineIn, t); }

double FlxEase::circIn(double t) { return 1 - std::sqrt(1 - t * t); }
double FlxEase::circOut(double t) { return mirror(circIn, t); }
double FlxEase::circInOut(double t) { return inThenOut(circIn, t); }

double FlxEase::expoIn(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double FlxEase::expoOut(double t) { return mirror(expoIn, t); }
double FlxEase::expoInOut(double t) { return inThenOut(expoIn, t); }

// t^2 ((s + 1) t - s), written so that t = 1 gives exactly 1.
double FlxEase::backIn(double t) { return t * t * (t + BACK_OVERSHOOT * (t - 1)); }
double FlxEase::backOut(double t) { return mirror(backIn, t); }
double FlxEase::backInOut(double t) { return inThenOut(backIn, t); }

double FlxEase::elasticIn(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const double shift = ELASTIC_PERIOD / 4;
  return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * PI / ELASTIC_PERIOD);
}
double FlxEase::elasticOut(double t) { return mirror(elasticIn, t); }
double FlxEase::elasticInOut(double t) { return inThenOut(elasticIn, t); }

double FlxEase::bounceOut(double t) {
  // Four parabolic arcs, each lower than the last.
  constexpr double K = 7.5625;
  if (t >= 1) return 1;
  if (t < 1 / 2.75) return K * t * t;
  if (t < 2 / 2.75) return K * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return K * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return K * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
double FlxEase::bounceIn(double t) { return mirror(bounceOut, t); }
double FlxEase::bounceInOut(double t) { return inThenOut(bounceIn, t); }

double FlxEase::smoothStepInOut(double t) { return t * t * (3 - 2 * t); }

}  // namespace flixel
