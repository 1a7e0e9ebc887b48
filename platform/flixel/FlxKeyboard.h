#pragma once
#include <array>
#include <span>

#include "flixel/FlxInput.h"
#include "flixel/FlxInputQueue.h"
#include "flixel/FlxInputState.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxKeyList.h"
#include "lime/Event.h"

namespace flixel {

// The type of FlxG::keys: the state of every key, as of the current update step.
//
// Key events reach handleEvent() as the platform reports them; update(), at the start
// of every step, first advances every key (JUST_PRESSED to PRESSED, JUST_RELEASED to
// RELEASED) and then applies the events received since. Auto-repeat is ignored. A key
// changes at most once per step: a press and its release within one step show as
// JUST_PRESSED in that step and JUST_RELEASED in the next.
class FlxKeyboard {
 public:
  FlxKeyboard() = default;
  FlxKeyboard(const FlxKeyboard&) = delete;
  FlxKeyboard& operator=(const FlxKeyboard&) = delete;
  FlxKeyboard(FlxKeyboard&&) = delete;
  FlxKeyboard& operator=(FlxKeyboard&&) = delete;

  // Whether `key` is in `state` (see FlxInput::hasState). FlxKey::ANY asks about every
  // key; FlxKey::NONE and codes that are no key are never in any state.
  bool checkStatus(FlxKey key, FlxInputState state) const;
  // Whether any key of `keys` is in `state`; false for an empty list.
  bool checkKeyArrayState(std::span<const FlxKey> keys, FlxInputState state) const;
  bool anyPressed(std::span<const FlxKey> keys) const { return checkKeyArrayState(keys, FlxInputState::PRESSED); }
  bool anyJustPressed(std::span<const FlxKey> keys) const;
  bool anyJustReleased(std::span<const FlxKey> keys) const;

  // Takes a key event (other events are ignored) for the next update().
  void handleEvent(const lime::Event& event);
  // Start of a step: advances every key, then applies the events received since.
  void update();
  // Every key released at once and pending events dropped (engine reset).
  void reset();

  // While false, events are ignored.
  bool enabled = true;

  const FlxKeyList pressed{*this, FlxInputState::PRESSED};
  const FlxKeyList justPressed{*this, FlxInputState::JUST_PRESSED};
  const FlxKeyList justReleased{*this, FlxInputState::JUST_RELEASED};
  const FlxKeyList released{*this, FlxInputState::RELEASED};

  // Codes 0..KEY_SLOTS-1 are tracked (the platform reports no higher ones for keys).
  static constexpr int KEY_SLOTS = 512;

 private:
  bool apply(const lime::Event& event);

  std::array<FlxInput, KEY_SLOTS> keys_{};
  FlxInputQueue queue_{"keyboard"};
};

}  // namespace flixel
