#pragma once
#include <array>

#include "flixel/FlxTimer.h"
#include "tovrel/Character.h"

namespace tovrel {

class Bow;
class Drone;
class Follower;
class Ladder;

// The character the user steers. It walks, jumps and climbs ladders, holds one of its
// four bows and aims, draws and fires it, sends out and recalls the bird drone, and
// ends the level: DEATH_TIMER seconds after its death the same level starts again,
// after a win the game returns to the title screen. All input comes from Controls,
// except the number keys 1 to 4 that pick a bow.
//
// Ownership: the four bows, the follower bird and the one drone are made in the
// current screen's store; the held bow, the bird and the drone are added to the screen
// by the player (the drone's bow by the drone's pickupArm). Made with no current
// screen, the player logs a line and its parts stay unseen.
//
// Where control of a drawn bow is lost (sending the drone out, or dying, with fire
// held) the bow's draw is reset (Bow::resetDraw): no shot and no arrow spent. A death
// also lets gravity act again, so a body that dies on a ladder falls, and the ladder no
// longer snaps it sideways.
class Player : public Character {
 public:
  // Upward speed of a jump, pixels per second.
  static constexpr double JUMP_VELOCITY = 250;
  // Seconds (whole ticks of the one-second counter) after a death or a win before the
  // level ends.
  static constexpr double DEATH_TIMER = 3;
  // Arrows of the drone's bow at every deployment.
  static constexpr int DRONE_AMMO = 1;
  // The player's health, and the top of its bar's range.
  static constexpr double PLAYER_HEALTH = 10000;
  static constexpr int BOW_COUNT = 4;
  // The camera on the drone: LOCKON with this lerp (the camera clamps it to 1) and zoom.
  static constexpr double DRONE_CAMERA_LERP = 1.3;
  static constexpr double DRONE_CAMERA_ZOOM = 1.8;

  // At (x, y): health 10000, the "idle" animation, a 16-pixel-wide hit box drawn 3
  // pixels in, the follower bird added to the screen, one start in five silent (else
  // one of four voice lines), the four bows made and bow 0 held.
  explicit Player(double x = 0, double y = 0);

  // In order: the character's update; the bird shown exactly while no drone is out;
  // the give-up control sets health to 0; while not dead: the drone control, move(),
  // aim and fire of the active bow (the drone's while it is out), death at health <= 0;
  // then the end of the level once the counter is due (a win first).
  void update(double elapsed) override;
  // Bow choice, walking, climbing, jumping and braking, then the character's move.
  void move(double elapsed) override;

  // Holds bows[index] (0..3) and tells the HUD, unless it is held already. An index
  // outside 0..3 is logged and ignored.
  void selectBow(int index);
  // The deployed drone, or null.
  Drone* getDrone() const { return drone; }
  // Arrows left in the bow that fires now: the deployed drone's, else the held bow's;
  // 0 when that arm is not a bow.
  int getAmmo() const;
  // Called by the play screen every step, before the members update, with whether the
  // player overlaps a ladder. With W or S held (and the player alive) the player's left
  // edge snaps to the ladder's x.
  void onLadder(bool flag);
  // The notify callback of that overlap: remembers the ladder's x (the last reported
  // wins). `player` is not used; a null ladder changes nothing.
  void ladderPosition(Player* player, Ladder* ladder);
  // Once only: the win sound and the counter.
  void win();
  // Once only: the draws of the held and the drone's bow reset, "die" plays, the held
  // arm is hidden, gravity acts again, the music stops (when there is any), the bell
  // rings, the counter starts and the horizontal motion stops.
  void die();
  // counter = 0 and a one-second timer without end that counts it up.
  void startTimer();
  void incrementTimer(flixel::FlxTimer& timer);

  // Whole seconds since die() or win().
  int counter = 0;
  // The deployed drone; null while none is out.
  Drone* drone = nullptr;
  // The one drone made in this level, kept for every later deployment.
  Drone* dronePool = nullptr;
  // The player overlaps a ladder this step (set by onLadder).
  bool isOnLadder = false;
  // x of the ladder last overlapped, pixels.
  double ladderX = 0;
  bool dead = false;
  bool hasWon = false;
  // Basic, triple, automatic, shotgun.
  std::array<Bow*, BOW_COUNT> bows{};
  // Index in `bows` of the held bow.
  int currentBow = 0;
  // The bird above the player; owned by the screen.
  Follower* droneFollower = nullptr;

 private:
  void makeBows();
  void sayHello();
  void toggleDrone();
  void sendDrone();
  void recallDrone();
  // The held arm as a bow; null when it is not one.
  Bow* heldBow() const;
  // The bow the fire control drives now (the drone's while it is out); null, logged
  // once, when that arm is not a bow.
  Bow* activeBow();
  void aimAndFire(Bow& bow);
  void chooseBow();
  void climb();
  void brake();
  void playMotion(const char* offLadder);
  void endLevelIfDue();
  static void stopMusic();

  bool reportedNoBow_ = false;
};

}  // namespace tovrel
