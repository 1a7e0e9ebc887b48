/*
 * Loops four frames at 8 per second, half a second a round, until the first taking; the flag makes
 * later calls do nothing.
 */
#include "tovrel/Crown.h"

#include "flixel/FlxG.h"

namespace tovrel {

Crown::Crown(double x, double y) : FlxSprite(x, y) {
  loadGraphic("assets/images/crown.png", true, 16, 32);
  animation.add("twinkle", {0, 1, 2, 3}, 8, true);
  animation.add("gone", {4}, 8, false);
  animation.play("twinkle");
}

void Crown::takeCrown() {
  if (taken) return;
  animation.play("gone");
  flixel::FlxG::sound.play("assets/sounds/crown_get.mp3", 0.5);
  taken = true;
}

}  // namespace tovrel
