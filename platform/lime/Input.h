#pragma once

namespace lime {

class Window;

// What the platform can tell about the pointer and do with the system's cursor.
class Input {
 public:
  Input() = delete;

  // Shows or hides the system's mouse cursor over the game's window. Does nothing
  // before SDL's video is started.
  static void showSystemCursor(bool shown);
  // Whether the system's cursor shows; true before SDL's video is started.
  static bool systemCursorShown();
  // The pointer's position as the system knows it now, in `window`'s logical pixels.
  // False, with `x` and `y` untouched, when the pointer is outside the window.
  static bool pointerPosition(Window& window, float& x, float& y);
};

}  // namespace lime
