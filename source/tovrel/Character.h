#pragma once
#include "flixel/FlxParticle.h"
#include "flixel/FlxScreenPointer.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxTypedEmitter.h"
#include "flixel/FlxTypedGroup.h"

namespace flixel {
class FlxBar;
class FlxSound;
}  // namespace flixel

namespace tovrel {

class Arm;
class Arrow;

// The base of every fighter: run-and-jump physics, health with a small bar above the
// body, a blood burst and a hit sound on every hit, and one held arm that follows the
// body. Units: pixels, seconds, degrees clockwise (0 pointing right).
//
// Parts: the constructor makes the blood emitter and the health bar in the current
// store and adds them to the current screen (emitter first), so they draw before the
// character, which its creator adds afterwards; made with no current screen they are
// kept unseen, with a log line. The arm is added by pickupArm. destroy() is the
// sprite's: the parts go with their store.
class Character : public flixel::FlxSprite {
 public:
  using ArrowGroup = flixel::FlxTypedGroup<Arrow>;
  using Emitter = flixel::FlxTypedEmitter<flixel::FlxParticle>;

  // Downward acceleration of every character, pixels per second squared.
  static constexpr double GRAVITY = 627.2;

  // The current level's arrow pool. The play screen makes a group for each level, adds
  // it to itself and stores it here; it becomes null by itself when that screen is left,
  // and is null before the first level. Every reader handles null.
  static inline flixel::FlxScreenPointer<ArrowGroup> arrowContainer;
  // arrowContainer (null when there is no pool).
  static ArrowGroup* getArrows();

  // Moves the held arm to the character: arm->setPosition(x, y); the arm applies its
  // own offset. `elapsed` is not used here.
  virtual void move(double elapsed);
  // Health goes down by `damage` (no clamp, no death: subclasses test their health),
  // 30 blood particles burst towards `angle` +-25 degrees, the hit sound plays unless
  // it is playing already.
  virtual void takeDamage(double damage, double angle);

  // In order: gravity off while ignoreGravity; a frame that starts with a vertical
  // speed of exactly 0 ends the jump; the blood emitter to the origin point and the bar
  // centred 10 pixels above the top (both from the position before this step's motion);
  // then the sprite's update.
  void update(double elapsed) override;
  // Kills the arm (when held), the bar and the blood emitter; the character itself stays
  // alive and existing.
  void kill() override;

  // Kills the held arm and takes it off the current screen (a null slot), then holds,
  // revives and adds `newArm`. A null `newArm` is refused with a log line.
  void pickupArm(Arm* newArm);
  Arm* getArm() const { return arm; }
  // Unless jumping or ignoring gravity: 4 pixels up at once, upward speed `speed`
  // (pixels per second), jumping.
  void jump(double speed);
  // Accelerate towards the top speed in that direction (proportional to the speed still
  // missing, a fifth of it in the air; 0 at or past the top speed), play "walk" and
  // face that way. Called once per step while a direction is wanted.
  void moveLeft();
  void moveRight();

  bool jumping = false;
  bool ignoreGravity = false;
  // The held arm; a placeholder Arm (not on the screen) until pickupArm.
  Arm* arm = nullptr;
  // 26 x 4 pixels, bound to `health`, range 0 to the health at construction.
  flixel::FlxBar* healthBar = nullptr;
  Emitter* bloodEmitter = nullptr;
  flixel::FlxSound* hitSound = nullptr;
  // Top horizontal speed, pixels per second.
  double movementSpeedMax = 200;
  // Factor of the horizontal acceleration, per second.
  double movementSpeedChange = 10;
  // Multiplier of movementSpeedChange while jumping.
  double MOVEMENT_SPEED_JUMPING_CHANGE = 0.2;
  // Multiplier of movementSpeedChange when braking with no direction held.
  double MOVEMENT_SPEED_DECELERATION_CHANGE = 0.2;

 protected:
  // Only subclasses make characters: top-left at (x, y), no picture yet; the subclass
  // sets its picture, health (and the bar's range) and arm.
  Character(double x, double y);

 private:
  void makeBlood();
  void makeHealthBar();
  void faceTowards(double sign);
  double pushTowards(double targetSpeed) const;
};

}  // namespace tovrel
