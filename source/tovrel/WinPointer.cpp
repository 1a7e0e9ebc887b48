/*
 * Keeps an arrow on a circle round one sprite, turned towards another, by recomputing its angle
 * and then its place in each update. Enabling changes visibility only; update() does not test it.
 */
#include "tovrel/WinPointer.h"

#include <cmath>

#include "flixel/FlxAngle.h"

namespace tovrel {

WinPointer::WinPointer(flixel::FlxSprite* spriteToPoint, flixel::FlxSprite* player)
    : FlxSprite(0, 0), spriteToPoint(spriteToPoint), player(player) {
  loadGraphic("assets/images/win_arrow.png", true, 11, 11);
  animation.add("go", {5, 4, 3, 2, 1, 0}, 8, true);
  animation.play("go");
  visible = false;
}

void WinPointer::enable() { setEnabled(true); }

void WinPointer::setEnabled(bool enabled) { visible = enabled && hasBothEnds(); }

void WinPointer::update(double elapsed) {
  if (!hasBothEnds()) return;
  FlxSprite::update(elapsed);
  angle = flixel::FlxAngle::angleBetween(*player, *spriteToPoint, true);
  const double a = angle * flixel::FlxAngle::TO_RAD;
  // An angle of 0 puts the pointer 30 pixels right of the player's corner; 90 degrees puts it 30
  // pixels below, as y grows downwards.
  x = player->x + ARROW_DIST * std::cos(a);
  y = player->y + ARROW_DIST * std::sin(a);
}

}  // namespace tovrel
