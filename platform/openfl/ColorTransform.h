/*
 * Holds the eight numbers of a linear colour change, one multiplier and one offset for each of
 * red, green, blue and alpha.
 */
#pragma once

namespace openfl {

// A change of colour applied to each channel (0..255): channel * multiplier + offset.
struct ColorTransform {
  // The multipliers default to 1 and the offsets to 0, so a default-constructed transform leaves a
  // colour as it was: 200 * 1 + 0 = 200.
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 1;
  // Offsets are in channel units and come after the multiplication: 200 with multiplier 0.5 and
  // offset 20 gives 120. Nothing here clamps, so 200 * 2 gives 400.
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;

  constexpr ColorTransform() = default;
  constexpr ColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                           double alphaMultiplier, double redOffset, double greenOffset, double blueOffset,
                           double alphaOffset)
      : redMultiplier(redMultiplier),
        greenMultiplier(greenMultiplier),
        blueMultiplier(blueMultiplier),
        alphaMultiplier(alphaMultiplier),
        redOffset(redOffset),
        greenOffset(greenOffset),
        blueOffset(blueOffset),
        alphaOffset(alphaOffset) {}
};

}  // namespace openfl
