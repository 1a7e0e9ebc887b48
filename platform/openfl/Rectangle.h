#pragma once

namespace openfl {

// An axis-aligned rectangle: top-left corner and size, in pixels.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  constexpr Rectangle() = default;
  constexpr Rectangle(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}
};

}  // namespace openfl
