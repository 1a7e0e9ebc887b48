/*
 * Makes an enemy that walks towards a goal and shoots a bow. The shared update moves the body
 * first, then shoot() aims and handles the draw, and last the bow is set to the body's new
 * position. The bow's own power reading tells shoot() whether to start a draw, wait or let fly, so
 * no separate state is kept here.
 */
#include "tovrel/EnemyArcher.h"

#include <utility>

#include "AssetPaths.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxG.h"
#include "tovrel/Bow.h"
#include "tovrel/BowBasic.h"
#include "tovrel/Team.h"
#include "tovrel/Tools.h"

namespace tovrel {
namespace {

constexpr int FRAME_WIDTH = 14;
constexpr int FRAME_HEIGHT = 30;

}  // namespace

EnemyArcher::EnemyArcher(Character* jim, std::string name, double x, double y)
    : Enemy(jim, std::move(name), x, y) {
  movementSpeedMax = SPEED;
  loadGraphic(AssetPaths::enemy_archer__png, true, FRAME_WIDTH, FRAME_HEIGHT);
  animation.add("walk", {0, 1, 2, 3}, 10, true);
  animation.add("idle", {4, 5, 6, 7}, 5, true);
  animation.play("idle");
  detectDistance = DETECT_DISTANCE;
  health = HEALTH;
  // The base constructor set health to 100, so the bar's range has to follow the new value.
  healthBar->setRange(0, HEALTH);
  pickupArm(flixel::FlxG::make<BowBasic>(BOW_MAX_POWER, BOW_CHARGE_TIME, BOW_MIN_POWER, Team::ENEMY, BOW_AMMO));
}

void EnemyArcher::update(double elapsed) {
  Enemy::update(elapsed);
  shoot();
  if (arm != nullptr) arm->setPosition(x, y);
}

void EnemyArcher::shoot() {
  auto* bow = dynamic_cast<Bow*>(arm);
  if (bow == nullptr) return;
  if (jimPointer != nullptr) bow->setTarget(jimPointer->x, jimPointer->y);
  if (!alive) return;
  // With no player known there is nothing to shoot at.
  if (bow->getPower() == 0 && pursuing()) bow->pullBack();
  if (bow->getPower() > SHOOT_POWER && Tools::randomChance(SHOOT_CHANCE)) bow->release();
}

void EnemyArcher::move(double elapsed) {
  const flixel::FlxPoint* point = patrolling ? patrolPoint() : nullptr;
  // Testing pursuing() first guards the player pointer. Once the player is noticed, detectPlayer()
  // clears `patrolling`, so the route no longer competes with the chase.
  if ((pursuing() && x < jimPointer->x) || (point != nullptr && x < point->x)) {
    moveRight();
  } else if ((pursuing() && x > jimPointer->x) || (point != nullptr && x > point->x)) {
    moveLeft();
  } else {
    animation.play("idle");
  }
  Enemy::move(elapsed);
}

}  // namespace tovrel
