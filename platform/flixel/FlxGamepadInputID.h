#pragma once

namespace flixel {

// The inputs of a gamepad in the standard layout (face buttons named by position as
// on an Xbox-style pad). Values up to DPAD_RIGHT are buttons; the triggers and the
// stick directions are digital readings of axes; the two sticks are analog only.
enum class FlxGamepadInputID : int {
  ANY = -2,  // in a check: any button (see FlxGamepad::anyButton)
  NONE = -1,
  A = 0,  // bottom face button
  B,      // right face button
  X,      // left face button
  Y,      // top face button
  BACK,
  GUIDE,
  START,
  LEFT_STICK_CLICK,
  RIGHT_STICK_CLICK,
  LEFT_SHOULDER,
  RIGHT_SHOULDER,
  DPAD_UP,
  DPAD_DOWN,
  DPAD_LEFT,
  DPAD_RIGHT,
  // Pressed while the trigger is pulled past FlxGamepad::TRIGGER_THRESHOLD.
  LEFT_TRIGGER,
  RIGHT_TRIGGER,
  // Pressed while the stick is pushed past the gamepad's dead zone that way.
  LEFT_STICK_DIGITAL_UP,
  LEFT_STICK_DIGITAL_DOWN,
  LEFT_STICK_DIGITAL_LEFT,
  LEFT_STICK_DIGITAL_RIGHT,
  RIGHT_STICK_DIGITAL_UP,
  RIGHT_STICK_DIGITAL_DOWN,
  RIGHT_STICK_DIGITAL_LEFT,
  RIGHT_STICK_DIGITAL_RIGHT,
  // Sticks, for FlxGamepad::getAnalogAxes; never pressed.
  LEFT_ANALOG_STICK,
  RIGHT_ANALOG_STICK,
  ACCEPT = A,
  CANCEL = B,
};

}  // namespace flixel
