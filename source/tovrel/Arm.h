#pragma once
#include <string>

#include "flixel/FlxSprite.h"

namespace tovrel {

// An item a character holds: a sprite with a display name (shown by the HUD). Bows and
// the sword derive from it; the holder places it every frame through setPosition.
class Arm : public flixel::FlxSprite {
 public:
  // At (0, 0) showing the single-frame picture `graphic` (an asset path); an empty
  // path shows "assets/images/sword_arm.png". Named "Arm".
  explicit Arm(const std::string& graphic = "");

  const std::string& getName() const { return name; }
  // The sprite's own update (motion and animation).
  void update(double elapsed) override;

  // The display name.
  std::string name = "Arm";
};

}  // namespace tovrel
