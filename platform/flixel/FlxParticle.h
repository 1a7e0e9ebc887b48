#pragma once
#include "flixel/FlxColor.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxRange.h"
#include "flixel/FlxSprite.h"

namespace flixel {

// True once a time `t` summed from steps has reached `target` (seconds). The small
// tolerance absorbs the rounding of summed step lengths, so 6 steps of 1/60 s reach 0.1 s.
inline bool timeReached(double t, double target) { return t >= target - target * 1e-9; }

// A sprite with a limited life, launched by an emitter (FlxTypedEmitter). Over its life
// it moves from the start to the end of each of its ranges; when its age reaches its
// lifespan it takes the end values and is killed. Particles take part in no collision.
class FlxParticle : public FlxSprite {
 public:
  FlxParticle();

  // The life step (age, then every active range at the new percent; death at the end
  // of the life), then the sprite's motion and animation.
  void update(double elapsed) override;
  // Starts a new life where the particle stands: age 0, every range at its start, and
  // a velocity of `direction` (a unit vector) times speedRange.start. The emitter fills
  // the ranges and the lifespan, places and revives the particle, then calls this.
  void launch(const FlxPoint& direction);

  // Seconds the particle lives; 0 or less: until it is killed.
  double lifespan = 0;
  // Seconds since launch.
  double age = 0;
  // age / lifespan, 0 to 1 (0 when the life has no end).
  double percent = 0;

  // Start and end values of the life. `scaleRange` sets `scale`, `alphaRange` `alpha`,
  // `colorRange` the tint (its alpha is not used), `angularVelocityRange` the spin in
  // degrees per second, `accelerationRange` and `dragRange` those motion fields in
  // pixels per second squared; `speedRange` (pixels per second) moves the velocity
  // along the launch direction by the change of the speed, on top of the motion.
  FlxRange<FlxPoint> scaleRange;
  FlxRange<double> alphaRange;
  FlxRange<FlxColor> colorRange;
  FlxRange<double> speedRange;
  FlxRange<double> angularVelocityRange;
  FlxRange<FlxPoint> accelerationRange;
  FlxRange<FlxPoint> dragRange;

 private:
  void applyRanges();

  FlxPoint direction_;
  double speed_ = 0;
};

}  // namespace flixel
