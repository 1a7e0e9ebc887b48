#pragma once
#include <string>
#include <utility>

namespace openfl {

class EventDispatcher;

// A display-list event.
class Event {
 public:
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ACTIVATE = "activate";      // the window gained focus (on the stage)
  static constexpr const char* DEACTIVATE = "deactivate";  // the window lost focus (on the stage)
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* COMPLETE = "complete";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
  virtual ~Event() = default;

  std::string type;
  bool bubbles = false;
  bool cancelable = false;
  EventDispatcher* target = nullptr;  // set by dispatchEvent to the dispatcher
};

}  // namespace openfl
