/*
 * Answers action questions from the input devices and works out the aim point. pressed() and
 * justPressed() share check(), which tries the keys before the buttons. update() picks the device
 * that decides the cursor, while updateAim() keeps its own choice in gamepadAim, so the two can
 * differ for a while. A stick reading passes through readStickPush() and, if it gives a push,
 * turnAim(); both depend on the step's elapsed time and on values kept from earlier steps, so
 * updateAim() must run once a step.
 */
#include "tovrel/Controls.h"

#include <array>
#include <cmath>
#include <numbers>

#include "flixel/FlxG.h"
#include "flixel/FlxGamepadDeadZoneMode.h"
#include "flixel/FlxInputState.h"

namespace tovrel {
namespace {

using flixel::FlxG;
using flixel::FlxInputState;
using flixel::FlxKey;
using ID = flixel::FlxGamepadInputID;

constexpr std::array LEFT_BUTTONS{ID::DPAD_LEFT, ID::LEFT_STICK_DIGITAL_LEFT};
constexpr std::array RIGHT_BUTTONS{ID::DPAD_RIGHT, ID::LEFT_STICK_DIGITAL_RIGHT};
constexpr std::array UP_BUTTONS{ID::DPAD_UP, ID::LEFT_STICK_DIGITAL_UP};
constexpr std::array DOWN_BUTTONS{ID::DPAD_DOWN, ID::LEFT_STICK_DIGITAL_DOWN};
constexpr std::array JUMP_KEYS{FlxKey::SPACE};
constexpr std::array JUMP_BUTTONS{ID::A, ID::LEFT_TRIGGER};
constexpr std::array DRONE_KEYS{FlxKey::F};
constexpr std::array DRONE_BUTTONS{ID::Y};
constexpr std::array NEXT_BOW_BUTTONS{ID::RIGHT_SHOULDER};
constexpr std::array PREVIOUS_BOW_BUTTONS{ID::LEFT_SHOULDER};
constexpr std::array MENU_KEYS{FlxKey::ESCAPE};
constexpr std::array MENU_BUTTONS{ID::START};
constexpr std::array SUICIDE_KEYS{FlxKey::K};
constexpr std::array SUICIDE_BUTTONS{ID::BACK};
constexpr std::array FIRE_BUTTONS{ID::RIGHT_TRIGGER};

bool check(Controls::Keys keys, Controls::Buttons buttons, FlxInputState state) {
  if (FlxG::keys.checkKeyArrayState(keys, state)) return true;
  for (const ID button : buttons) {
    if (FlxG::gamepads.anyHasState(button, state)) return true;
  }
  return false;
}

bool held(FlxKey key, Controls::Buttons buttons) {
  // Keys is a span that only views this array, so the array has to live until the call returns.
  const std::array keys{key};
  return Controls::pressed(keys, buttons);
}

bool gamepadUsed() {
  bool used = false;
  for (flixel::FlxGamepad* gamepad : FlxG::gamepads.getActiveGamepads()) {
    // Set before the sticks are read, because the mode shapes those readings. The loop has no
    // early exit, so that every active gamepad gets the mode even after one has counted as used.
    gamepad->deadZoneMode = flixel::FlxGamepadDeadZoneMode::CIRCULAR;
    if (gamepad->anyButton(FlxInputState::JUST_PRESSED) || Controls::stickMoved(*gamepad, ID::LEFT_ANALOG_STICK) ||
        Controls::stickMoved(*gamepad, ID::RIGHT_ANALOG_STICK)) {
      used = true;
    }
  }
  return used;
}

constexpr double toRadians(double degrees) { return degrees * std::numbers::pi / 180; }
constexpr double toDegrees(double radians) { return radians * 180 / std::numbers::pi; }

}  // namespace

bool Controls::pressed(Keys keys, Buttons buttons) { return check(keys, buttons, FlxInputState::PRESSED); }

bool Controls::justPressed(Keys keys, Buttons buttons) { return check(keys, buttons, FlxInputState::JUST_PRESSED); }

bool Controls::left(FlxKey key) { return held(key, LEFT_BUTTONS); }
bool Controls::right(FlxKey key) { return held(key, RIGHT_BUTTONS); }
bool Controls::up(FlxKey key) { return held(key, UP_BUTTONS); }
bool Controls::down(FlxKey key) { return held(key, DOWN_BUTTONS); }
bool Controls::jump() { return pressed(JUMP_KEYS, JUMP_BUTTONS); }
bool Controls::toggleDrone() { return justPressed(DRONE_KEYS, DRONE_BUTTONS); }
bool Controls::nextBow() { return justPressed({}, NEXT_BOW_BUTTONS); }
bool Controls::previousBow() { return justPressed({}, PREVIOUS_BOW_BUTTONS); }
bool Controls::menu() { return pressed(MENU_KEYS, MENU_BUTTONS); }
bool Controls::suicide() { return pressed(SUICIDE_KEYS, SUICIDE_BUTTONS); }

bool Controls::fireJustPressed() { return FlxG::mouse.justPressed() || justPressed({}, FIRE_BUTTONS); }

bool Controls::fireJustReleased() {
  return FlxG::mouse.justReleased() || FlxG::gamepads.anyHasState(ID::RIGHT_TRIGGER, FlxInputState::JUST_RELEASED);
}

void Controls::update() {
  if (gamepadUsed()) usingGamepad = true;
  // Coming after the gamepad test, this lets a key win when both are used in one step. It leaves
  // gamepadAim alone, so the aim can still follow the stick angle.
  if (FlxG::keys.justPressed.ANY) usingGamepad = false;
  if (FlxG::mouse.justMoved() || FlxG::mouse.justPressed()) {
    usingGamepad = false;
    FlxG::mouse.visible = true;
  } else {
    FlxG::mouse.visible = !usingGamepad;
  }
}

bool Controls::stickMoved(const flixel::FlxGamepad& gamepad, flixel::FlxGamepadInputID stick) {
  const flixel::FlxPoint reading = gamepad.getAnalogAxes(stick);
  const double length = std::sqrt(reading.x * reading.x + reading.y * reading.y);
  reading.put();
  return length > AIM_DEADZONE;
}

double Controls::readStickPush(double length) {
  // The old hold runs down before a new one can start, so a fresh release gets its full time.
  aimHeldFor = std::max(aimHeldFor - FlxG::elapsed, 0.0);
  // A drop from 0.9 to 0.6 in one step starts the hold, one from 0.9 to 0.7 does not. During the
  // hold the push is 0, so updateAim() skips turnAim() and the angle stays put.
  if (length < lastAimLength - AIM_RELEASE_DROP) aimHeldFor = AIM_RELEASE_HOLD;
  lastAimLength = length;
  if (length <= AIM_DEADZONE || aimHeldFor > 0) return 0;
  // A length of 0.575 gives (0.575 - 0.2) / 0.75 = 0.5.
  return std::min((length - AIM_DEADZONE) / (AIM_OUTER_DEADZONE - AIM_DEADZONE), 1.0);
}

void Controls::turnAim(double targetAngle, double push) {
  if (!aimAngle || !gamepadAim) {
    aimAngle = targetAngle;
    gamepadAim = true;
    return;
  }
  const double rate = AIM_TURN_RATE_MIN + (AIM_TURN_RATE_MAX - AIM_TURN_RATE_MIN) * push;
  // The exponential makes the easing independent of the step length: two half steps turn as far as
  // one whole step. At push 0.5 the rate is 19, which covers about 27 % of the gap in 1/60 s.
  const double blend = 1 - std::exp(-rate * FlxG::elapsed);
  // fmod keeps the sign of its first operand, so 540 is added to make the value positive before
  // the second fmod. The result lies from -180 up to but not including 180: from 170 to -170 it is
  // +20, not -340.
  const double diff = std::fmod(std::fmod(targetAngle - *aimAngle, 360) + 540, 360) - 180;
  *aimAngle += diff * blend;
}

const flixel::FlxPoint& Controls::updateAim(double originX, double originY) {
  // Only movement hands the aim back to the mouse; a click alone does not.
  if (FlxG::mouse.justMoved()) gamepadAim = false;
  if (const flixel::FlxGamepad* gamepad = FlxG::gamepads.lastActive()) {
    const flixel::FlxPoint stick = gamepad->getAnalogAxes(ID::RIGHT_ANALOG_STICK);
    const double push = readStickPush(std::sqrt(stick.x * stick.x + stick.y * stick.y));
    if (push > 0) turnAim(toDegrees(std::atan2(stick.y, stick.x)), push);
    stick.put();
  }
  if (gamepadAim && aimAngle) {
    const double a = toRadians(*aimAngle);
    // Worked out afresh from the origin, so the point travels with it even while the stick rests.
    // Screen y grows downwards: 90 degrees from (100, 100) gives (100, 220).
    aim.set(originX + AIM_DISTANCE * std::cos(a), originY + AIM_DISTANCE * std::sin(a));
  } else {
    aim.set(FlxG::mouse.x, FlxG::mouse.y);
  }
  return aim;
}

}  // namespace tovrel
