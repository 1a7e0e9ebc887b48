#pragma once
#include <cmath>

namespace flixel {

// A 2D point or vector, held by value. get()/put() exist so call sites read like the
// pooled points of other engines; no pool is needed.
struct FlxPoint {
  double x = 0;
  double y = 0;

  constexpr FlxPoint() = default;
  constexpr FlxPoint(double x, double y) : x(x), y(y) {}

  static constexpr FlxPoint get(double x = 0, double y = 0) { return FlxPoint(x, y); }
  constexpr void put() const {}

  FlxPoint& set(double nx = 0, double ny = 0) {
    x = nx;
    y = ny;
    return *this;
  }
  double length() const { return std::sqrt(x * x + y * y); }
  double distanceTo(const FlxPoint& other) const { return std::hypot(other.x - x, other.y - y); }

  constexpr FlxPoint operator+(const FlxPoint& o) const { return {x + o.x, y + o.y}; }
  constexpr FlxPoint operator-(const FlxPoint& o) const { return {x - o.x, y - o.y}; }
  constexpr FlxPoint operator*(double k) const { return {x * k, y * k}; }
  constexpr bool operator==(const FlxPoint& o) const = default;
};

}  // namespace flixel
