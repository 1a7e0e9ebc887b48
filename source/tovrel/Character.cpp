/*
 * Gives fighters their movement and keeps their attached parts in step with them. The constructor
 * makes the blood emitter, hit sound and bar, which later methods use without a null test; the arm
 * is tested before use. Moving and jumping only set acceleration, velocity and flags, and the
 * sprite's update, called last in update(), turns these into motion.
 */
#include "tovrel/Character.h"

#include "AssetPaths.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxEmitterMode.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"
#include "tovrel/Arm.h"

namespace tovrel {
namespace {

constexpr const char* SOURCE = "source/tovrel/Character";

constexpr int BLOOD_PARTICLES = 100;
constexpr flixel::FlxColor BLOOD_COLOUR = 0xFF640000;
constexpr int BLOOD_PER_HIT = 30;
// Half the spread of a blood burst about the hit's direction, degrees.
constexpr double BLOOD_SPREAD = 25;
constexpr int BAR_WIDTH = 26;
constexpr int BAR_HEIGHT = 4;
// Gap between the bar's centre and the character's top edge, pixels.
constexpr double BAR_LIFT = 10;
// Pixels a jump lifts the body at once, so the first step starts clear of the floor.
constexpr double JUMP_LIFT = 4;

// Adds `part` to the current screen; with none it stays unseen.
void addToScreen(flixel::FlxBasic* part, int line) {
  if (flixel::FlxG::state != nullptr) {
    flixel::FlxG::state->add(part);
  } else {
    lime::trace(SOURCE, line, "A character part was made with no current screen; it stays unseen.");
  }
}

}  // namespace

Character::ArrowGroup* Character::getArrows() { return arrowContainer.get(); }

Character::Character(double x, double y) : flixel::FlxSprite(x, y) {
  arm = flixel::FlxG::make<Arm>();
  makeBlood();
  hitSound = flixel::FlxG::make<flixel::FlxSound>();
  hitSound->load(AssetPaths::flesh_hit__mp3);
  acceleration.y = GRAVITY;
  makeHealthBar();
}

void Character::makeBlood() {
  bloodEmitter = flixel::FlxG::make<Emitter>(5, 5, BLOOD_PARTICLES);
  bloodEmitter->makeParticles(2, 2, BLOOD_COLOUR, BLOOD_PARTICLES);
  bloodEmitter->launchMode = flixel::FlxEmitterMode::CIRCLE;
  bloodEmitter->speed.set(50, 80);
  bloodEmitter->lifespan.set(0.5);
  addToScreen(bloodEmitter, __LINE__);
}

void Character::makeHealthBar() {
  healthBar = flixel::FlxG::make<flixel::FlxBar>(x, y, flixel::FlxBarFillDirection::LEFT_TO_RIGHT, BAR_WIDTH,
                                                  BAR_HEIGHT, this, &flixel::FlxObject::health, 0, health, false);
  addToScreen(healthBar, __LINE__);
}

void Character::move(double elapsed) {
  (void)elapsed;
  if (arm != nullptr) arm->setPosition(x, y);
}

void Character::update(double elapsed) {
  // Cancelling the speed first means a body that ignores gravity also passes the next test and
  // stops counting as jumping.
  if (ignoreGravity) velocity.y = 0;
  if (velocity.y == 0) jumping = false;
  bloodEmitter->setPosition(x + origin.x, y + origin.y);
  // With the body at y = 100 and a bar origin 2 pixels down, the bar's top lands at 88 and its
  // centre at 90.
  healthBar->setPosition(x + origin.x - healthBar->origin.x, y - healthBar->origin.y - BAR_LIFT);
  flixel::FlxSprite::update(elapsed);
}

void Character::kill() {
  if (arm != nullptr) arm->kill();
  healthBar->kill();
  bloodEmitter->kill();
}

void Character::takeDamage(double damage, double angle) {
  health -= damage;
  // A hit at 90 degrees sprays between 65 and 115; the pool of 100 particles covers three full
  // bursts of 30 in the air together.
  bloodEmitter->launchAngle.set(angle - BLOOD_SPREAD, angle + BLOOD_SPREAD);
  bloodEmitter->start(true, 0, BLOOD_PER_HIT);
  hitSound->play();
}

void Character::pickupArm(Arm* newArm) {
  if (newArm == nullptr) {
    lime::trace(SOURCE, __LINE__, "pickupArm was given no arm; the held arm is kept.");
    return;
  }
  if (arm != nullptr) {
    arm->kill();
    if (flixel::FlxG::state != nullptr) flixel::FlxG::state->remove(arm);
  }
  arm = newArm;
  // Reviving has to follow the kill above: if the held arm is picked up again, it is killed and
  // removed, then comes back alive.
  newArm->revive();
  addToScreen(newArm, __LINE__);
}

void Character::jump(double speed) {
  if (jumping || ignoreGravity) return;
  setPosition(x, y - JUMP_LIFT);
  velocity.y = -speed;
  jumping = true;
}

// The target is signed, left being negative. From rest towards 200 with a factor of 10 the push is
// 2000, at speed 150 it is 500, and from rest in the air 400.
double Character::pushTowards(double targetSpeed) const {
  const double k = movementSpeedChange * (jumping ? MOVEMENT_SPEED_JUMPING_CHANGE : 1);
  return k * (targetSpeed - velocity.x);
}

void Character::faceTowards(double sign) {
  // Only the sign flips, so a scale of 0.5 turned left becomes -0.5 and keeps its size.
  if (scale.x * sign < 0) scale.x = -scale.x;
}

void Character::moveLeft() {
  // Without the test, a body thrown left at -250 would get a push of +500 and be braked to its top
  // speed; with it, the extra speed is left alone.
  acceleration.x = velocity.x > -movementSpeedMax ? pushTowards(-movementSpeedMax) : 0;
  animation.play("walk");
  faceTowards(-1);
}

void Character::moveRight() {
  acceleration.x = velocity.x < movementSpeedMax ? pushTowards(movementSpeedMax) : 0;
  animation.play("walk");
  faceTowards(1);
}

}  // namespace tovrel
