/*
 * Places a sprite and sets its size by hand, loading no picture.
 */
#include "tovrel/Ladder.h"

namespace tovrel {

Ladder::Ladder(double x, double y, double width, double height) : FlxSprite(x, y) {
  this->width = width;
  this->height = height;
}

}  // namespace tovrel
