#pragma once
#include <cstddef>
#include <vector>

#include "lime/Event.h"

namespace flixel {

// The platform events an input manager has received for its next update, and those
// it had to hold back for a later step (an input changes at most once a step).
class FlxInputQueue {
 public:
  // Events beyond this many waiting are dropped, with one log line per queue.
  static constexpr std::size_t MAX_EVENTS = 4096;

  // `owner` names the device in the log line, e.g. "keyboard".
  explicit FlxInputQueue(const char* owner);
  FlxInputQueue(const FlxInputQueue&) = delete;
  FlxInputQueue& operator=(const FlxInputQueue&) = delete;

  void push(const lime::Event& event);
  // Hands every held-back event, then every new one, to `apply(event, fresh)` in the
  // order received (`fresh` is false for those held back). An event for which
  // `apply` returns false is held back for the next call.
  template <class Apply>
  void process(Apply&& apply) {
    retry_.swap(held_);
    held_.clear();
    for (const lime::Event& event : retry_) {
      if (!apply(event, false)) held_.push_back(event);
    }
    for (const lime::Event& event : pending_) {
      if (!apply(event, true)) held_.push_back(event);
    }
    retry_.clear();
    pending_.clear();
  }
  void clear();

 private:
  const char* owner_;
  bool warned_ = false;
  std::vector<lime::Event> pending_;
  std::vector<lime::Event> held_;
  std::vector<lime::Event> retry_;
};

}  // namespace flixel
