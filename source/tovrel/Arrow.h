#pragma once
#include <numbers>

#include "flixel/FlxParticle.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxTween.h"
#include "flixel/FlxTypedEmitter.h"
#include "tovrel/Team.h"

namespace flixel {
class FlxSound;
}

namespace tovrel {

// The pooled projectile. Every arrow of a level lives in Character::arrowContainer and
// is shot only through fire(). States: in flight (alive, exists, solid), fading after
// hitting the level (not alive, exists, not solid; the pool does not reuse it), retired
// (not alive, not existing; the next fire() may reuse it). Arrows are never freed during
// a level. Angles are degrees in the bow's convention: 0 straight up, clockwise.
//
// The fade tween belongs to the screen and is cleared at a switch before the arrow is
// freed: it is touched only during the level (kill, finishKill), never in destroy.
class Arrow : public flixel::FlxSprite {
 public:
  using Emitter = flixel::FlxTypedEmitter<flixel::FlxParticle>;

  // Radians to degrees.
  static constexpr double ANGLE_MULTIPLIER = 180 / std::numbers::pi;
  // The arrows' own downward acceleration, pixels per second squared.
  static constexpr double GRAVITY = 300;
  // Seconds an arrow that hit the level takes to fade out.
  static constexpr double FADE_TIME = 5;
  // Pixels from the launch point at which the flying sound falls silent.
  static constexpr double FLY_SOUND_RADIUS = 500;

  // At (0, 0), not launched: its trail emitter (10 stars, not started) is added to the
  // current screen, or kept unseen with a log line when there is none.
  Arrow();

  // Shoots an arrow from the current pool: its first retired member (in member order),
  // revived, or else a new arrow added to the pool; then launch(). With no pool (before
  // the first level, or after its screen was left) nothing is shot: a log line and null.
  static Arrow* fire(flixel::FlxObject* parent, double x, double y, double angle, double power, Team team);

  // Alive at top-left (x, y) with speed `power` along `angle`, falling under GRAVITY;
  // a velocity component of exactly 0 becomes 0.01, so a flying arrow never has one.
  // The trail starts (a star every 0.1 s) at the rotation point.
  void launch(flixel::FlxObject* parent, double x, double y, double angle, double power, Team team);
  // The sprite's update and the trail; in flight: retired past the world bounds' left,
  // right or bottom edge (not the top), turned along its path, flying sound kept going
  // and faded with the distance from the launch point. Not in flight: sound stopped.
  void update(double elapsed) override;
  // Hit the level: the hit sound, stops dead where it is (keeping its angle), no longer
  // alive or solid, trail off, then fades out over FADE_TIME with an elastic-in ease
  // and is retired at the end of it.
  void kill() override;
  // Retires the arrow: any fade cancelled, neither alive nor existing nor solid, flying
  // sound stopped, trail and its stars gone.
  void finishKill();
  Team getTeam() const { return team; }

  // What fired the arrow (a bow); kept for callers, never followed by the arrow.
  flixel::FlxObject* parent = nullptr;
  flixel::FlxSound* arrowHitSound = nullptr;
  flixel::FlxSound* arrowFlySound = nullptr;
  // The zero-sized launch point: the flying sound's listener.
  flixel::FlxObject* startPos = nullptr;
  Team team = Team::PLAYER;
  // The running fade after a hit on the level; empty (or stale) when there is none.
  flixel::FlxTween::Handle fadeTween;
  // The star trail; owned by the screen it was added to.
  Emitter* trailEmitter = nullptr;
};

}  // namespace tovrel
