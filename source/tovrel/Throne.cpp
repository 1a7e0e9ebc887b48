/*
 * Places one still picture at the given position and adds no behaviour.
 */
#include "tovrel/Throne.h"

namespace tovrel {

Throne::Throne(double x, double y) : FlxSprite(x, y, "assets/images/throne.png") {}

}  // namespace tovrel
