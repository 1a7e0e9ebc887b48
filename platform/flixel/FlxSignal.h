#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace flixel {

// A list of listeners called in the order they were added.
template <typename... Args>
class FlxTypedSignal {
 public:
  using Listener = std::function<void(Args...)>;
  using Handle = std::size_t;

  // Adds a listener and returns a handle for remove().
  Handle add(Listener listener) {
    listeners_.push_back({++next_, std::move(listener), false});
    return next_;
  }
  // Adds a listener that is removed after its first call.
  Handle addOnce(Listener listener) {
    listeners_.push_back({++next_, std::move(listener), true});
    return next_;
  }
  void remove(Handle handle) {
    std::erase_if(listeners_, [handle](const Slot& s) { return s.handle == handle; });
  }
  void removeAll() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }

  // Listeners added during dispatch wait for the next dispatch.
  void dispatch(Args... args) {
    const auto snapshot = listeners_;
    for (const Slot& s : snapshot) {
      if (s.once) remove(s.handle);
      s.fn(args...);
    }
  }

 private:
  struct Slot {
    Handle handle;
    Listener fn;
    bool once;
  };
  std::vector<Slot> listeners_;
  Handle next_ = 0;
};

using FlxSignal = FlxTypedSignal<>;

}  // namespace flixel
