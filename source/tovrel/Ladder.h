#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// An invisible climbing zone: only its rectangle counts. The play screen keeps it out
// of its member list, so it is never drawn or updated.
class Ladder : public flixel::FlxSprite {
 public:
  // The zone's top-left corner and size, pixels.
  Ladder(double x, double y, double width, double height);
};

}  // namespace tovrel
