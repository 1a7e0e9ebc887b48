/*
 * Computes a speed from its two components by Pythagoras: (3, 4) gives 5.
 */
#include "helpers/VelocityHelpers.h"

#include <cmath>

namespace helpers {

double VelocityHelpers::getTotalVelocity(const flixel::FlxPoint& velocity) {
  return std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
}

}  // namespace helpers
