/*
 * Shows a horse that stands still until a random draw in an update starts its eating animation.
 */
#include "tovrel/Spawn.h"

#include "tovrel/Tools.h"

namespace tovrel {

Spawn::Spawn(double x, double y, double width, double height) : FlxSprite(x, y) {
  (void)width;
  (void)height;
  loadGraphic("assets/images/horse.png", true, 44, 32);
  // Twelve frames at 3 per second: one run lasts 4 seconds and ends on frame 0.
  animation.add("eat", {0, 2, 1, 1, 1, 1, 2, 1, 1, 2, 2, 0}, 3, false);
  animation.add("still", {0}, 8, false);
  animation.play("still");
}

void Spawn::update(double elapsed) {
  FlxSprite::update(elapsed);
  if (Tools::myRandom(0, 1000) == 1) animation.play("eat");
}

}  // namespace tovrel
