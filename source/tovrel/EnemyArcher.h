#pragma once
#include <string>

#include "tovrel/Enemy.h"

namespace tovrel {

// The ranged enemy. It notices the player within 200 pixels (corner to corner, through
// walls), walks at up to 60 pixels a second towards the player's x, keeps its enemy-side
// basic bow aimed at the player's top-left corner every step (noticed or not), draws as
// soon as it has noticed the player and lets fly with a chance of 1 in 10 a step once the
// draw passes 70 percent. It never jumps. While its body fades it keeps walking, but its
// bow (killed with it) neither draws nor shoots.
class EnemyArcher : public Enemy {
 public:
  static constexpr double HEALTH = 1000;
  // Top speed, pixels per second.
  static constexpr double SPEED = 60;
  static constexpr int DETECT_DISTANCE = 200;
  // The draw, in whole percent of full power, above which a shot may leave.
  static constexpr int SHOOT_POWER = 70;
  // Percent chance of a release in each step above SHOOT_POWER.
  static constexpr int SHOOT_CHANCE = 10;
  // The bow: power at full draw (pixels per second), seconds to full draw, minimum power
  // of a shot, volleys.
  static constexpr double BOW_MAX_POWER = 1000;
  static constexpr double BOW_CHARGE_TIME = 5;
  static constexpr double BOW_MIN_POWER = 100;
  static constexpr int BOW_AMMO = 1000;

  EnemyArcher(Character* jim, std::string name, double x = 0, double y = 0);

  // The enemy's update (which runs move()), then the shooting step.
  void update(double elapsed) override;
  // Towards the player's x once noticed, else towards the patrol point, else "idle";
  // then the enemy's move.
  void move(double elapsed) override;

 private:
  void shoot();
};

}  // namespace tovrel
