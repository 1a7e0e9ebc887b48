/*
 * Matches platform devices to pad slots and answers queries about the connected pads. pads_ owns
 * the slots, while active_ is a plain-pointer view of the connected ones that every lookup and
 * query goes through. Events are only queued on arrival; update() drains them through apply(),
 * which connects, disconnects or forwards to the pad holding the event's instance. Whatever
 * changes a pad's connection must therefore rebuild or clear active_ before the next event is
 * looked up.
 */
#include "flixel/FlxGamepadManager.h"

#include <algorithm>
#include <cmath>

#include "lime/Event.h"

namespace flixel {
namespace {

using Type = lime::Event::Type;

bool isGamepadEvent(Type type) {
  return type == Type::GamepadAdded || type == Type::GamepadRemoved || type == Type::GamepadButtonDown ||
         type == Type::GamepadButtonUp || type == Type::GamepadAxis;
}

}  // namespace

FlxGamepad* FlxGamepadManager::getByID(int id) const {
  const auto it = std::find_if(active_.begin(), active_.end(), [id](const FlxGamepad* pad) { return pad->id == id; });
  return it == active_.end() ? nullptr : *it;
}

FlxGamepad* FlxGamepadManager::byInstance(int instance) const {
  const auto it = std::find_if(active_.begin(), active_.end(),
                               [instance](const FlxGamepad* pad) { return pad->instance() == instance; });
  return it == active_.end() ? nullptr : *it;
}

bool FlxGamepadManager::anyHasState(FlxGamepadInputID input, FlxInputState state) const {
  return std::any_of(active_.begin(), active_.end(),
                     [&](const FlxGamepad* pad) { return pad->checkStatus(input, state); });
}

bool FlxGamepadManager::anyButton(FlxInputState state) const {
  return std::any_of(active_.begin(), active_.end(), [state](const FlxGamepad* pad) { return pad->anyButton(state); });
}

void FlxGamepadManager::handleEvent(const lime::Event& event) {
  if (isGamepadEvent(event.type)) queue_.push(event);
}

void FlxGamepadManager::update() {
  // Advancing comes before the queue, so a change made by this step's events is not aged in the
  // same step.
  for (FlxGamepad* pad : active_) pad->advance();
  queue_.process([this](const lime::Event& event, bool) { return apply(event); });
  for (FlxGamepad* pad : active_) pad->readAxes();
}

bool FlxGamepadManager::apply(const lime::Event& event) {
  if (event.type == Type::GamepadAdded) connect(event.instance);
  if (event.type == Type::GamepadRemoved) disconnect(event.instance);
  if (event.type == Type::GamepadAdded || event.type == Type::GamepadRemoved) return true;
  FlxGamepad* const pad = byInstance(event.instance);
  // Events of a device that is not connected count as handled; returning false would keep them in
  // the queue step after step.
  if (pad == nullptr) return true;
  // The pad could not take the change in this step, so the queue holds the event back and its use
  // is noted only once it is applied.
  if (!pad->apply(event)) return false;
  noteUse(*pad, event);
  return true;
}

void FlxGamepadManager::noteUse(FlxGamepad& pad, const lime::Event& event) {
  // A button release does not count as use, nor does an axis resting exactly on the dead zone's
  // edge.
  const bool used = event.type == Type::GamepadButtonDown ||
                    (event.type == Type::GamepadAxis && std::abs(event.value) > pad.deadZone);
  if (used) lastActive_ = &pad;
}

// A new device takes the lowest free pad; the platform never reuses an instance id.
void FlxGamepadManager::connect(int instance) {
  if (instance < 0 || byInstance(instance) != nullptr) return;
  auto free = std::find_if(pads_.begin(), pads_.end(), [](const auto& pad) { return !pad->connected(); });
  if (free == pads_.end()) {
    // The new pad gets its index in pads_ as its number. Growing the vector moves only the owning
    // pointers, so those in active_ and lastActive_ stay good, but it invalidates `free`, which is
    // taken again below.
    pads_.push_back(std::make_unique<FlxGamepad>(static_cast<int>(pads_.size())));
    free = pads_.end() - 1;
  }
  (*free)->connect(instance);
  refreshActive();
}

void FlxGamepadManager::disconnect(int instance) {
  FlxGamepad* const pad = byInstance(instance);
  if (pad == nullptr) return;
  pad->disconnect();
  if (lastActive_ == pad) lastActive_ = nullptr;
  refreshActive();
}

void FlxGamepadManager::refreshActive() {
  active_.clear();
  // Walking pads_ in slot order is what keeps active_ sorted from the lowest slot up.
  for (const auto& pad : pads_) {
    if (pad->connected()) active_.push_back(pad.get());
  }
}

void FlxGamepadManager::reset() {
  for (const auto& pad : pads_) pad->disconnect();
  active_.clear();
  lastActive_ = nullptr;
  queue_.clear();
}

}  // namespace flixel
