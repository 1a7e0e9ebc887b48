#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace flixel {

// A list of listeners called in the order they were added. Dispatching allocates
// nothing: listeners added during a dispatch wait for the next one, and listeners
// removed during a dispatch are skipped at once and dropped when it ends.
template <typename... Args>
class FlxTypedSignal {
 public:
  using Listener = std::function<void(Args...)>;
  using Handle = std::size_t;

  // Adds a listener and returns a handle for remove().
  Handle add(Listener listener) { return insert(std::move(listener), false); }
  // Adds a listener that is removed after its first call.
  Handle addOnce(Listener listener) { return insert(std::move(listener), true); }
  void remove(Handle handle) {
    for (Slot& s : listeners_) {
      if (s.handle == handle) s.removed = true;
    }
    if (depth_ == 0) compact();
  }
  void removeAll() {
    for (Slot& s : listeners_) s.removed = true;
    if (depth_ == 0) compact();
  }
  std::size_t size() const {
    std::size_t live = 0;
    for (const Slot& s : listeners_) live += s.removed ? 0 : 1;
    return live;
  }

  void dispatch(Args... args) {
    ++depth_;
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (listeners_[i].removed) continue;
      if (listeners_[i].once) listeners_[i].removed = true;
      // A copy, so that a listener adding others cannot move the one that runs.
      const Listener fn = listeners_[i].fn;
      fn(args...);
    }
    if (--depth_ == 0) compact();
  }

 private:
  struct Slot {
    Handle handle;
    Listener fn;
    bool once;
    bool removed;
  };
  Handle insert(Listener listener, bool once) {
    listeners_.push_back({++next_, std::move(listener), once, false});
    return next_;
  }
  void compact() {
    std::erase_if(listeners_, [](const Slot& s) { return s.removed; });
  }

  std::vector<Slot> listeners_;
  Handle next_ = 0;
  int depth_ = 0;
};

using FlxSignal = FlxTypedSignal<>;

}  // namespace flixel
