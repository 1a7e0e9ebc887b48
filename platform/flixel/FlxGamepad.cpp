/*
 * Turns one pad's button and axis events into per-step input states and stick readings. Within a
 * step advance() comes first, then apply() for each event, then readAxes(). Buttons change inside
 * apply(), while axis events only store a value that readAxes() later turns into trigger and
 * stick-direction presses.
 */
#include "flixel/FlxGamepad.h"

#include <algorithm>
#include <cmath>

#include "lime/Event.h"
#include "lime/GamepadAxis.h"
#include "lime/GamepadButton.h"

namespace flixel {
namespace {

using ID = FlxGamepadInputID;

constexpr int axis(lime::GamepadAxis a) { return static_cast<int>(a); }
constexpr std::size_t slot(ID input) { return static_cast<std::size_t>(input); }

// The platform numbers buttons in the same order as the first inputs here.
static_assert(int(lime::GamepadButton::A) == int(ID::A));
// apply() uses a platform button code directly as an index into inputs_, so a shifted order would
// press the wrong input.
static_assert(int(lime::GamepadButton::LEFT_STICK) == int(ID::LEFT_STICK_CLICK));
static_assert(int(lime::GamepadButton::DPAD_RIGHT) == int(ID::DPAD_RIGHT));
static_assert(int(lime::GamepadButton::COUNT) == int(ID::DPAD_RIGHT) + 1);
static_assert(int(lime::GamepadAxis::COUNT) == 6);

// The four directions of a stick follow UP in the order UP, DOWN, LEFT, RIGHT.
static_assert(int(ID::LEFT_STICK_DIGITAL_RIGHT) - int(ID::LEFT_STICK_DIGITAL_UP) == 3);
static_assert(int(ID::RIGHT_STICK_DIGITAL_RIGHT) - int(ID::RIGHT_STICK_DIGITAL_UP) == 3);

}  // namespace

bool FlxGamepad::checkStatus(FlxGamepadInputID input, FlxInputState state) const {
  // ANY is negative, so it has to be handled before the range check, which turns away NONE (-1)
  // and the analog sticks past the last digital input.
  if (input == ID::ANY) return anyButton(state);
  const int index = static_cast<int>(input);
  return index >= 0 && index < DIGITAL_INPUTS && inputs_[static_cast<std::size_t>(index)].hasState(state);
}

bool FlxGamepad::anyButton(FlxInputState state) const {
  // One past RIGHT_TRIGGER, so the search covers indexes 0 to 16 and stops before the stick
  // directions.
  const auto last = inputs_.begin() + static_cast<std::ptrdiff_t>(slot(ID::RIGHT_TRIGGER)) + 1;
  return std::any_of(inputs_.begin(), last, [state](const FlxInput& input) { return input.hasState(state); });
}

FlxPoint FlxGamepad::getAnalogAxes(FlxGamepadInputID stick) const {
  if (stick != ID::LEFT_ANALOG_STICK && stick != ID::RIGHT_ANALOG_STICK) return {};
  const bool left = stick == ID::LEFT_ANALOG_STICK;
  const double x = axes_[axis(left ? lime::GamepadAxis::LEFT_X : lime::GamepadAxis::RIGHT_X)];
  const double y = axes_[axis(left ? lime::GamepadAxis::LEFT_Y : lime::GamepadAxis::RIGHT_Y)];
  // With a dead zone of 0.15, a stick at (0.1, 0.5) has length 0.51 and stays as it is here; per
  // axis it would read (0, 0.5).
  if (deadZoneMode == FlxGamepadDeadZoneMode::CIRCULAR) return std::hypot(x, y) < deadZone ? FlxPoint() : FlxPoint(x, y);
  return {std::abs(x) < deadZone ? 0.0 : x, std::abs(y) < deadZone ? 0.0 : y};
}

void FlxGamepad::connect(int instance) {
  clear();
  instance_ = instance;
}

void FlxGamepad::disconnect() {
  clear();
  instance_ = -1;
}

void FlxGamepad::clear() {
  for (FlxInput& input : inputs_) input.reset();
  axes_.fill(0);
  // A dead zone set by the game does not survive a reconnect and has to be set again.
  deadZone = DEFAULT_DEAD_ZONE;
  deadZoneMode = FlxGamepadDeadZoneMode::INDEPENDENT_AXES;
}

void FlxGamepad::advance() {
  for (FlxInput& input : inputs_) input.update();
}

bool FlxGamepad::apply(const lime::Event& event) {
  using Type = lime::Event::Type;
  const int code = event.code;
  if (event.type == Type::GamepadAxis) {
    // Later events of a step overwrite earlier ones, so an axis event never has to wait for the
    // next step.
    if (code >= 0 && code < AXES) axes_[static_cast<std::size_t>(code)] = event.value;
    return true;
  }
  // Unknown button codes count as handled, so they are not kept for a later step.
  if (code < 0 || code >= BUTTONS) return true;
  FlxInput& button = inputs_[static_cast<std::size_t>(code)];
  return event.type == Type::GamepadButtonDown ? button.press() : button.release();
}

void FlxGamepad::readAxes() {
  inputs_[slot(ID::LEFT_TRIGGER)].set(axes_[axis(lime::GamepadAxis::LEFT_TRIGGER)] > TRIGGER_THRESHOLD);
  inputs_[slot(ID::RIGHT_TRIGGER)].set(axes_[axis(lime::GamepadAxis::RIGHT_TRIGGER)] > TRIGGER_THRESHOLD);
  readStick(axis(lime::GamepadAxis::LEFT_X), axis(lime::GamepadAxis::LEFT_Y), ID::LEFT_STICK_DIGITAL_UP);
  readStick(axis(lime::GamepadAxis::RIGHT_X), axis(lime::GamepadAxis::RIGHT_Y), ID::RIGHT_STICK_DIGITAL_UP);
}

void FlxGamepad::readStick(int xAxis, int yAxis, FlxGamepadInputID up) {
  const double x = axes_[static_cast<std::size_t>(xAxis)];
  const double y = axes_[static_cast<std::size_t>(yAxis)];
  // Same order as the inputs after `up`; up is negative because +y points down. Each axis is
  // tested alone whatever deadZoneMode says: at (0.12, 0.12) with a dead zone of 0.15 no direction
  // is pressed, though the circular reading is not zero.
  const bool directions[] = {y < -deadZone, y > deadZone, x < -deadZone, x > deadZone};
  for (std::size_t i = 0; i < 4; ++i) inputs_[slot(up) + i].set(directions[i]);
}

}  // namespace flixel
