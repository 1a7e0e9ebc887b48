#include "flixel/FlxAngle.h"

#include <cmath>

namespace flixel {

double FlxAngle::wrapAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double turned = std::fmod(degrees + 180, 360);
  if (turned < 0) turned += 360;
  // A tiny negative remainder plus 360 can round up to 360 itself.
  if (turned >= 360) turned -= 360;
  return turned - 180;
}

double FlxAngle::angleBetweenPoint(const FlxPoint& from, const FlxPoint& to, bool asDegrees) {
  const double radians = std::atan2(to.y - from.y, to.x - from.x);
  return asDegrees ? radians * TO_DEG : radians;
}

}  // namespace flixel
