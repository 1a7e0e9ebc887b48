#pragma once

namespace lime {

// The axes of a game controller in SDL's standard layout (the `code` of gamepad axis
// events). Sticks run -1..1 with +x to the right and +y down; triggers run 0..1.
enum class GamepadAxis : int {
  LEFT_X = 0,
  LEFT_Y,
  RIGHT_X,
  RIGHT_Y,
  LEFT_TRIGGER,
  RIGHT_TRIGGER,
  COUNT
};

}  // namespace lime
