/*
 * Reaches the mouse pointer and the system's cursor through SDL, with a check in each function
 * that video has been started.
 */
#include "lime/Input.h"

#include <SDL.h>

#include "lime/Window.h"

namespace lime {

void Input::showSystemCursor(bool shown) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  const int wanted = shown ? SDL_ENABLE : SDL_DISABLE;
  // Asking first spares the window system a cursor change every frame.
  if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
}

bool Input::systemCursorShown() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

bool Input::pointerPosition(Window& window, float& x, float& y) {
  SDL_Window* const handle = static_cast<SDL_Window*>(window.handle());
  if (handle == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  int globalX = 0, globalY = 0, left = 0, top = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(handle, &left, &top);
  const int localX = globalX - left;
  const int localY = globalY - top;
  // The far edges are exclusive: in a window 800 wide, localX 799 counts and 800 does not. `x` and
  // `y` are written only past this test, which keeps them untouched on failure.
  if (localX < 0 || localY < 0 || localX >= window.width() || localY >= window.height()) return false;
  x = static_cast<float>(localX);
  y = static_cast<float>(localY);
  window.renderer().toLogical(x, y);
  return true;
}

}  // namespace lime
