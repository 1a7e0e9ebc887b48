/*
 * Drives an enemy that chases with a spinning sword and noises paced by its speed. In each step
 * move() reads the velocity once, derives the sound interval and the spin from it, walks, perhaps
 * jumps, and then hands over to the shared move, where the player may be noticed. A detection made
 * there therefore changes walking and spin only from the next step. The sound step runs last and
 * counts towards the interval that move() has just set.
 */
#include "tovrel/EnemySword.h"

#include <cmath>
#include <utility>

#include "AssetPaths.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "tovrel/Sword.h"
#include "tovrel/Tools.h"

namespace tovrel {
namespace {

constexpr int FRAME_WIDTH = 14;
constexpr int FRAME_HEIGHT = 30;
constexpr double SPEED_CHANGE = 2;
// Sound interval numerators: steps = N / (|vx| + 100).
constexpr double ALERT_INTERVAL = 1000;
constexpr double CALM_INTERVAL = 10000;
constexpr double INTERVAL_SPEED_BASE = 100;
// Spin divisors of the horizontal velocity, by direction and state.
constexpr double SPIN_RIGHT_CALM = 40;
constexpr double SPIN_RIGHT_ALERT = 3;
constexpr double SPIN_LEFT_CALM = 25;
constexpr double SPIN_LEFT_ALERT = 5;

flixel::FlxSound* loadedSound(const char* path) {
  auto* sound = flixel::FlxG::make<flixel::FlxSound>();
  sound->load(path);
  return sound;
}

}  // namespace

EnemySword::EnemySword(Character* jim, std::string name, double x, double y) : Enemy(jim, std::move(name), x, y) {
  chainSaw = loadedSound(AssetPaths::chainSaw__wav);
  chainSaw2 = loadedSound(AssetPaths::chainSaw2__wav);
  woosh = loadedSound(AssetPaths::woosh__wav);
  loadGraphic(AssetPaths::enemy__png, true, FRAME_WIDTH, FRAME_HEIGHT);
  animation.add("walk", {0, 1, 2, 3}, 10, true);
  animation.add("idle", {4, 5, 6, 7}, 5, true);
  animation.play("idle");
  health = HEALTH;
  movementSpeedMax = CALM_SPEED;
  movementSpeedChange = SPEED_CHANGE;
  healthBar->setRange(0, HEALTH);
  pickupArm(flixel::FlxG::make<Sword>());
}

void EnemySword::detectPlayer() {
  // The shared damage code calls this on every hit, not just the first, so the speed is zeroed
  // each time while the shout stays a one-off.
  movementSpeedMax = ALERT_SPEED;
  velocity.x = 0;
  Enemy::detectPlayer();
}

void EnemySword::update(double elapsed) {
  // The fade and finishKill() are driven by the tween, so they go on without this update.
  if (!alive) return;
  Enemy::update(elapsed);
  soundStep(elapsed);
}

void EnemySword::move(double elapsed) {
  // Null when the arm is missing or is not a sword; walk() then skips the spin but still moves the
  // body.
  auto* sword = dynamic_cast<Sword*>(arm);
  const double vx = velocity.x;
  // The added 100 keeps the divisor above zero at a standstill. Calm and still gives 10000 / 100 =
  // 100 steps; alerted at 240 gives 1000 / 340, about 2.9.
  chainSawTimer = (detected ? ALERT_INTERVAL : CALM_INTERVAL) / (std::abs(vx) + INTERVAL_SPEED_BASE);
  walk(sword, vx);
  jumpIfStalled();
  if (arm != nullptr) arm->setPosition(x, y);
  Enemy::move(elapsed);
}

void EnemySword::walk(Sword* sword, double vx) {
  const flixel::FlxPoint* point = patrolling ? patrolPoint() : nullptr;
  const bool chaseRight = pursuing() && x < jimPointer->x;
  const bool chaseLeft = pursuing() && x > jimPointer->x;
  if (chaseRight || (point != nullptr && x < point->x)) {
    // The name follows the goal but the number follows the actual motion. Alerted at 240 this
    // gives 80; calm at 80 it gives 2.
    if (sword != nullptr) sword->setSpinDir("right", vx / (detected ? SPIN_RIGHT_ALERT : SPIN_RIGHT_CALM));
    moveRight();
  } else if (chaseLeft || (point != nullptr && x > point->x)) {
    if (sword != nullptr) sword->setSpinDir("left", vx / (detected ? SPIN_LEFT_ALERT : SPIN_LEFT_CALM));
    moveLeft();
  } else {
    if (sword != nullptr) sword->setSpinDir("none", 0);
    animation.play("idle");
  }
}

void EnemySword::jumpIfStalled() {
  jumpRand = Tools::myRandom(0, 100);
  if (detected && (std::abs(velocity.x) < STALL_SPEED || jumpRand == 0)) jump(JUMP_VELOCITY);
}

void EnemySword::soundStep(double elapsed) {
  // The interval may shrink while counting: a calm count of 40 already exceeds an alerted interval
  // of at most 10, so the next sound starts at once.
  if (chainSawCount < chainSawTimer) {
    ++chainSawCount;
    return;
  }
  // All three are stopped because the previous sound may be a different one, as when a woosh gives
  // way to a saw.
  chainSaw->stop();
  chainSaw2->stop();
  woosh->stop();
  flixel::FlxSound* chosen = woosh;
  if (detected) {
    chainSawRand = Tools::myRandom(0, 1);
    chosen = chainSawRand == 0 ? chainSaw : chainSaw2;
  }
  playPlaced(*chosen, elapsed);
  // Starting again at 1 counts the present step, so an interval of 10 gives a sound every 10 steps
  // and 2.9 gives one every 3.
  chainSawCount = 1;
}

void EnemySword::playPlaced(flixel::FlxSound& sound, double elapsed) {
  sound.play();
  sound.update(elapsed);
  if (jimPointer != nullptr) {
    sound.proximity(x, y, flixel::FlxPoint(jimPointer->x, jimPointer->y), SOUND_RADIUS, true);
  } else {
    sound.stopProximity();
  }
}

}  // namespace tovrel
