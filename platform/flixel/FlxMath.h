#pragma once

namespace flixel {

// Small numeric helpers used across the engine and the game.
class FlxMath {
 public:
  // The default tolerance of equal().
  static constexpr double EPSILON = 1e-7;

  // `value` clamped to [min, max]; the bounds are swapped when min > max.
  static double bound(double value, double min, double max);
  // True when min <= value <= max.
  static bool inBounds(double value, double min, double max);
  // a + (b - a) * ratio: a at ratio 0, b at ratio 1, not clamped.
  static double lerp(double a, double b, double ratio);
  // True when |a - b| <= diff.
  static bool equal(double a, double b, double diff = EPSILON);
  // -1 for a negative value, otherwise 1 (0 counts as positive).
  static int signOf(double value);
  // `value` rounded half away from zero to `precision` decimal places (negative: tens, ...).
  static double roundDecimal(double value, int precision);
  // Length of the vector (dx, dy).
  static double vectorLength(double dx, double dy);
  // `value` wrapped into the whole numbers min..max, both included (max + 1 gives min);
  // the bounds are swapped when min > max.
  static int wrap(int value, int min, int max);
  // `value` moved from the range [start1, stop1] to the same place in [start2, stop2];
  // a zero-width first range gives start2.
  static double remapToRange(double value, double start1, double stop1, double start2, double stop2);
};

}  // namespace flixel
