#pragma once
#include <numbers>

#include "flixel/FlxPoint.h"

namespace flixel {

// Angles on screen: 0 points right (+x) and angles grow clockwise, since y grows downwards.
class FlxAngle {
 public:
  static constexpr double TO_DEG = 180 / std::numbers::pi;
  static constexpr double TO_RAD = std::numbers::pi / 180;

  // `degrees` wrapped into [-180, 180); a value that is not finite gives 0.
  static double wrapAngle(double degrees);

  // The direction from `from` to `to`: atan2(dy, dx) in radians in (-pi, pi], or in
  // degrees in (-180, 180] when asDegrees. Equal points give 0.
  static double angleBetweenPoint(const FlxPoint& from, const FlxPoint& to, bool asDegrees = false);

  // The direction from an object's rotation point (see pivot) to a point.
  template <class A>
  static double angleBetweenPoint(const A& object, const FlxPoint& to, bool asDegrees = false) {
    return angleBetweenPoint(pivot(object), to, asDegrees);
  }

  // The direction from the rotation point of `a` to that of `b`.
  template <class A, class B>
  static double angleBetween(const A& a, const B& b, bool asDegrees = false) {
    return angleBetweenPoint(pivot(a), pivot(b), asDegrees);
  }

  // An object's rotation point: its position plus its rotation origin (fields x, y, origin).
  template <class A>
  static FlxPoint pivot(const A& object) {
    return FlxPoint(object.x + object.origin.x, object.y + object.origin.y);
  }
};

}  // namespace flixel
