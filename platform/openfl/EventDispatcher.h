#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "openfl/Event.h"

namespace openfl {

class EventDispatcher {
 public:
  using Listener = std::function<void(Event&)>;
  virtual ~EventDispatcher() = default;
  void addEventListener(const std::string& type, Listener listener);
  bool hasEventListener(const std::string& type) const;
  void removeEventListeners(const std::string& type);
  // Calls the listeners of `event.type` in the order they were added; returns true.
  // Listeners added during the dispatch wait for the next one; the dispatcher may be
  // destroyed by a listener (the remaining listeners of that dispatch still run).
  virtual bool dispatchEvent(Event& event);

 private:
  std::map<std::string, std::vector<Listener>> listeners_;
};

}  // namespace openfl
