/*
 * Turns each step's input into movement, aim and shots, and a death or a win into the end of the
 * level. update() moves the body, then aims the active bow, then tests health, so health found at
 * 0 leads to die() in that same step. The drone pointer decides whose bow gets the fire control
 * and whose arrows are counted; null means the held bow. die() and win() both start the shared
 * counter, which endLevelIfDue() compares with DEATH_TIMER before it switches screens.
 */
#include "tovrel/Player.h"

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "AssetPaths.h"
#include "MenuState.h"
#include "PlayState.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxCameraFollowStyle.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/BowAutomatic.h"
#include "tovrel/BowBasic.h"
#include "tovrel/BowShotgun.h"
#include "tovrel/BowTriple.h"
#include "tovrel/Controls.h"
#include "tovrel/Drone.h"
#include "tovrel/Follower.h"
#include "tovrel/Ladder.h"
#include "tovrel/Team.h"
#include "tovrel/Tools.h"

namespace tovrel {
namespace {

using flixel::FlxG;
using flixel::FlxKey;
using Style = flixel::FlxCameraFollowStyle;

constexpr const char* SOURCE = "source/tovrel/Player";
// Below this speed, pixels per second, a braking player stops dead.
constexpr double REST_SPEED = 5;
// The keys that pick bows 0 to 3.
constexpr std::array<FlxKey, Player::BOW_COUNT> NUMBER_KEYS = {FlxKey::ONE, FlxKey::TWO, FlxKey::THREE,
                                                               FlxKey::FOUR};
// Voice lines by draw of Tools::myRandom(0, 4); 0 says nothing.
constexpr std::array<const char*, 5> VOICE_LINES = {nullptr, AssetPaths::jim_saying1__mp3,
                                                    AssetPaths::jim_saying2__mp3, AssetPaths::jim_saying3__mp3,
                                                    AssetPaths::jim_saying4__mp3};

// Both ends are included: frameRange(64, 67) sizes the vector to 67 - 64 + 1 = 4 and fills it with
// 64, 65, 66, 67. last must not be below first.
std::vector<int> frameRange(int first, int last) {
  std::vector<int> frames(static_cast<std::size_t>(last - first + 1));
  std::iota(frames.begin(), frames.end(), first);
  return frames;
}

// With no current screen the object is left unadded.
void addToScreen(flixel::FlxBasic* object) {
  if (FlxG::state != nullptr) FlxG::state->add(object);
}

}  // namespace

Player::Player(double x, double y) : Character(x, y) {
  movementSpeedMax = 200;
  if (FlxG::state == nullptr) {
    lime::trace(SOURCE, __LINE__, "A player was made with no current screen; its bird and bows stay unseen.");
  }
  droneFollower = FlxG::make<Follower>(x, y, this);
  addToScreen(droneFollower);
  health = PLAYER_HEALTH;
  if (healthBar != nullptr) healthBar->setRange(0, PLAYER_HEALTH);
  loadGraphic(AssetPaths::player__png, true, 23, 30);
  animation.add("walk", frameRange(0, 15), 20, true);
  animation.add("idle", frameRange(16, 31), 5, true);
  animation.add("climb", frameRange(64, 67), 5, true);
  animation.add("die", frameRange(32, 62), 15, false);
  animation.play("idle");
  // The hit box is narrower than the 23-pixel frame, and must be set after loadGraphic, which
  // sizes it to the whole frame.
  width = 16;
  offset.set(3, 0);
  sayHello();
  makeBows();
  // Goes to pickupArm directly, not through selectBow, so the HUD is not told; currentBow already
  // starts at 0.
  pickupArm(bows[0]);
}

// The order here is the meaning of a bow index: NUMBER_KEYS, currentBow and the HUD all count by
// it. These bows are not added to the screen here.
void Player::makeBows() {
  bows[0] = FlxG::make<BowBasic>(600, 3, 100, Team::PLAYER, 1000);
  bows[1] = FlxG::make<BowTriple>(600, 5, 100, Team::PLAYER, 20);
  bows[2] = FlxG::make<BowAutomatic>(400, 0.2, 100, Team::PLAYER, 50);
  bows[3] = FlxG::make<BowShotgun>(400, 9, 20, Team::PLAYER, 10);
}

void Player::sayHello() {
  const int line = Tools::myRandom(0, static_cast<int>(VOICE_LINES.size()) - 1);
  // Entry 0 of the table is null, so a draw of 0 must not reach play().
  if (line > 0) FlxG::sound.play(VOICE_LINES[static_cast<std::size_t>(line)]);
}

void Player::update(double elapsed) {
  Character::update(elapsed);
  droneFollower->setVisible(drone == nullptr);
  // Only sets the health; the test after the move and the aim calls die() in this same update.
  if (Controls::suicide()) health = 0;
  if (!dead) {
    if (Controls::toggleDrone()) toggleDrone();
    move(elapsed);
    if (Bow* bow = activeBow()) aimAndFire(*bow);
    if (health <= 0) die();
  }
  // Stays outside the test above, since the countdown after a death has to finish while dead is
  // true.
  endLevelIfDue();
}

void Player::toggleDrone() {
  if (drone == nullptr) {
    sendDrone();
    return;
  }
  // Only a drone touching the player can be collected.
  FlxG::overlap(this, drone, [this](flixel::FlxObject*, flixel::FlxObject*) { recallDrone(); });
}

void Player::sendDrone() {
  // Fire now drives the drone's bow: a draw of the held bow would never be released.
  if (Bow* held = heldBow()) held->resetDraw();
  // The first deployment makes the drone and its bow; later ones reuse them, so the arrows have to
  // be refilled by hand.
  if (dronePool != nullptr) {
    dronePool->deploy(x, y);
    if (Bow* bow = dronePool->getBow()) {
      bow->setAmmo(DRONE_AMMO);
    } else {
      lime::trace(SOURCE, __LINE__, "The drone holds no bow; it has nothing to refill.");
    }
  } else {
    dronePool = FlxG::make<Drone>(x, y, this);
    dronePool->pickupArm(FlxG::make<BowBasic>(1000, 2.5, 100, Team::PLAYER, DRONE_AMMO));
    addToScreen(dronePool);
  }
  drone = dronePool;
  if (FlxG::camera != nullptr) {
    FlxG::camera->follow(drone, Style::LOCKON, DRONE_CAMERA_LERP);
    FlxG::camera->zoom = DRONE_CAMERA_ZOOM;
  }
}

void Player::recallDrone() {
  // Killed, not destroyed: dronePool still points at it for the next deployment.
  drone->kill();
  drone = nullptr;
  if (FlxG::camera != nullptr) {
    FlxG::camera->follow(this, Style::PLATFORMER, 1);
    FlxG::camera->zoom = 1;
  }
}

// The cast gives null both for an empty arm and for an arm of another kind, so callers need one
// test only.
Bow* Player::heldBow() const { return dynamic_cast<Bow*>(arm); }

Bow* Player::activeBow() {
  Bow* bow = drone != nullptr ? drone->getBow() : heldBow();
  // This is asked on every living step, so the flag keeps the log to a single line.
  if (bow == nullptr && !reportedNoBow_) {
    reportedNoBow_ = true;
    lime::trace(SOURCE, __LINE__, "The arm in use is not a bow; aim and fire do nothing.");
  }
  return bow;
}

void Player::aimAndFire(Bow& bow) {
  // Aim is taken from the bow's centre, not from its top-left corner.
  const flixel::FlxPoint& aim = Controls::updateAim(bow.x + bow.width / 2, bow.y + bow.height / 2);
  bow.setTarget(aim.x, aim.y);
  if (Controls::fireJustPressed()) {
    bow.pullBack();
  } else if (Controls::fireJustReleased()) {
    bow.release();
  }
}

void Player::move(double elapsed) {
  // Written again on every living step, so gravity returns by itself once the player leaves the
  // ladder.
  ignoreGravity = isOnLadder;
  chooseBow();
  // Both held: left, called last, decides.
  if (Controls::right(FlxKey::D)) moveRight();
  if (Controls::left(FlxKey::A)) moveLeft();
  climb();
  if (Controls::jump()) jump(JUMP_VELOCITY);
  if (!Controls::left(FlxKey::A) && !Controls::right(FlxKey::D)) brake();
  // Runs last, so the character's own move sees the gravity flag, jump and acceleration chosen
  // above.
  Character::move(elapsed);
}

void Player::chooseBow() {
  for (int i = 0; i < BOW_COUNT; ++i) {
    // A number key returns at once, so it beats the next and previous controls; of several pressed
    // together, the lowest index wins.
    if (FlxG::keys.justPressed.check(NUMBER_KEYS[static_cast<std::size_t>(i)])) {
      selectBow(i);
      return;
    }
  }
  if (Controls::nextBow()) {
    selectBow((currentBow + 1) % BOW_COUNT);
  } else if (Controls::previousBow()) {
    // Adding BOW_COUNT keeps the left side of % from going negative: from bow 0, (0 + 4 - 1) % 4 =
    // 3. The next control wraps the other way, (3 + 1) % 4 = 0.
    selectBow((currentBow + BOW_COUNT - 1) % BOW_COUNT);
  }
}

// One pixel a step.
void Player::climb() {
  if (!isOnLadder) return;
  if (Controls::up(FlxKey::W)) {
    animation.play("climb");
    y -= 1;
  } else if (Controls::down(FlxKey::S)) {
    animation.play("climb");
    y += 1;
  }
}

// Pushes against the motion, harder at higher speed. With movementSpeedMax 200, v = 100 gives -300
// * b and v = -100 gives +300 * b.
void Player::brake() {
  const double b = movementSpeedChange * MOVEMENT_SPEED_DECELERATION_CHANGE;
  const double v = velocity.x;
  if (v >= REST_SPEED) {
    acceleration.x = -b * (v + movementSpeedMax);
    playMotion("walk");
  } else if (v <= -REST_SPEED) {
    acceleration.x = b * (movementSpeedMax - v);
    playMotion("walk");
  } else {
    // Within REST_SPEED of zero, as at v = 4, both values are cleared; a braking push left in
    // place would drive the player back the other way.
    acceleration.x = 0;
    velocity.x = 0;
    playMotion("idle");
  }
}

// On a ladder the climb animation runs whatever the motion.
void Player::playMotion(const char* offLadder) { animation.play(isOnLadder ? "climb" : offLadder); }

void Player::selectBow(int index) {
  if (index < 0 || index >= BOW_COUNT) {
    lime::trace(SOURCE, __LINE__, "No bow " + std::to_string(index) + "; the held bow stays.");
    return;
  }
  Bow* const bow = bows[static_cast<std::size_t>(index)];
  // Choosing the held bow again returns before the pickup and the HUD call; an empty slot leaves
  // currentBow unchanged.
  if (bow == nullptr || bow == getArm()) return;
  currentBow = index;
  pickupArm(bow);
  ArrowUi::setBow(currentBow);
}

// Makes the same choice as activeBow() but without its log and flag, which lets it stay const.
int Player::getAmmo() const {
  const Bow* bow = drone != nullptr ? drone->getBow() : heldBow();
  return bow != nullptr ? bow->getAmmo() : 0;
}

void Player::onLadder(bool flag) {
  isOnLadder = flag;
  // The snap needs a climb key, so a player who merely walks past a ladder is not pulled to it.
  if (flag && !dead && (Controls::up(FlxKey::W) || Controls::down(FlxKey::S))) x = ladderX;
}

void Player::ladderPosition(Player* player, Ladder* ladder) {
  (void)player;
  if (ladder != nullptr) ladderX = ladder->x;
}

void Player::win() {
  // A repeated call would set the counter back to 0 and put off the end of the level.
  if (hasWon) return;
  hasWon = true;
  FlxG::sound.play(AssetPaths::win__wav);
  startTimer();
}

void Player::die() {
  // Guards the counter too: a second run would restart the countdown.
  if (dead) return;
  // Fire no longer reaches either bow: end their draws without a shot.
  if (Bow* held = heldBow()) held->resetDraw();
  if (drone != nullptr) {
    if (Bow* droneBow = drone->getBow()) droneBow->resetDraw();
  }
  animation.play("die");
  if (arm != nullptr) arm->visible = false;
  dead = true;
  // move() no longer runs to clear it: a body that dies on a ladder falls.
  ignoreGravity = false;
  stopMusic();
  FlxG::sound.play(AssetPaths::bell__mp3);
  startTimer();
  velocity.x = 0;
  acceleration.x = 0;
}

void Player::startTimer() {
  counter = 0;
  flixel::FlxTimer::start(1.0, [this](flixel::FlxTimer& timer) { incrementTimer(timer); }, 0);
}

void Player::incrementTimer(flixel::FlxTimer& timer) {
  (void)timer;
  ++counter;
}

// A win is tested first and resets the counter, so it beats a death in the same level.
void Player::endLevelIfDue() {
  if (hasWon && counter >= DEATH_TIMER) {
    stopMusic();
    // Also makes the death test below fail in this call: with both flags set, 0 >= 3 is false, so
    // only the menu is requested.
    counter = 0;
    FlxG::switchState([] { return std::make_unique<MenuState>(); });
  }
  if (dead && counter >= DEATH_TIMER) {
    stopMusic();
    // levelOn is read when the factory runs, not when the switch is requested.
    FlxG::switchState([] { return std::make_unique<PlayState>(PlayState::levelOn); });
  }
}

// The music slot is empty until some music has played.
void Player::stopMusic() {
  if (FlxG::sound.music != nullptr) FlxG::sound.music->stop();
}

}  // namespace tovrel
