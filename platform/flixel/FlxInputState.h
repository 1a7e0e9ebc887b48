#pragma once

namespace flixel {

// The four states of a key, a button or a digital gamepad input. An input that goes
// down is JUST_PRESSED for the update step it went down in and PRESSED after; one
// that comes up is JUST_RELEASED for that step and RELEASED after.
enum class FlxInputState : int {
  JUST_RELEASED = -1,
  RELEASED = 0,
  PRESSED = 1,
  JUST_PRESSED = 2,
};

}  // namespace flixel
