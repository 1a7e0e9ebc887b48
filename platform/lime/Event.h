#pragma once
#include <cstdint>

namespace lime {

// One input or window event, translated from SDL so that nothing above this layer sees SDL.
struct Event {
  enum class Type {
    Quit,               // the window was closed
    WindowResized,      // `x`, `y`: new window size in screen pixels
    FocusGained,
    FocusLost,
    KeyDown,            // `code`: the key's position as a USB HID usage id (SDL scancode); `repeat`
    KeyUp,
    MouseMove,          // `x`, `y`: position in logical (game) pixels, clamped to the game area
    MouseDown,          // `button`: 1 left, 2 middle, 3 right; `x`, `y`
    MouseUp,
    MouseWheel,         // `y`: wheel steps
    GamepadAdded,       // `device`: joystick device index; the application has opened it as `instance`
    GamepadRemoved,     // `device`: instance id of the removed controller
    GamepadButtonDown,  // `device`: instance id; `code`: lime::GamepadButton
    GamepadButtonUp,
    GamepadAxis,        // `device`: instance id; `code`: lime::GamepadAxis; `value` -1..1 (triggers 0..1)
  };
  Type type = Type::Quit;
  int code = 0;
  int button = 0;
  int device = 0;
  bool repeat = false;
  float x = 0;
  float y = 0;
  double value = 0;
  // Gamepad events: instance id of the controller (-1 when it could not be opened).
  int instance = -1;
};

}  // namespace lime
