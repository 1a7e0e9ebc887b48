#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// The still picture of an arrow riding on the character it hit, at the place and
// angle of the hit, until that character stops being alive; then, in its own update,
// it kills itself, leaves the current screen (a null slot) and is destroyed (its memory
// stays with the store until the screen goes). It neither turns nor flips with the
// character.
class StuckArrow : public flixel::FlxSprite {
 public:
  // Top-left at (x, y), turned `angle` degrees, keeping its offset from `parent`.
  // A null parent, or one that would be freed before this arrow, leaves it without a
  // parent (log line): it goes at its first update.
  StuckArrow(flixel::FlxObject* parent, double x, double y, double angle);

  // The sprite's update; then gone when the parent is null or not alive, otherwise
  // placed at the parent's position plus the offset.
  void update(double elapsed) override;

  flixel::FlxObject* parent = nullptr;
  // Position minus the parent's at the hit, pixels.
  double offsetX = 0;
  double offsetY = 0;
};

}  // namespace tovrel
