/*
 * Steers a flying character by turning held directions into accelerations; the velocity itself is
 * written only to stop a slow axis dead. The two axes are worked out separately in move(), which
 * update() runs after the character's own update. Stowing and bringing back reuse the same
 * objects: kill() and deploy() switch the drone and its pointer off and on instead of making new
 * ones.
 */
#include "tovrel/Drone.h"

#include "AssetPaths.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"
#include "tovrel/Arm.h"
#include "tovrel/Bow.h"
#include "tovrel/Controls.h"
#include "tovrel/WinPointer.h"

namespace tovrel {
namespace {

constexpr double DRONE_HEALTH = 1000;
constexpr double BRAKE_FACTOR = Drone::MOVEMENT_SPEED_CHANGE_2 * Drone::MOVEMENT_SPEED_DECELERATION_CHANGE_2;

// The acceleration towards `top` (signed: the top speed in the wanted direction), in
// proportion to the speed still missing; 0 at or past it.
double flightPush(double speed, double top) {
  // The sign of `top` decides which side counts as short. At speed 50, a top of 200 gives 10 * 150
  // = 1500 and a top of -200 gives -2500; at speed 250, a top of 200 gives 0.
  const bool shortOfTop = top > 0 ? speed < top : speed > top;
  return shortOfTop ? Drone::MOVEMENT_SPEED_CHANGE_2 * (top - speed) : 0;
}

}  // namespace

Drone::Drone(double x, double y, Character* jim) : Character(x, y) {
  health = DRONE_HEALTH;
  loadGraphic(AssetPaths::birbfly__png, true, 16, 16);
  animation.add("fly", {0, 1, 2, 3, 4, 5}, 22, true);
  animation.add("idle", {0, 1, 2, 3, 4, 5}, 5, true);
  animation.add("glide", {3}, 0, true);
  animation.play("idle");
  acceleration.y = 0;
  dronePointer = flixel::FlxG::make<WinPointer>(jim, this);
  dronePointer->enable();
  if (flixel::FlxG::state != nullptr) {
    flixel::FlxG::state->add(dronePointer);
  } else {
    lime::trace("source/tovrel/Drone", __LINE__, "A drone was made with no current screen; its pointer stays unseen.");
  }
}

void Drone::deploy(double x, double y) {
  reset(x, y);
  acceleration.set(0, 0);
  dronePointer->revive();
  if (arm != nullptr) arm->revive();
  if (healthBar != nullptr) healthBar->revive();
}

// The cast yields null both for a missing arm and for an arm of another kind, so callers need only
// one test.
Bow* Drone::getBow() const { return dynamic_cast<Bow*>(arm); }

void Drone::kill() {
  dronePointer->kill();
  Character::kill();
  alive = false;
  exists = false;
}

void Drone::update(double elapsed) {
  Character::update(elapsed);
  move(elapsed);
}

void Drone::move(double elapsed) {
  const bool left = Controls::left(flixel::FlxKey::LEFT);
  const bool right = Controls::right(flixel::FlxKey::RIGHT);
  const bool up = Controls::up(flixel::FlxKey::UP);
  const bool down = Controls::down(flixel::FlxKey::DOWN);
  if (left) {
    animation.play("fly");
    acceleration.x = flightPush(velocity.x, -MOVEMENT_SPEED_MAX);
    // Only the sign is flipped, and only when it is wrong, so the size of the scale survives
    // turning.
    if (scale.x < 0) scale.x = -scale.x;
  }
  if (right) {
    animation.play("fly");
    acceleration.x = flightPush(velocity.x, MOVEMENT_SPEED_MAX);
    if (scale.x > 0) scale.x = -scale.x;
  }
  if (up) {
    animation.play("fly");
    acceleration.y = flightPush(velocity.y, -MOVEMENT_SPEED_Y_MAX);
  }
  if (down) {
    animation.play("glide");
    acceleration.y = flightPush(velocity.y, MOVEMENT_SPEED_Y_MAX);
  }
  if (!left && !right && !up && !down) animation.play("idle");
  // Each axis brakes on its own, so holding only UP still slows sideways drift. This also replaces
  // the acceleration left from the last step in which a key was held.
  if (!left && !right) acceleration.x = brake(velocity.x, MOVEMENT_SPEED_MAX);
  if (!up && !down) acceleration.y = brake(velocity.y, MOVEMENT_SPEED_Y_MAX);
  Character::move(elapsed);
}

double Drone::brake(double& speed, double top) {
  // Speed 100 with top 200 gives -2 * 300 = -600. The braking stays strong near rest: at 60 steps
  // a second, speed 5 drops by about 6.8 to -1.8, which falls inside the rest band instead of
  // swinging back and forth.
  if (speed >= REST_SPEED) return -BRAKE_FACTOR * (speed + top);
  if (speed <= -REST_SPEED) return BRAKE_FACTOR * (top - speed);
  speed = 0;
  return 0;
}

}  // namespace tovrel
