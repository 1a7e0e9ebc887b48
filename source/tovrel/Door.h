#pragma once
#include "flixel/FlxSprite.h"

namespace tovrel {

// A swinging door of the level. Whatever touches it sets it turning about its left
// edge; it never blocks anything. Its drawn width follows the sine of the swing
// angle, so a turning door seems to open and close. The hitbox keeps the picture's
// own size at (x, y) whatever the scale.
class Door : public flixel::FlxSprite {
 public:
  // Pushes change the speed only while -PUSH_WINDOW < scale.x < PUSH_WINDOW.
  static constexpr double PUSH_WINDOW = 0.6;
  // scale.x of a door at angle 0.
  static constexpr double REST_SCALE = 0.2;
  // The speed is divided by this every frame.
  static constexpr double SPEED_DECAY = 1.02;

  // A door at (x, y) reaching `height` pixels down. A height that is not positive
  // and finite, or a picture without height, gives scale.y 0 (the door is not drawn)
  // and a log line.
  Door(double x, double y, double height);

  // A push from something moving at `speed` pixels per second: the swing speed
  // becomes speed / 1000 radians per frame (replacing, not adding), but only inside
  // the push window; otherwise nothing changes.
  void hitDoor(double speed);
  // The sprite update, then one swing step per frame (`elapsed` is not used for it).
  void update(double elapsed) override;

  // Radians per frame.
  double doorSpeed = 0;
  // Swing angle, radians.
  double doorPosition = 0;
  bool open = false;
};

}  // namespace tovrel
