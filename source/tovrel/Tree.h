#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// A tree of the level's scenery; one in six, chosen once at construction, has a bird
// in it.
class Tree : public flixel::FlxSprite {
 public:
  Tree(double x, double y);
};

}  // namespace tovrel
