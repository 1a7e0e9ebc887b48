/*
 * Stores listeners by event type and calls them synchronously, on the caller's stack.
 */
#include "openfl/EventDispatcher.h"

namespace openfl {

void EventDispatcher::addEventListener(const std::string& type, Listener listener) {
  // An empty std::function is dropped, since calling one would throw std::bad_function_call in the
  // middle of a dispatch.
  if (listener) listeners_[type].push_back(std::move(listener));
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  const auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::removeEventListeners(const std::string& type) { listeners_.erase(type); }

bool EventDispatcher::dispatchEvent(Event& event) {
  event.target = this;
  const auto it = listeners_.find(event.type);
  if (it == listeners_.end()) return true;
  // Iterating over a copy also keeps the loop valid when a listener adds or removes listeners of
  // this type.
  const std::vector<Listener> snapshot = it->second;  // `this` may not survive the calls
  for (const Listener& listener : snapshot) listener(event);
  return true;
}

}  // namespace openfl
