#pragma once
#include <array>

#include "flixel/FlxGamepadDeadZoneMode.h"
#include "flixel/FlxGamepadInputID.h"
#include "flixel/FlxInput.h"
#include "flixel/FlxInputState.h"
#include "flixel/FlxPoint.h"

namespace lime {
struct Event;
}

namespace flixel {

// One gamepad. FlxGamepadManager owns every pad for the whole run and feeds it; a pad
// that is unplugged reads released everywhere and sticks at rest, and its object (with
// its `id`) serves the next pad plugged in.
class FlxGamepad {
 public:
  static constexpr double DEFAULT_DEAD_ZONE = 0.15;
  // A trigger counts as pressed while pulled further than this (0..1).
  static constexpr double TRIGGER_THRESHOLD = 0.5;

  explicit FlxGamepad(int id) : id(id) {}
  FlxGamepad(const FlxGamepad&) = delete;
  FlxGamepad& operator=(const FlxGamepad&) = delete;
  FlxGamepad(FlxGamepad&&) = delete;
  FlxGamepad& operator=(FlxGamepad&&) = delete;

  // The pad's number in the manager, 0 for the first one plugged in.
  const int id = 0;
  // Stick readings shorter than this (per axis or as a whole, see deadZoneMode) read 0.
  double deadZone = DEFAULT_DEAD_ZONE;
  FlxGamepadDeadZoneMode deadZoneMode = FlxGamepadDeadZoneMode::INDEPENDENT_AXES;

  bool connected() const { return instance_ >= 0; }
  // The platform's id of the device; -1 while unplugged.
  int instance() const { return instance_; }

  // Whether `input` is in `state` (see FlxInput::hasState). ANY asks anyButton(state);
  // NONE and the two analog sticks are never in any state.
  bool checkStatus(FlxGamepadInputID input, FlxInputState state) const;
  bool pressed(FlxGamepadInputID input) const { return checkStatus(input, FlxInputState::PRESSED); }
  bool justPressed(FlxGamepadInputID input) const { return checkStatus(input, FlxInputState::JUST_PRESSED); }
  bool justReleased(FlxGamepadInputID input) const { return checkStatus(input, FlxInputState::JUST_RELEASED); }
  // Whether any button or trigger is in `state`; the stick directions do not count.
  bool anyButton(FlxInputState state = FlxInputState::PRESSED) const;
  // The stick (LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK) as x, y in -1..1, +y down,
  // after the dead zone in deadZoneMode; (0, 0) for any other input.
  FlxPoint getAnalogAxes(FlxGamepadInputID stick) const;

  // Used by FlxGamepadManager. connect() and disconnect() start the pad afresh with
  // every input released and the default dead zone.
  void connect(int instance);
  void disconnect();
  // Start of a step: advances every input.
  void advance();
  // Applies one button or axis event of this pad; false when the input already
  // changed in this step and the event belongs to the next.
  bool apply(const lime::Event& event);
  // After a step's events: the triggers and stick directions follow their axes.
  void readAxes();

 private:
  static constexpr int BUTTONS = int(FlxGamepadInputID::DPAD_RIGHT) + 1;
  static constexpr int DIGITAL_INPUTS = int(FlxGamepadInputID::RIGHT_STICK_DIGITAL_RIGHT) + 1;
  static constexpr int AXES = 6;

  void readStick(int xAxis, int yAxis, FlxGamepadInputID up);
  void clear();

  std::array<FlxInput, DIGITAL_INPUTS> inputs_{};
  std::array<double, AXES> axes_{};
  int instance_ = -1;
};

}  // namespace flixel
