#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// The level's goal item: a twinkling crown that the first touch takes for good.
class Crown : public flixel::FlxSprite {
 public:
  Crown(double x, double y);

  // The first call shows "gone", plays the pick-up sound once at half volume and
  // marks the crown taken; later calls do nothing.
  void takeCrown();
  bool isTaken() const { return taken; }

  bool taken = false;
};

}  // namespace tovrel
