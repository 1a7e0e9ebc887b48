#pragma once
#include "tovrel/Character.h"

namespace tovrel {

class Bow;
class WinPointer;

// The bird drone the player sends out and recalls. It flies (no gravity), steered by
// the arrow keys (and the gamepad's directions) through Controls; its held arm is the
// bow the player gives it; a pointer circles it and points back at the player. Health
// 1000, which nothing lowers. The picture faces left, so a positive x scale faces left.
//
// Flight: on each axis a held direction accelerates by MOVEMENT_SPEED_CHANGE_2 times
// the speed still missing to the top speed (0 at or past it); with neither direction
// of an axis held the drone brakes with 2 x (200 + |speed|) against the motion and
// snaps to rest below 5 pixels per second. RIGHT is applied after LEFT and DOWN after
// UP, so the later one of a pair wins.
class Drone : public Character {
 public:
  // Top speeds, pixels per second.
  static constexpr double MOVEMENT_SPEED_MAX = 200;
  static constexpr double MOVEMENT_SPEED_Y_MAX = 200;
  // Acceleration factor while a direction is held, per second.
  static constexpr double MOVEMENT_SPEED_CHANGE_2 = 10;
  // Multiplier of that factor while braking (so braking uses 2).
  static constexpr double MOVEMENT_SPEED_DECELERATION_CHANGE_2 = 0.2;
  // Below this speed (pixels per second) a braking axis stops dead.
  static constexpr double REST_SPEED = 5;

  // At (x, y) with health 1000, "idle" playing and no gravity. Makes its pointer,
  // WinPointer(jim, this), enables it and adds it to the current screen (with none, the
  // pointer is kept unseen and a line logged). The maker adds the drone itself.
  Drone(double x, double y, Character* jim);

  // Brings a stowed drone back at (x, y): alive, at rest, no acceleration, with its
  // pointer, held arm and health bar revived (not the blood emitter). The caller then
  // refills the bow's ammunition.
  void deploy(double x, double y);
  // The held arm as a bow; null when it is not one.
  Bow* getBow() const;
  // Stows the drone: its pointer, then the character's parts (arm, bar, blood), then
  // the drone itself, neither alive nor existing. It stays a member of the screen.
  void kill() override;
  // The character's update, then move().
  void update(double elapsed) override;
  // The flight step, then the character's move (the bow follows the drone).
  void move(double elapsed) override;

  // The pointer that circles the drone; owned by the screen it was added to.
  WinPointer* dronePointer = nullptr;

 private:
  // The acceleration that brakes `speed` on an axis of top speed `top` (and stops it
  // dead, with no acceleration, below REST_SPEED).
  static double brake(double& speed, double top);
};

}  // namespace tovrel
