/*
 * Steps one input through its four states, allowing a single change between calls to update(). A
 * call that returns false has changed nothing, and the caller must repeat it after the next
 * update().
 */
#include "flixel/FlxInput.h"

namespace flixel {

bool FlxInput::hasState(FlxInputState state) const {
  switch (state) {
    case FlxInputState::PRESSED: return state_ == FlxInputState::PRESSED || state_ == FlxInputState::JUST_PRESSED;
    case FlxInputState::RELEASED: return state_ == FlxInputState::RELEASED || state_ == FlxInputState::JUST_RELEASED;
    default: return state_ == state;
  }
}

bool FlxInput::press() {
  if (refusing_) return false;
  // Tested before the one-change limit, so a repeated press is accepted even in the step of the
  // first. For down, up, down in one step, the first press is taken, the release is refused, and
  // refusing_ then turns away the second press as well.
  if (pressed()) return true;
  if (changedThisStep_) return refuse();
  state_ = FlxInputState::JUST_PRESSED;
  changedThisStep_ = true;
  return true;
}

bool FlxInput::release() {
  if (refusing_) return false;
  if (!pressed()) return true;
  if (changedThisStep_) return refuse();
  state_ = FlxInputState::JUST_RELEASED;
  changedThisStep_ = true;
  return true;
}

// Once one change waits for the next step, every later one waits too, keeping their order.
bool FlxInput::refuse() {
  refusing_ = true;
  return false;
}

void FlxInput::update() {
  changedThisStep_ = false;
  refusing_ = false;
  if (state_ == FlxInputState::JUST_PRESSED) state_ = FlxInputState::PRESSED;
  else if (state_ == FlxInputState::JUST_RELEASED) state_ = FlxInputState::RELEASED;
}

void FlxInput::reset() {
  state_ = FlxInputState::RELEASED;
  changedThisStep_ = false;
  refusing_ = false;
}

}  // namespace flixel
