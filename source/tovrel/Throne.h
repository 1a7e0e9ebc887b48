#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// The throne of the level's scenery: one still picture.
class Throne : public flixel::FlxSprite {
 public:
  Throne(double x, double y);
};

}  // namespace tovrel
