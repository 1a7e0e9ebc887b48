#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// The start point: a horse standing where the player starts, grazing now and then.
// Its area is always the horse's 44x32 frame at (x, y).
class Spawn : public flixel::FlxSprite {
 public:
  // `width` and `height` (the placing map object's size) are accepted and ignored.
  Spawn(double x, double y, double width, double height);

  // The sprite update, then a 1 in 1001 chance of starting "eat" (a run already
  // going carries on).
  void update(double elapsed) override;
};

}  // namespace tovrel
