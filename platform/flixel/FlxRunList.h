#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "lime/Log.h"

namespace flixel {

// The owned, running items of a timer or tween manager. Items made or restarted during
// update() first run on the next update(). Callbacks may make, cancel or restart items
// (their own included) and may clear the list; nothing they touch is freed before
// update() returns. T has `finished`, `active`, `update(double)`, and the private
// `listed_` and `manager_` that this list may reach.
template <class T>
class FlxRunList {
 public:
  T* adopt(std::unique_ptr<T> item) {
    T* const raw = item.get();
    owned_.push_back(std::move(item));
    relist(*raw);
    return raw;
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
    std::erase_if(running_, [](T* item) {
      if (!item->finished) return false;
      item->listed_ = false;
      return true;
    });
    updating_ = false;
    dropped_.clear();
  }

  // Frees every item without calling anything; earlier pointers become invalid.
  void clear() {
    // Detached, so that a callback restarting a cleared item cannot list it again.
    for (auto& item : owned_) {
      item->active = false;
      item->listed_ = false;
      item->manager_ = nullptr;
    }
    running_.clear();
    ++clears_;
    if (updating_) std::move(owned_.begin(), owned_.end(), std::back_inserter(dropped_));
    owned_.clear();
  }

  // Items that have not finished.
  std::size_t activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](const T* item) { return !item->finished; }));
  }

  const std::vector<T*>& running() const { return running_; }

 private:
  std::vector<std::unique_ptr<T>> owned_;
  // Items that may still run; finished ones are dropped after each update.
  std::vector<T*> running_;
  // Items cleared during update(), freed when it returns.
  std::vector<std::unique_ptr<T>> dropped_;
  bool updating_ = false;
  // Counts clear() calls, so update() can stop walking a list that a callback cleared.
  unsigned clears_ = 0;
};

}  // namespace flixel
