#include "tovrel/Fire.h"

#include "AssetPaths.h"
#include "flixel/FlxEmitterMode.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"

namespace tovrel {
namespace {

constexpr int SMOKE_SIZE = 100;
constexpr int FLAME_SIZE = 50;
// Both pools hold this many particles, whatever size they were made with.
constexpr int PARTICLES = 100;

// Shrinks from full size at birth to nothing at the end of life.
void shrinkAway(Fire::Emitter& emitter) { emitter.scale.set(1, 1, 1, 1, 0, 0, 0, 0); }

// Hands the emitter to the current screen, emitting one particle every `interval` seconds without end.
void run(Fire::Emitter& emitter, double interval) {
  emitter.start(false, interval, 0);
  if (flixel::FlxG::state != nullptr) {
    flixel::FlxG::state->add(&emitter);
  } else {
    lime::trace("source/tovrel/Fire", __LINE__, "A fire was made with no current screen; its emitters stay unseen.");
  }
  emitter.emitting = true;
}

}  // namespace

Fire::Fire(double x, double y, const Look& look) : flixel::FlxSprite(x, y) {
  loadGraphic(look.image, true, look.frameWidth, look.frameHeight);
  const double pointX = x + look.emitterX;
  const double pointY = y + look.emitterY;
  trailEmitter = makeSmoke(pointX, pointY, look);
  fireParticle = makeFlames(pointX, pointY, look);
}

Fire::Emitter* Fire::makeSmoke(double x, double y, const Look& look) {
  auto* smoke = flixel::FlxG::make<Emitter>(x, y, SMOKE_SIZE);
  smoke->loadParticles(AssetPaths::smoke_Particle__png, PARTICLES);
  shrinkAway(*smoke);
  smoke->launchMode = flixel::FlxEmitterMode::CIRCLE;
  smoke->speed.set(5, 5);
  smoke->acceleration.set(look.smokeAccelerationX, -25, 4);
  smoke->lifespan.set(look.smokeLifespan);
  run(*smoke, look.smokeInterval);
  return smoke;
}

Fire::Emitter* Fire::makeFlames(double x, double y, const Look& look) {
  auto* flames = flixel::FlxG::make<Emitter>(x, y, FLAME_SIZE);
  flames->loadParticles(AssetPaths::flame_particle__png, PARTICLES);
  shrinkAway(*flames);
  flames->launchMode = flixel::FlxEmitterMode::CIRCLE;
  flames->speed.set(5, 25);
  flames->acceleration.set(0, -20);
  flames->lifespan.set(1);
  run(*flames, look.flameInterval);
  return flames;
}

}  // namespace tovrel
