#pragma once
#include <memory>
#include <vector>

#include "flixel/FlxGamepad.h"
#include "flixel/FlxGamepadInputID.h"
#include "flixel/FlxInputQueue.h"
#include "flixel/FlxInputState.h"
#include "lime/Event.h"

namespace flixel {

// The type of FlxG::gamepads: every game controller the platform reports, plugged in
// and out at any time.
//
// Gamepad events reach handleEvent() as the platform reports them; update(), at the
// start of every step, advances every pad's inputs, then applies the events received
// since (arrivals, removals, buttons, axes), then reads the triggers and stick
// directions off the axes. Pads are never freed while the program runs, so a pointer
// to one stays valid; a removed pad leaves the active list at once and reads released.
class FlxGamepadManager {
 public:
  FlxGamepadManager() = default;
  FlxGamepadManager(const FlxGamepadManager&) = delete;
  FlxGamepadManager& operator=(const FlxGamepadManager&) = delete;
  FlxGamepadManager(FlxGamepadManager&&) = delete;
  FlxGamepadManager& operator=(FlxGamepadManager&&) = delete;

  // The connected pads, lowest id first.
  const std::vector<FlxGamepad*>& getActiveGamepads() const { return active_; }
  int numActiveGamepads() const { return static_cast<int>(active_.size()); }
  // The connected pad with the lowest id, or null.
  FlxGamepad* getFirstActiveGamepad() const { return active_.empty() ? nullptr : active_.front(); }
  // The connected pad with this id, or null.
  FlxGamepad* getByID(int id) const;
  // The pad used last: the last to have a button go down or an axis leave its dead
  // zone. Null until a pad is used, and again when that pad is removed.
  FlxGamepad* lastActive() const { return lastActive_; }

  // Whether `input` is in `state` on any connected pad.
  bool anyHasState(FlxGamepadInputID input, FlxInputState state) const;
  bool anyPressed(FlxGamepadInputID input) const { return anyHasState(input, FlxInputState::PRESSED); }
  bool anyJustPressed(FlxGamepadInputID input) const { return anyHasState(input, FlxInputState::JUST_PRESSED); }
  bool anyJustReleased(FlxGamepadInputID input) const { return anyHasState(input, FlxInputState::JUST_RELEASED); }
  // Whether any button of any connected pad is in `state` (see FlxGamepad::anyButton).
  bool anyButton(FlxInputState state = FlxInputState::PRESSED) const;

  // Takes a gamepad event (other events are ignored) for the next update(). A
  // GamepadAdded event without an opened instance is ignored.
  void handleEvent(const lime::Event& event);
  // Start of a step; see the class comment.
  void update();
  // Every pad unplugged and pending events dropped (engine reset); the pad objects stay.
  void reset();

 private:
  FlxGamepad* byInstance(int instance) const;
  bool apply(const lime::Event& event);
  void connect(int instance);
  void disconnect(int instance);
  void noteUse(FlxGamepad& pad, const lime::Event& event);
  void refreshActive();

  std::vector<std::unique_ptr<FlxGamepad>> pads_;
  std::vector<FlxGamepad*> active_;
  FlxGamepad* lastActive_ = nullptr;
  FlxInputQueue queue_{"gamepad"};
};

}  // namespace flixel
