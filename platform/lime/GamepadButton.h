#pragma once

namespace lime {

// The buttons of a game controller in SDL's standard layout (the `code` of gamepad
// button events). The values are SDL's own button numbers.
enum class GamepadButton : int {
  A = 0,  // bottom face button
  B,      // right face button
  X,      // left face button
  Y,      // top face button
  BACK,
  GUIDE,
  START,
  LEFT_STICK,
  RIGHT_STICK,
  LEFT_SHOULDER,
  RIGHT_SHOULDER,
  DPAD_UP,
  DPAD_DOWN,
  DPAD_LEFT,
  DPAD_RIGHT,
  COUNT  // buttons above this exist on some pads and are not reported
};

}  // namespace lime
