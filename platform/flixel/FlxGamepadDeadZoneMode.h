#pragma once

namespace flixel {

// How a gamepad's dead zone applies to a stick reading.
enum class FlxGamepadDeadZoneMode {
  // Each axis whose magnitude is below the dead zone reads 0.
  INDEPENDENT_AXES,
  // The whole stick reads (0, 0) while its length is below the dead zone, else as it is.
  CIRCULAR,
};

}  // namespace flixel
