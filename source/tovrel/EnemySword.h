#pragma once
#include <string>

#include "tovrel/Enemy.h"

namespace flixel {
class FlxSound;
}

namespace tovrel {

class Sword;

// The melee enemy. Calm, it walks its patrol route at up to 100 pixels a second with a
// slow spin of its sword and a "woosh" every 50 to 100 steps. Once it notices the player
// (or is hit) it stops dead, then charges at up to 240 pixels a second towards the
// player's x, jumps whenever it has almost stopped (and by chance, 1 in 101 a step), and
// its sword spins fast to a saw sound every 3 to 10 steps. Every hit stops it dead again.
// It hurts only by contact (a rule of the play screen). Once no longer alive it does
// nothing at all while its body fades.
//
// Sounds are placed from the player's top-left corner at the moment they start; the
// sound keeps a copy of that point, not a pointer to the player. With no player they
// play unplaced, at their own volume.
class EnemySword : public Enemy {
 public:
  static constexpr double HEALTH = 2000;
  // Top speeds, pixels per second: calm, and from detection on.
  static constexpr double CALM_SPEED = 100;
  static constexpr double ALERT_SPEED = 240;
  // Below this horizontal speed an alerted sword enemy jumps, pixels per second.
  static constexpr double STALL_SPEED = 15;
  // Pixels from the player at which its sounds fall silent.
  static constexpr double SOUND_RADIUS = 500;

  EnemySword(Character* jim, std::string name, double x = 0, double y = 0);

  // Nothing once not alive; else the enemy's update (which runs move()), then the sound
  // step.
  void update(double elapsed) override;
  // The walking, spinning and jumping step, then the enemy's move.
  void move(double elapsed) override;
  // Top speed 240 and horizontal velocity 0, then the enemy's detectPlayer.
  void detectPlayer() override;

  flixel::FlxSound* chainSaw = nullptr;
  flixel::FlxSound* chainSaw2 = nullptr;
  flixel::FlxSound* woosh = nullptr;
  // Steps between two sounds, recomputed every step from the speed.
  double chainSawTimer = 100;
  // Steps since the last sound.
  int chainSawCount = 0;
  // The last draw (0 or 1) choosing between the two alerted sounds.
  int chainSawRand = 0;
  // The last draw (0 to 100) of the random jump.
  int jumpRand = 0;

 private:
  void walk(Sword* sword, double vx);
  void jumpIfStalled();
  void soundStep(double elapsed);
  void playPlaced(flixel::FlxSound& sound, double elapsed);
};

}  // namespace tovrel
