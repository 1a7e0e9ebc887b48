/*
 * Runs a particle's life on top of the sprite's own update. launch() copies the start of every
 * range and records the direction and speed; update() then ages the particle, applies the active
 * ranges and kills it at the end of its lifespan.
 */
#include "flixel/FlxParticle.h"

#include "flixel/FlxDirectionFlags.h"

namespace flixel {

FlxParticle::FlxParticle() {
  allowCollisions = FlxDirectionFlags::NONE;
  // launch() copies range starts even for inactive ranges, so these defaults mean normal size,
  // opaque and untinted.
  scaleRange.set({1, 1}, {1, 1});
  alphaRange.set(1, 1);
  colorRange.set(FlxColor::WHITE, FlxColor::WHITE);
}

void FlxParticle::update(double elapsed) {
  if (lifespan > 0) {
    age += elapsed;
    const bool over = timeReached(age, lifespan);
    percent = over ? 1 : age / lifespan;
    applyRanges();
    if (over) {
      kill();
      return;
    }
  }
  FlxSprite::update(elapsed);
}

void FlxParticle::launch(const FlxPoint& direction) {
  age = 0;
  percent = 0;
  direction_ = direction;
  speed_ = speedRange.start;
  velocity = direction * speed_;
  scale = scaleRange.start;
  alpha = alphaRange.start;
  color = colorRange.start.rgb();
  angularVelocity = angularVelocityRange.start;
  acceleration = accelerationRange.start;
  drag = dragRange.start;
}

void FlxParticle::applyRanges() {
  if (scaleRange.active) scale = scaleRange.at(percent);
  if (alphaRange.active) alpha = alphaRange.at(percent);
  if (colorRange.active) color = colorRange.at(percent).rgb();
  if (angularVelocityRange.active) angularVelocity = angularVelocityRange.at(percent);
  if (accelerationRange.active) acceleration = accelerationRange.at(percent);
  if (dragRange.active) drag = dragRange.at(percent);
  if (speedRange.active) {
    const double speed = speedRange.at(percent);
    // Adds only the change in speed, so what acceleration and drag did to the velocity survives:
    // from 100 to 90 adds -10 along the launch direction.
    velocity = velocity + direction_ * (speed - speed_);
    speed_ = speed;
  }
}

}  // namespace flixel
