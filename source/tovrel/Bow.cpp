/*
 * Runs a bow's cycle of drawing, charging and releasing. pullBack() sets charging, after which
 * update() raises power each step and picks the picture's frame from it. readyToShoot() compares
 * that power with minPower and fireArrow() passes it on as the arrow's speed, so arrows have to be
 * fired before release() or kill() sets it back to 0. finishVolley() is the step that spends ammo.
 */
#include "tovrel/Bow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AssetPaths.h"
#include "flixel/FlxAngle.h"
#include "flixel/FlxEmitterMode.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"
#include "tovrel/Arrow.h"

namespace tovrel {
namespace {

constexpr const char* SOURCE = "source/tovrel/Bow";

constexpr int TRAIL_PARTICLES = 30;
// The last of the 16 draw-back frames, shown at full charge.
constexpr int LAST_DRAW_FRAME = 15;
constexpr int FRAME_WIDTH = 47;
constexpr int FRAME_HEIGHT = 24;
// Height of the rotation point below the picture's top edge, pixels.
constexpr double ROTATION_POINT_Y = 15;

const std::vector<int>& drawBackFrames() {
  static const std::vector<int> frames = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return frames;
}

flixel::FlxSound* loadSound(const char* path) {
  auto* sound = flixel::FlxG::make<flixel::FlxSound>();
  sound->load(path);
  return sound;
}

}  // namespace

Bow::Bow(double maxPower, double chargeTime, double minPower, Team team, int ammo)
    : maxPower(maxPower), chargeTime(chargeTime), minPower(minPower), team(team), ammo(ammo) {
  name = "Abstract";
  // The negated comparison also catches NaN, which "maxPower <= 0" would let through.
  if (!(maxPower > 0)) {
    lime::trace(SOURCE, __LINE__, "A bow was made with a maxPower of 0 or less; it will never shoot.");
  } else if (!(chargeTime > 0)) {
    lime::trace(SOURCE, __LINE__, "A bow was made with a chargeTime of 0 or less; it charges to full at once.");
  }
  makeSounds();
  makeTrail();
  target = flixel::FlxPoint::get(0, 0);
}

void Bow::makeSounds() {
  bowReleaseSound = loadSound(AssetPaths::bow_release__wav);
  charge1 = loadSound(AssetPaths::charge1__wav);
  charge2 = loadSound(AssetPaths::charge2__wav);
  charge3 = loadSound(AssetPaths::charge3__wav);
}

void Bow::makeTrail() {
  trailEmitter = flixel::FlxG::make<Emitter>(x, y, TRAIL_PARTICLES);
  trailEmitter->loadParticles(AssetPaths::particle_star__png, TRAIL_PARTICLES);
  trailEmitter->scale.set(0.6, 0.6, 0.6, 0.6, 0, 0, 0, 0);
  trailEmitter->launchMode = flixel::FlxEmitterMode::CIRCLE;
  trailEmitter->speed.set(20, 20);
  trailEmitter->lifespan.set(0.6);
  // The emitter is started once and then held; from here on only the emitting flag switches the
  // stars on and off.
  trailEmitter->start(false, 0.01, 0);
  trailEmitter->emitting = false;
  if (flixel::FlxG::state != nullptr) {
    flixel::FlxG::state->add(trailEmitter);
  } else {
    lime::trace(SOURCE, __LINE__, "A bow was made with no current screen; its trail stays unseen.");
  }
}

void Bow::setUpPicture(const char* path, double pictureScale, const char* displayName) {
  loadGraphic(path, true, FRAME_WIDTH, FRAME_HEIGHT);
  // A frame rate of 0 keeps the animation from advancing by itself; update() sets the frame from
  // the charge.
  animation.add("drawback", drawBackFrames(), 0, false);
  animation.play("drawback");
  scale.set(pictureScale, pictureScale);
  name = displayName;
  // Arrows leave from this point too, as fireArrow() adds origin to the bow's position.
  origin = flixel::FlxPoint::get(origin.x, ROTATION_POINT_Y);
}

void Bow::setTarget(double tx, double ty) { target.set(tx, ty); }

void Bow::pullBack() {
  if (ammo < 1) {
    flixel::FlxG::sound.play(AssetPaths::click__wav);
    return;
  }
  charging = true;
  animation.play("drawback");
}

void Bow::release() {
  animation.frameIndex = 0;
  resetDraw();
}

void Bow::resetDraw() {
  trailEmitter->emitting = false;
  stopSound();
  charging = false;
  power = 0;
}

int Bow::getPower() const {
  if (!(maxPower > 0)) return 0;
  // Adding 0.5 before floor rounds to the nearest percent: 100 of 150 is 66.67 and gives 67.
  const double percent = std::floor(100 * power / maxPower + 0.5);
  // power stays within 0..maxPower; the clamp only keeps a hand-set value defined.
  return std::isfinite(percent) ? static_cast<int>(std::clamp(percent, -1e9, 1e9)) : 0;
}

void Bow::stopSound() {
  charge1->stop();
  charge2->stop();
  charge3->stop();
}

void Bow::charge(double elapsed) {
  if (!(maxPower > 0)) {
    power = 0;
    return;
  }
  // The charge grows linearly: with maxPower 600 and chargeTime 1.5, a step of 0.1 s adds 0.1 /
  // 1.5 * 600 = 40.
  power = chargeTime > 0 ? power + elapsed / chargeTime * maxPower : maxPower;
  if (team == Team::PLAYER) showBand(power / maxPower);
  if (power > maxPower) power = maxPower;
}

// The stars shine only inside the three ranges: a ratio of 0.35 plays charge1, 0.5 matches none
// and turns the stars off, and from just above 0.9 up to full charge it stays with charge3.
void Bow::showBand(double ratio) {
  flixel::FlxSound* band = nullptr;
  if (ratio > 0.3 && ratio < 0.4) {
    band = charge1;
  } else if (ratio > 0.6 && ratio < 0.7) {
    band = charge2;
  } else if (ratio > 0.9) {
    band = charge3;
  }
  trailEmitter->emitting = band != nullptr;
  if (band != nullptr) band->play();
}

void Bow::update(double elapsed) {
  Arm::update(elapsed);
  if (charging) charge(elapsed);
  trailEmitter->setPosition(x + width / 2, y + height / 2);
  const double share = maxPower > 0 && power > 0 ? std::min(power / maxPower, 1.0) : 0.0;
  // The cast truncates, so half charge (0.5 * 15 = 7.5) shows frame 7 and the last frame appears
  // only at full charge.
  animation.frameIndex = static_cast<int>(share * LAST_DRAW_FRAME);
}

void Bow::draw() {
  // Worked out at draw time, so it uses the position the bow has once the updates are done. The
  // measured angle is 0 to the right, and adding 90 makes 0 point up: a target straight above
  // gives -90 + 90 = 0.
  angle = flixel::FlxAngle::angleBetweenPoint(*this, target, true) + 90;
  Arm::draw();
}

void Bow::kill() {
  // Without this the charge sounds and stars could outlast the bow, which is no longer updated
  // once killed.
  resetDraw();
  Arm::kill();
}

void Bow::revive() { Arm::revive(); }

// The comparison is strict, so a bow with minPower 0 still does not shoot undrawn.
bool Bow::readyToShoot() const { return maxPower > 0 && power > minPower; }

// Takes one from ammo for the whole volley, however many times fireArrow() was called.
void Bow::finishVolley() {
  bowReleaseSound->play();
  --ammo;
}

bool Bow::fireArrow(double arrowAngle) {
  return Arrow::fire(this, x + origin.x, y + origin.y, arrowAngle, power, team) != nullptr;
}

}  // namespace tovrel
