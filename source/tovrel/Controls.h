#pragma once
#include <optional>
#include <span>

#include "flixel/FlxGamepad.h"
#include "flixel/FlxGamepadInputID.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxPoint.h"

namespace tovrel {

// The game's one input layer: every action as a yes-or-no question over the keyboard,
// the mouse and every connected gamepad; the last-used device; and the aim point from
// the mouse or the eased right stick. Static members only. The state below is set
// once at start-up and never reset: it carries over from screen to screen.
class Controls {
 public:
  Controls() = default;

  // Stick length up to which a stick counts as at rest (also stickMoved's threshold).
  static constexpr double AIM_DEADZONE = 0.2;
  // Stick length from which the push counts as full.
  static constexpr double AIM_OUTER_DEADZONE = 0.95;
  // A fall of the stick length by more than this between two readings is a release.
  static constexpr double AIM_RELEASE_DROP = 0.25;
  // Seconds the aim then stays frozen.
  static constexpr double AIM_RELEASE_HOLD = 0.1;
  // Easing rate towards the stick's angle, per second, at the smallest and at full push.
  static constexpr double AIM_TURN_RATE_MIN = 8;
  static constexpr double AIM_TURN_RATE_MAX = 30;
  // Distance in pixels from the origin to the gamepad aim point.
  static constexpr double AIM_DISTANCE = 120;

  // The aim point in world pixels; overwritten by every updateAim.
  static inline flixel::FlxPoint aim = flixel::FlxPoint::get(0, 0);
  // The gamepad is the device used last (set by update only).
  static inline bool usingGamepad = false;
  // The aim follows the gamepad angle rather than the mouse.
  static inline bool gamepadAim = false;
  // Gamepad aim angle in degrees, clockwise from +x (90 is down the screen); empty until
  // the stick is first used. Never wrapped into a range.
  static inline std::optional<double> aimAngle;
  // Seconds of aim freeze still to run.
  static inline double aimHeldFor = 0;
  // Right stick length at the previous reading.
  static inline double lastAimLength = 0;

  using Keys = std::span<const flixel::FlxKey>;
  using Buttons = std::span<const flixel::FlxGamepadInputID>;

  // True when a key of `keys` is held, else when a button of `buttons` (tried in order)
  // is held on any connected gamepad. "Held" includes the step of the press.
  static bool pressed(Keys keys, Buttons buttons);
  // The same with the just-pressed state: the step in which the input went down.
  static bool justPressed(Keys keys, Buttons buttons);

  // Held: the caller's key, else the d-pad or the left stick in that direction.
  static bool left(flixel::FlxKey key);
  static bool right(flixel::FlxKey key);
  static bool up(flixel::FlxKey key);
  static bool down(flixel::FlxKey key);
  // Held: SPACE, A or the left trigger.
  static bool jump();
  // Just pressed: F or Y.
  static bool toggleDrone();
  // Just pressed: the right / left shoulder (no key).
  static bool nextBow();
  static bool previousBow();
  // Held: ESCAPE or START.
  static bool menu();
  // Held: K or BACK.
  static bool suicide();
  // Just pressed: the left mouse button, else the right trigger.
  static bool fireJustPressed();
  // Just released: the left mouse button, else the right trigger of any gamepad.
  static bool fireJustReleased();

  // The device switch, once every step before the screen updates (hooked on
  // FlxG::signals.preUpdate): puts every active gamepad in the circular dead-zone
  // mode, sets usingGamepad from this step's input (a key press, mouse move or click
  // wins over a gamepad button or stick) and shows the cursor exactly while the
  // gamepad is not in use.
  static void update();
  // Whether `stick` (LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK) of `gamepad`, after its
  // dead zone, is longer than AIM_DEADZONE.
  static bool stickMoved(const flixel::FlxGamepad& gamepad, flixel::FlxGamepadInputID stick);

  // Once a step: advances the stick aim by FlxG::elapsed and returns `aim`, which is
  // AIM_DISTANCE pixels from (originX, originY) along aimAngle while gamepadAim, else
  // the mouse's world position. Callers copy it to keep it beyond the step.
  static const flixel::FlxPoint& updateAim(double originX, double originY);
  // The right stick's length (0..about 1) to a push of 0..1: 0 up to AIM_DEADZONE and
  // for AIM_RELEASE_HOLD seconds after the length falls by more than AIM_RELEASE_DROP,
  // rising linearly to 1 at AIM_OUTER_DEADZONE. Updates aimHeldFor and lastAimLength.
  static double readStickPush(double length);
  // Eases aimAngle towards `targetAngle` (degrees) the shortest way at a rate set by
  // `push` (> 0); the first use, or the first after the mouse took over, snaps to it.
  static void turnAim(double targetAngle, double push);
};

}  // namespace tovrel
