#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "lime/Log.h"

namespace flixel {

class FlxState;

// A checked reference to a pooled timer or tween, returned by FlxTimer::start and
// FlxTween::tween. Items are reused: once an item has finished (or was cancelled) and an
// update has since dropped it from the running list, a later start may hand it to
// another user. From that moment, and from the moment its manager is cleared, every
// earlier handle to it is stale:
// - get() is null and the handle tests false (`if (fadeTween)`);
// - `->` reaches an inert stand-in that reads as finished and inactive; whatever is
//   called or written through it (cancel(), reset(), active = ...) goes nowhere.
// So a holder may keep a handle as long as it likes and call `handle->cancel()` at any
// time: it never touches another user's item. A handle must not outlive its manager
// (the global managers live for the whole run). Keep the handle, not get()'s pointer.
template <class T>
class FlxRunHandle {
 public:
  FlxRunHandle() = default;
  FlxRunHandle(std::nullptr_t) {}  // NOLINT: lets a holder write `fadeTween = nullptr`
  explicit FlxRunHandle(T& item) : item_(&item), lease_(item.lease_) {}

  // The item while this handle's lease holds; null when empty or stale.
  T* get() const { return item_ != nullptr && item_->lease_ == lease_ ? item_ : nullptr; }
  // The item, or the inert stand-in when empty or stale.
  T* operator->() const {
    T* const live = get();
    return live != nullptr ? live : &T::standIn();
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* item_ = nullptr;
  unsigned lease_ = 0;
};

// The pooled items of a timer or tween manager and the list of those running. Items
// made or restarted during update() first run on the next update(). Callbacks may
// start, cancel or restart items (their own included) and may clear the list; no item
// is handed to a new user before the update() that saw it finish has returned, and no
// item is ever freed before the list itself.
// T has `finished`, `active`, `update(double)`, `recyclable()` (finished and free to
// reuse once no longer listed) and the private `listed_`, `pooled_`, `lease_`,
// `manager_` (null once cleared) and `screen_` that this list may reach.
template <class T>
class FlxRunList {
 public:
  // An item for a new start: a reusable one (its lease moves on, so earlier handles go
  // stale) or else a new one from `make()`. The caller sets it up, then relists it.
  template <class Make>
  T& obtain(Make&& make) {
    while (!free_.empty()) {
      T* const item = free_.back();
      free_.pop_back();
      item->pooled_ = false;
      if (reusable(*item)) {
        ++item->lease_;
        return *item;
      }
    }
    owned_.push_back(make());
    // Room for every item, so listing and pooling never allocate once the pool is warm.
    if (running_.capacity() < owned_.size()) running_.reserve(owned_.capacity());
    if (free_.capacity() < owned_.size()) free_.reserve(owned_.capacity());
    return *owned_.back();
  }

  void relist(T& item) {
    if (item.listed_) return;
    item.listed_ = true;
    running_.push_back(&item);
  }

  // Advances every running item by `elapsed` seconds (negative counts as 0).
  void update(double elapsed, const char* source) {
    if (updating_) {
      lime::trace(source, __LINE__, "Nested update ignored");
      return;
    }
    updating_ = true;
    const double step = std::max(elapsed, 0.0);
    // Index loop: callbacks may append to running_ or clear it; what they add waits a step.
    const std::size_t count = running_.size();
    const unsigned clears = clears_;
    for (std::size_t i = 0; i < count && clears == clears_; ++i) running_[i]->update(step);
    std::erase_if(running_, [this](T* item) {
      if (!item->finished) return false;
      item->listed_ = false;
      offer(*item);
      return true;
    });
    updating_ = false;
    if (retiredInUpdate_) {
      retiredInUpdate_ = false;
      for (auto& item : owned_) offer(*item);
    }
  }

  // Retires every item without calling anything: each earlier handle goes stale.
  void clear() { retire(nullptr); }
  // Retires every item except those started while `keep` was the current state (all
  // of them when `keep` is null).
  void clearExcept(const FlxState* keep) { retire(keep); }

  // Items that have not finished.
  std::size_t activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](const T* item) { return !item->finished; }));
  }

  const std::vector<T*>& running() const { return running_; }
  // Items made so far, in use or waiting for reuse.
  std::size_t pooled() const { return owned_.size(); }

 private:
  static bool reusable(const T& item) { return !item.listed_ && (item.manager_ == nullptr || item.recyclable()); }

  // Puts `item` on the free list when it may be reused and is not on it already.
  void offer(T& item) {
    if (item.pooled_ || !reusable(item)) return;
    item.pooled_ = true;
    free_.push_back(&item);
  }

  void retire(const FlxState* keep) {
    for (auto& owned : owned_) {
      T& item = *owned;
      if (item.manager_ == nullptr || (keep != nullptr && item.screen_ == keep)) continue;
      // Detached, so that a callback restarting a cleared item cannot list it again.
      item.active = false;
      item.finished = true;
      item.listed_ = false;
      item.manager_ = nullptr;
      ++item.lease_;
    }
    std::erase_if(running_, [](const T* item) { return item->manager_ == nullptr; });
    ++clears_;
    // A callback of a retired item may still be running: reuse waits until update() returns.
    if (updating_) {
      retiredInUpdate_ = true;
      return;
    }
    for (auto& item : owned_) offer(*item);
  }

  std::vector<std::unique_ptr<T>> owned_;
  // Items that may still run; finished ones are dropped after each update.
  std::vector<T*> running_;
  // Items that the next starts may reuse (an entry is checked again when taken).
  std::vector<T*> free_;
  bool updating_ = false;
  bool retiredInUpdate_ = false;
  // Counts clear() calls, so update() can stop walking a list that a callback cleared.
  unsigned clears_ = 0;
};

}  // namespace flixel
