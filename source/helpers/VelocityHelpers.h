#pragma once

#include "flixel/FlxPoint.h"

namespace helpers {

class VelocityHelpers {
 public:
  // The length of a velocity vector, in pixels per second.
  static double getTotalVelocity(const flixel::FlxPoint& velocity);
};

}  // namespace helpers
