/*
 * Plain rectangle arithmetic usable in constant expressions: edges are derived from corner and
 * size on each call, so no cached edge can go out of date.
 */
#pragma once

namespace flixel {

// An axis-aligned rectangle: top-left corner and size, in pixels.
struct FlxRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  constexpr FlxRect() = default;
  constexpr FlxRect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

  static constexpr FlxRect get(double x = 0, double y = 0, double w = 0, double h = 0) { return {x, y, w, h}; }
  constexpr void put() const {}

  FlxRect& set(double nx, double ny, double w, double h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
    return *this;
  }
  constexpr double left() const { return x; }
  constexpr double right() const { return x + width; }
  constexpr double top() const { return y; }
  constexpr double bottom() const { return y + height; }
  // Strict comparisons: rectangles that only share an edge do not overlap. With x 0 and width 10,
  // another starting at x 10 fails 10 < 10.
  constexpr bool overlaps(const FlxRect& o) const {
    return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
  }
  // Unlike overlaps(), the edges count as inside.
  constexpr bool containsPoint(double px, double py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
  constexpr bool operator==(const FlxRect& o) const = default;
};

}  // namespace flixel
