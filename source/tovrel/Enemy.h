#pragma once
#include <string>
#include <vector>

#include "flixel/FlxPoint.h"
#include "flixel/FlxTween.h"
#include "tovrel/Character.h"

namespace flixel {
class FlxSound;
}

namespace tovrel {

// The base of the two enemies (the swordsman and the archer): noticing the player by
// distance, walking a cyclic route of patrol points until then, a shout on noticing and
// a voice on each later hit, and a death that fades the body out over FADE_TIME before
// it leaves the screen. Positions are top-left corners in world pixels.
//
// The player pointer may be null (a map that lists an enemy before its player): such an
// enemy never notices anyone by distance and pursues no one. An enemy without patrol
// points stands until it notices the player.
//
// Lifetime: the enemy and its parts belong to the store of the screen it was made in.
// finishKill takes them off the screen but frees nothing, since arrows, groups and stuck
// arrows may still point at the enemy until the screen goes. The fade tween belongs to
// the same screen and is cleared at the switch that leaves it, before the enemy is freed.
class Enemy : public Character {
 public:
  // The enemies' jump speed, pixels per second.
  static constexpr double JUMP_VELOCITY = 250;
  // Seconds the body of a killed enemy takes to fade out.
  static constexpr double FADE_TIME = 2;
  // Distance in pixels to a patrol point's x under which the next point is taken.
  static constexpr double PATROL_REACH = 4;

  // The body 40 pixels above (x, y) (the map object's position), health 100, the four
  // voices loaded, no patrol points. `jim` is the player; null is allowed (see above).
  Enemy(Character* jim, std::string name, double x = 0, double y = 0);

  // Not alive any more and stopped where it is (no velocity, no gravity); the body fades
  // to alpha 0 over FADE_TIME (circOut) and then finishKill runs. Arm, health bar and
  // blood emitter are killed at once. The engine's own kill is not called, so the body
  // stays drawn while it fades.
  void kill() override;
  // The character's update, the shout's update, move(), then kill() when the health is
  // at or below 0 while still alive (so a lethal hit kills in the next update, once).
  void update(double elapsed) override;
  // Detection, then one step along the patrol route, then the character's move (the
  // arm follows the body). Subclasses decide their walking first and call this last.
  void move(double elapsed) override;
  // The character's damage; then a random voice (only when the player was already
  // noticed; so the first hit on an unaware enemy shouts instead); then detectPlayer().
  void takeDamage(double damage, double angle) override;
  // Shouts the first time; from then on detected, no longer patrolling.
  virtual void detectPlayer();

  // No longer existing; the arm, the health bar, the blood emitter and the enemy itself
  // leave the current screen (null slots). Nothing is freed.
  void finishKill();
  const std::string& getName() const { return name; }
  // Appends a point to the route (only its x is used) and starts patrolling.
  void addPatrolPoint(const flixel::FlxPoint& point);

  // Index (0 to 2) of the voice drawn at the last hit.
  int hitSoundRand = 0;
  flixel::FlxSound* heySound = nullptr;
  flixel::FlxSound* hitSound1 = nullptr;
  flixel::FlxSound* hitSound2 = nullptr;
  flixel::FlxSound* hitSound3 = nullptr;
  // The player was noticed; never cleared.
  bool detected = false;
  // The player: target of detection and pursuit. Not owned; may be null.
  Character* jimPointer = nullptr;
  // The map object's name, which patrol nodes are matched against.
  std::string name;
  std::vector<flixel::FlxPoint> patrolPoints;
  // Index of the patrol point being walked to.
  int patrolPointIndex = 0;
  bool patrolling = false;
  // Detection radius, pixels, between top-left corners (strictly closer notices).
  int detectDistance = 70;
  // The running fade of a killed enemy; empty before kill().
  flixel::FlxTween::Handle fadeTween;

 protected:
  // The patrol point being walked to, or null when the route is empty.
  const flixel::FlxPoint* patrolPoint() const;
  // True when the player is known and this enemy has noticed it.
  bool pursuing() const { return detected && jimPointer != nullptr; }

 private:
  void detectByDistance();
  void stepPatrol();
  void sayHit();
};

}  // namespace tovrel
