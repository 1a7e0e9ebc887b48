#pragma once

#include "flixel/FlxParticle.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxTypedEmitter.h"

namespace tovrel {

// The construction shared by the campfire and the tyre fire: a still picture with a
// smoke emitter and a flame emitter at one point on it. Both emitters are added to the
// current screen (smoke first) before the creator adds the fire, so they draw beneath
// it; the screen owns them. The emitters never move.
class Fire : public flixel::FlxSprite {
 public:
  using Emitter = flixel::FlxTypedEmitter<flixel::FlxParticle>;

  // The smoke emitter: slow puffs that rise, drift and shrink away.
  Emitter* trailEmitter = nullptr;
  // The flame emitter: fast sparks that shrink within a second.
  Emitter* fireParticle = nullptr;

 protected:
  // What differs between the kinds of fire.
  struct Look {
    const char* image;
    int frameWidth;
    int frameHeight;
    // The emitters' point relative to the fire's position, pixels.
    double emitterX;
    double emitterY;
    // Smallest sideways acceleration of a smoke puff (the largest is 4), pixels/s^2.
    double smokeAccelerationX;
    // Seconds a smoke puff lives.
    double smokeLifespan;
    // Seconds between two smoke puffs, and between two flames.
    double smokeInterval;
    double flameInterval;
  };

  // The fire's top-left corner at (x, y), showing frame 0 of `look.image`.
  Fire(double x, double y, const Look& look);

 private:
  static Emitter* makeSmoke(double x, double y, const Look& look);
  static Emitter* makeFlames(double x, double y, const Look& look);
};

}  // namespace tovrel
