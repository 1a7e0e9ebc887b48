#pragma once

namespace tovrel {

// The game's random draws, all from the engine's one shared generator.
class Tools {
 public:
  // A whole number from min to max, both included, each equally likely; the bounds
  // are swapped when min is above max.
  static int myRandom(int min, int max);
  // True when a real number drawn from the open range (0, 100) is below `percent`.
  static bool randomChance(int percent);
};

}  // namespace tovrel
