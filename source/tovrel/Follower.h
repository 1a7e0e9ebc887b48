#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

class Character;

// The small bird that hovers above the player while no drone is out. Each update it
// turns to face the parent and covers one sixteenth of the remaining way to the point
// 16 pixels above the parent's top-left corner: the easing counts steps, not time.
// Hiding it (setVisible) does not stop its update, so it keeps easing while hidden.
class Follower : public flixel::FlxSprite {
 public:
  // At (x, y + 16), showing the 16 x 16 "idle" flap of "assets/images/birbfly.png".
  // `parent` is borrowed (the same screen's player); a null parent is logged and the
  // bird then stays where it is.
  Follower(double x, double y, Character* parent);

  // Shows or hides the bird; nothing else.
  void setVisible(bool shown);
  // Facing and easing towards the parent, then the sprite's own update.
  void update(double elapsed) override;

  // The followed character.
  Character* parent = nullptr;

 private:
  void faceParent(double parentX);
};

}  // namespace tovrel
