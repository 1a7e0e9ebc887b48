/*
 * Turns queued key events into one FlxInput per key slot, and answers state queries from those
 * slots. Events are filtered on arrival and wait until update(), which ages every key before
 * apply() presses or releases the slot concerned. An input's refusal travels back through apply()
 * to the queue, which offers the event again in the next step.
 */
#include "flixel/FlxKeyboard.h"

#include <algorithm>

#include "lime/Event.h"

namespace flixel {
namespace {

constexpr int RIGHT_CONTROL = 228;
constexpr int RIGHT_WINDOWS = 231;
// The distance from a right-hand modifier to its left twin: 228 - 224 = 4, so codes 228..231 map
// to slots 224..227.
constexpr int LEFT_OF_RIGHT = RIGHT_CONTROL - int(FlxKey::CONTROL);

// The slot of a platform key code; the right-hand modifiers share the left ones'.
int slotOf(int code) { return code >= RIGHT_CONTROL && code <= RIGHT_WINDOWS ? code - LEFT_OF_RIGHT : code; }

bool inRange(int slot) { return slot >= 0 && slot < FlxKeyboard::KEY_SLOTS; }

}  // namespace

bool FlxKeyboard::checkStatus(FlxKey key, FlxInputState state) const {
  if (key == FlxKey::ANY) {
    return std::any_of(keys_.begin(), keys_.end(), [state](const FlxInput& k) { return k.hasState(state); });
  }
  const int slot = static_cast<int>(key);
  // The range test comes first because FlxKey::NONE is -1 and would index outside the array.
  return inRange(slot) && keys_[static_cast<std::size_t>(slot)].hasState(state);
}

bool FlxKeyboard::checkKeyArrayState(std::span<const FlxKey> keys, FlxInputState state) const {
  return std::any_of(keys.begin(), keys.end(), [&](FlxKey key) { return checkStatus(key, state); });
}

bool FlxKeyboard::anyJustPressed(std::span<const FlxKey> keys) const {
  return checkKeyArrayState(keys, FlxInputState::JUST_PRESSED);
}

bool FlxKeyboard::anyJustReleased(std::span<const FlxKey> keys) const {
  return checkKeyArrayState(keys, FlxInputState::JUST_RELEASED);
}

void FlxKeyboard::handleEvent(const lime::Event& event) {
  using Type = lime::Event::Type;
  // The filter acts on arrival only, so events queued before `enabled` went false are still
  // applied.
  if (!enabled || (event.type != Type::KeyDown && event.type != Type::KeyUp) || event.repeat) return;
  queue_.push(event);
}

void FlxKeyboard::update() {
  for (FlxInput& key : keys_) key.update();
  queue_.process([this](const lime::Event& event, bool) { return apply(event); });
}

bool FlxKeyboard::apply(const lime::Event& event) {
  const int slot = slotOf(event.code);
  // Untracked codes report success; otherwise the queue would hold them for good.
  if (!inRange(slot)) return true;
  FlxInput& key = keys_[static_cast<std::size_t>(slot)];
  return event.type == lime::Event::Type::KeyDown ? key.press() : key.release();
}

void FlxKeyboard::reset() {
  for (FlxInput& key : keys_) key.reset();
  queue_.clear();
  enabled = true;
}

}  // namespace flixel
