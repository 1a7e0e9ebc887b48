/*
 * Loads a 48x64 tree and lets one random draw pick which looping animation it keeps.
 */
#include "tovrel/Tree.h"

#include "tovrel/Tools.h"

namespace tovrel {

Tree::Tree(double x, double y) : FlxSprite(x, y) {
  loadGraphic("assets/images/tree.png", true, 48, 64);
  animation.add("bird", {0, 1, 2, 3}, 8, true);
  animation.add("still", {0}, 8, true);
  animation.play(Tools::myRandom(0, 5) == 1 ? "bird" : "still");
}

}  // namespace tovrel
