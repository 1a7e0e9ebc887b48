#pragma once

namespace flixel {

// How an emitter picks the velocity of a particle it launches.
enum class FlxEmitterMode {
  // A direction drawn from the emitter's launchAngle range (degrees, 0 pointing right,
  // growing clockwise on screen) at a speed drawn from its speed range.
  CIRCLE,
};

}  // namespace flixel
