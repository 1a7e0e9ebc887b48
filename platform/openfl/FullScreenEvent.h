/*
 * Extends Event with two full-screen flags; listeners receive a plain Event&, so they must cast to
 * FullScreenEvent to read them.
 */
#pragma once
#include "openfl/Event.h"

namespace openfl {

class FullScreenEvent : public Event {
 public:
  static constexpr const char* FULL_SCREEN = "fullScreen";
  FullScreenEvent(std::string type, bool bubbles, bool cancelable, bool fullScreen, bool interactive)
      : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}
  bool fullScreen = false;
  bool interactive = false;
};

}  // namespace openfl
