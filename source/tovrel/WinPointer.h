#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// A small animated arrow that circles one sprite at ARROW_DIST pixels and points at
// another. Hidden until enabled. It borrows both sprites (same screen) and owns
// neither. With either of them null it stays hidden and does nothing.
class WinPointer : public flixel::FlxSprite {
 public:
  // Radius of the circle, pixels.
  static constexpr int ARROW_DIST = 30;

  // `spriteToPoint`: the target; `player`: the sprite to circle.
  WinPointer(flixel::FlxSprite* spriteToPoint, flixel::FlxSprite* player);

  void enable();
  void setEnabled(bool enabled);
  // The sprite update; then angle = the direction (degrees, clockwise from +x) from
  // the player's rotation origin to the target's, and the pointer's top-left corner
  // ARROW_DIST pixels from the player's top-left corner in that direction.
  void update(double elapsed) override;

  flixel::FlxSprite* const spriteToPoint;
  flixel::FlxSprite* const player;

 private:
  bool hasBothEnds() const { return spriteToPoint != nullptr && player != nullptr; }
};

}  // namespace tovrel
