#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// A cloud drifting right at a fixed height near the top of the camera. Its speed
// (5 to 20 pixels per second), horizontal stretch (0.5 to 2.0 in steps of 0.1) and
// draw offset (0 to the camera's height, pixels upwards) are drawn once, in that
// order. Past the right edge of the world bounds it takes itself off the screen.
class Cloud : public flixel::FlxSprite {
 public:
  // Pixels below the camera's own y at which every cloud sits.
  static constexpr double HEIGHT_BELOW_CAMERA = 10;

  Cloud(double x, double y);

  // Moves, sits at y = camera y + 10, and once x is past the right edge of
  // FlxG::worldBounds kills itself, leaves an empty slot in the current screen and
  // destroys itself. The object is not freed here (its store frees it), but nothing
  // may use it after that step.
  void update(double elapsed) override;
};

}  // namespace tovrel
