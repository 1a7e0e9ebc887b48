/*
 * Shoots, flies and retires pooled arrows. fire() takes an arrow from the characters' pool and
 * launch() sets its flight state anew, since a recycled arrow still carries the alpha, angle and
 * solidity of its last flight. From then on update() moves it until it leaves the world, or kill()
 * stops it and a fade leads to finishKill(). The alive and exists flags together tell the fading
 * state from the reusable one.
 */
#include "tovrel/Arrow.h"

#include <cmath>

#include "AssetPaths.h"
#include "flixel/FlxEase.h"
#include "flixel/FlxEmitterMode.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"
#include "tovrel/Character.h"

namespace tovrel {
namespace {

constexpr const char* SOURCE = "source/tovrel/Arrow";

constexpr int TRAIL_PARTICLES = 10;
// Seconds between two stars of a flying arrow's trail.
constexpr double TRAIL_INTERVAL = 0.1;
// Stands in for a velocity component of exactly 0 at launch, pixels per second.
constexpr double NOT_ZERO = 0.01;

}  // namespace

Arrow::Arrow() : flixel::FlxSprite(0, 0, AssetPaths::arrow__png) {
  startPos = flixel::FlxG::make<flixel::FlxObject>(0, 0, 0, 0);
  trailEmitter = flixel::FlxG::make<Emitter>(5, 5, TRAIL_PARTICLES);
  trailEmitter->loadParticles(AssetPaths::particle_star__png, TRAIL_PARTICLES);
  trailEmitter->scale.set(0.6, 0.6, 0.6, 0.6, 0, 0, 0, 0);
  trailEmitter->launchMode = flixel::FlxEmitterMode::CIRCLE;
  // The stars stay where they are let go, marking the path.
  trailEmitter->speed.set(0.01, 0);
  trailEmitter->lifespan.set(0.6);
  if (flixel::FlxG::state != nullptr) {
    flixel::FlxG::state->add(trailEmitter);
  } else {
    lime::trace(SOURCE, __LINE__, "An arrow was made with no current screen; its trail stays unseen.");
  }
  arrowHitSound = flixel::FlxG::make<flixel::FlxSound>();
  arrowHitSound->load(AssetPaths::arrow_hit__mp3);
  arrowFlySound = flixel::FlxG::make<flixel::FlxSound>();
  arrowFlySound->load(AssetPaths::arrow_fly__wav);
}

Arrow* Arrow::fire(flixel::FlxObject* parent, double x, double y, double angle, double power, Team team) {
  Character::ArrowGroup* pool = Character::getArrows();
  if (pool == nullptr) {
    lime::trace(SOURCE, __LINE__, "No arrow pool (no level is running); the arrow is not shot.");
    return nullptr;
  }
  Arrow* arrow = pool->recycle();
  if (arrow != nullptr) arrow->launch(parent, x, y, angle, power, team);
  return arrow;
}

void Arrow::launch(flixel::FlxObject* newParent, double nx, double ny, double newAngle, double power, Team newTeam) {
  // In Flixel, reset() revives the object and zeroes its velocity, so it has to come before the
  // lines that set the velocity.
  reset(nx, ny);
  angle = newAngle;
  // Angle 0 points up, so 90 is added and both components are negated: newAngle 0 gives a = 90 and
  // a velocity of about (0, -power), up the screen; newAngle 90 gives a = 180 and about (power,
  // 0), to the right.
  const double a = (newAngle + 90) * std::numbers::pi / 180;
  velocity.x = -std::cos(a) * power;
  velocity.y = -std::sin(a) * power;
  acceleration.y = GRAVITY;
  parent = newParent;
  team = newTeam;
  alpha = 1;
  setSolid(true);
  startPos->setPosition(nx, ny);
  if (velocity.x == 0) velocity.x = NOT_ZERO;
  if (velocity.y == 0) velocity.y = NOT_ZERO;
  trailEmitter->setPosition(nx + origin.x, ny + origin.y);
  trailEmitter->start(false, TRAIL_INTERVAL, 0);
}

void Arrow::update(double elapsed) {
  flixel::FlxSprite::update(elapsed);
  trailEmitter->setPosition(x + origin.x, y + origin.y);
  // A fading arrow still exists and so is still updated; its flying sound is stopped here, as
  // kill() leaves that sound alone.
  if (!alive) {
    arrowFlySound->stop();
    return;
  }
  const flixel::FlxRect& bounds = flixel::FlxG::worldBounds;
  // The top edge is left out because gravity brings an arrow that flew above it back down.
  if (x < bounds.x || x > bounds.x + bounds.width || y > bounds.y + bounds.height) {
    finishKill();
    return;
  }
  angle = std::atan2(velocity.y, velocity.x) * ANGLE_MULTIPLIER;
  arrowFlySound->play();
  arrowFlySound->update(elapsed);
  arrowFlySound->proximity(x, y, startPos, FLY_SOUND_RADIUS, true);
}

void Arrow::kill() {
  arrowHitSound->play();
  // The flags are set by hand: the base kill() would also clear exists, and the arrow would vanish
  // without its fade.
  alive = false;
  setSolid(false);
  trailEmitter->emitting = false;
  velocity.set(0, 0);
  acceleration.y = 0;
  // A second hit without a retirement in between must not leave two fades running.
  fadeTween->cancel();
  flixel::TweenOptions options;
  options.ease = flixel::FlxEase::elasticIn;
  options.onComplete = [this](flixel::FlxTween&) { finishKill(); };
  fadeTween = flixel::FlxTween::tween(&alpha, 0, FADE_TIME, std::move(options));
}

void Arrow::finishKill() {
  // A fade left running would go on lowering alpha after launch() had set it back to 1.
  fadeTween->cancel();
  fadeTween = nullptr;
  alive = false;
  exists = false;
  setSolid(false);
  arrowFlySound->stop();
  trailEmitter->kill();
}

}  // namespace tovrel
