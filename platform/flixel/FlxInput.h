#pragma once
#include "flixel/FlxInputState.h"

namespace flixel {

// The state of one digital input, advanced once per update step.
class FlxInput {
 public:
  FlxInputState current() const { return state_; }
  // Asking for PRESSED also holds in JUST_PRESSED, and RELEASED in JUST_RELEASED; the
  // two "just" states hold only in the step of the change.
  bool hasState(FlxInputState state) const;
  bool pressed() const { return hasState(FlxInputState::PRESSED); }
  bool justPressed() const { return state_ == FlxInputState::JUST_PRESSED; }
  bool justReleased() const { return state_ == FlxInputState::JUST_RELEASED; }

  // The input went down / came up. An input changes at most once per step, so that a
  // press and its release in the same step are both seen: a change refused here
  // returns false and belongs to the next step, and so does every call after it in
  // the same step. Otherwise a press of a pressed input (or a release of a released
  // one) changes nothing and returns true.
  bool press();
  bool release();
  // Follows a level (for inputs read off an axis): press() when `down`, else release().
  bool set(bool down) { return down ? press() : release(); }
  // Start of a step: JUST_PRESSED becomes PRESSED and JUST_RELEASED RELEASED.
  void update();
  // Straight to RELEASED, with no just-released step.
  void reset();

 private:
  bool refuse();

  FlxInputState state_ = FlxInputState::RELEASED;
  bool changedThisStep_ = false;
  bool refusing_ = false;
};

}  // namespace flixel
