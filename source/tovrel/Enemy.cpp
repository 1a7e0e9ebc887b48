/*
 * Runs what the enemies share, from patrol to death. Each update moves the enemy, and the move
 * first looks for the player and then advances the route; noticing ends the patrol. Damage also
 * leads to detectPlayer(), so being hit counts as noticing. Death is spread over time: kill()
 * starts a fade, and the end of that fade calls finishKill(), which takes the parts off the
 * screen.
 */
#include "tovrel/Enemy.h"

#include <cmath>
#include <utility>

#include "AssetPaths.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxEase.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "tovrel/Arm.h"
#include "tovrel/Tools.h"

namespace tovrel {
namespace {

// The body stands this far above the map object's position, pixels.
constexpr double SPAWN_LIFT = 40;
constexpr double START_HEALTH = 100;

flixel::FlxSound* loadedSound(const char* path) {
  auto* sound = flixel::FlxG::make<flixel::FlxSound>();
  sound->load(path);
  return sound;
}

}  // namespace

Enemy::Enemy(Character* jim, std::string name, double x, double y)
    : Character(x, y - SPAWN_LIFT), jimPointer(jim), name(std::move(name)) {
  health = START_HEALTH;
  heySound = loadedSound(AssetPaths::enemy_hey__mp3);
  hitSound1 = loadedSound(AssetPaths::enemy_ugh__wav);
  hitSound2 = loadedSound(AssetPaths::enemy_hu__wav);
  hitSound3 = loadedSound(AssetPaths::enemy_oof__wav);
}

void Enemy::addPatrolPoint(const flixel::FlxPoint& point) {
  patrolPoints.push_back(point);
  patrolling = true;
}

const flixel::FlxPoint* Enemy::patrolPoint() const {
  if (patrolPoints.empty()) return nullptr;
  // The empty test above must come first, since a remainder by size 0 is undefined.
  const auto index = static_cast<std::size_t>(patrolPointIndex) % patrolPoints.size();
  return &patrolPoints[index];
}

void Enemy::detectPlayer() {
  if (!detected) heySound->play();
  detected = true;
  patrolling = false;
}

void Enemy::takeDamage(double damage, double angle) {
  Character::takeDamage(damage, angle);
  if (detected) sayHit();
  detectPlayer();
}

void Enemy::sayHit() {
  // The draw is used as an unchecked index, so its range must match the three entries of `voices`.
  hitSoundRand = Tools::myRandom(0, 2);
  flixel::FlxSound* const voices[] = {hitSound1, hitSound2, hitSound3};
  voices[hitSoundRand]->play();
}

void Enemy::update(double elapsed) {
  Character::update(elapsed);
  heySound->update(elapsed);
  move(elapsed);
  // Health stays at or below 0 during the fade while updates can go on, so without the `alive`
  // test each step would restart the fade.
  if (health <= 0 && alive) kill();
}

void Enemy::move(double elapsed) {
  if (!detected) detectByDistance();
  if (patrolling) stepPatrol();
  Character::move(elapsed);
}

void Enemy::detectByDistance() {
  // The health test keeps a dying enemy from noticing the player and shouting during its fade.
  if (jimPointer == nullptr || health <= 0) return;
  const double dx = jimPointer->x - x;
  const double dy = jimPointer->y - y;
  // With the default radius of 70, offsets of 42 and 56 make exactly 70 and go unnoticed; 42 and
  // 55 make about 69.2 and are noticed.
  if (detectDistance > std::sqrt(dx * dx + dy * dy)) detectPlayer();
}

void Enemy::stepPatrol() {
  const flixel::FlxPoint* point = patrolPoint();
  if (point == nullptr) return;
  // For a point at x 100 the next one is taken once x lies between 96 and 104. After the last
  // index the route wraps to 0, so a route of one point keeps that point.
  if (std::abs(x - point->x) < PATROL_REACH) {
    patrolPointIndex = (patrolPointIndex + 1) % static_cast<int>(patrolPoints.size());
  }
}

void Enemy::kill() {
  alive = false;
  velocity.set(0, 0);
  acceleration.y = 0;
  // A second kill (from outside) must not leave two fades running.
  fadeTween->cancel();
  flixel::TweenOptions options;
  options.ease = flixel::FlxEase::circOut;
  options.onComplete = [this](flixel::FlxTween&) { finishKill(); };
  fadeTween = flixel::FlxTween::tween(&alpha, 0, FADE_TIME, std::move(options));
  Character::kill();
}

void Enemy::finishKill() {
  // Cleared before the screen test, so the enemy stops existing even when there is no screen to
  // remove it from.
  exists = false;
  flixel::FlxState* screen = flixel::FlxG::state;
  if (screen == nullptr) return;
  if (arm != nullptr) screen->remove(arm);
  screen->remove(healthBar);
  screen->remove(bloodEmitter);
  screen->remove(this);
}

}  // namespace tovrel
