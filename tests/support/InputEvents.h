#pragma once
#include <cstdlib>

#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "lime/Event.h"

// Keyboard and mouse input for the next update step, handed to the engine's managers
// as FlxGame hands them the platform's events. (Gamepads need no such help: tests plug
// in a lime::VirtualGamepad and SDL delivers its events.)
namespace testsupport {

inline void sendKey(flixel::FlxKey key, bool down, bool repeat = false) {
  lime::Event event;
  event.type = down ? lime::Event::Type::KeyDown : lime::Event::Type::KeyUp;
  event.code = static_cast<int>(key);
  event.repeat = repeat;
  flixel::FlxG::keys.handleEvent(event);
}

// A pointer move to (x, y) game-screen pixels.
inline void sendMouseMove(float x, float y) {
  lime::Event event;
  event.type = lime::Event::Type::MouseMove;
  event.x = x;
  event.y = y;
  flixel::FlxG::mouse.handleEvent(event);
}

// The left button (or `button`: 1 left, 2 middle, 3 right) at the pointer's position.
inline void sendMouseButton(bool down, int button = 1) {
  lime::Event event;
  event.type = down ? lime::Event::Type::MouseDown : lime::Event::Type::MouseUp;
  event.button = button;
  event.x = static_cast<float>(flixel::FlxG::mouse.screenX);
  event.y = static_cast<float>(flixel::FlxG::mouse.screenY);
  flixel::FlxG::mouse.handleEvent(event);
}

// SDL passes gamepad events only to a focused window unless told otherwise; the
// headless window never has the focus. Call before SDL starts (before the Harness).
inline void allowBackgroundGamepadEvents() { setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1); }

// Allows background gamepad events for as long as it lives; a member placed before
// the Harness makes them reach the engine from its first step.
struct BackgroundGamepads {
  BackgroundGamepads() { allowBackgroundGamepadEvents(); }
};

}  // namespace testsupport
