/*
 * Takes its draws from FlxG::random, so each call advances that shared generator.
 */
#include "tovrel/Tools.h"

#include "flixel/FlxG.h"

namespace tovrel {

int Tools::myRandom(int min, int max) { return flixel::FlxG::random.randomInt(min, max); }

// For example, 25 succeeds about one time in four.
bool Tools::randomChance(int percent) {
  return flixel::FlxG::random.randomFloat(0, 100) < static_cast<double>(percent);
}

}  // namespace tovrel
