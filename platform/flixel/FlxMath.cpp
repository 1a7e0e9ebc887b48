/*
 * Small stateless number helpers. bound() and wrap() accept their limits in either order, while
 * inBounds() needs min <= max to be true for anything.
 */
#include "flixel/FlxMath.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace flixel {

double FlxMath::bound(double value, double min, double max) {
  if (min > max) std::swap(min, max);
  if (value < min) return min;
  return value > max ? max : value;
}

bool FlxMath::inBounds(double value, double min, double max) { return min <= value && value <= max; }

double FlxMath::lerp(double a, double b, double ratio) { return a + (b - a) * ratio; }

bool FlxMath::equal(double a, double b, double diff) { return std::abs(a - b) <= diff; }

// Zero counts as positive, so the result is never 0.
int FlxMath::signOf(double value) { return value < 0 ? -1 : 1; }

double FlxMath::roundDecimal(double value, int precision) {
  // A negative precision rounds to the left of the point: with -1 the scale is 0.1, and 47 becomes
  // 50.
  const double scale = std::pow(10.0, precision);
  return std::round(value * scale) / scale;
}

double FlxMath::vectorLength(double dx, double dy) { return std::hypot(dx, dy); }

int FlxMath::wrap(int value, int min, int max) {
  if (min > max) std::swap(min, max);
  // 64-bit, so the full int range neither overflows the width nor the offset.
  const int64_t range = static_cast<int64_t>(max) - min + 1;
  // The remainder takes the sign of the dividend, so values below min need one more range added.
  // wrap(-1, 0, 3) has range 4 and offset -1, which becomes 3.
  int64_t offset = (static_cast<int64_t>(value) - min) % range;
  if (offset < 0) offset += range;
  return static_cast<int>(min + offset);
}

double FlxMath::remapToRange(double value, double start1, double stop1, double start2, double stop2) {
  // An empty source range would divide by zero, so it maps to the start of the target. Values
  // outside the source range are extrapolated, not clamped.
  if (start1 == stop1) return start2;
  return start2 + (stop2 - start2) * ((value - start1) / (stop1 - start1));
}

}  // namespace flixel
