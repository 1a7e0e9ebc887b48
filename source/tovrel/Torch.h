#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// A burning torch of the level's scenery.
class Torch : public flixel::FlxSprite {
 public:
  Torch(double x, double y);
};

}  // namespace tovrel
