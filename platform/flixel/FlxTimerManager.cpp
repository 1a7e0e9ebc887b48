#include "flixel/FlxTimerManager.h"

#include <algorithm>
#include <iterator>

#include "lime/Log.h"

namespace flixel {

FlxTimerManager::~FlxTimerManager() = default;

FlxTimer* FlxTimerManager::start(double time, FlxTimer::Callback onComplete, int loops) {
  if (!(time >= 0)) {
    lime::trace("flixel/FlxTimerManager", __LINE__, "Timer with a negative or unknown time runs with 0");
    time = 0;
  }
  if (loops < 0) {
    lime::trace("flixel/FlxTimerManager", __LINE__, "Timer with negative loops runs once");
    loops = 1;
  }
  owned_.push_back(std::unique_ptr<FlxTimer>(new FlxTimer(*this, time, std::move(onComplete), loops)));
  FlxTimer* const timer = owned_.back().get();
  relist(*timer);
  return timer;
}

void FlxTimerManager::relist(FlxTimer& timer) {
  if (timer.listed_) return;
  timer.listed_ = true;
  running_.push_back(&timer);
}

void FlxTimerManager::update(double elapsed) {
  if (updating_) {
    lime::trace("flixel/FlxTimerManager", __LINE__, "Nested timer update ignored");
    return;
  }
  updating_ = true;
  const double step = std::max(elapsed, 0.0);
  // Index loop: callbacks may append to running_ or clear it; what they add waits a step.
  const std::size_t count = running_.size();
  const unsigned clears = clears_;
  for (std::size_t i = 0; i < count && clears == clears_; ++i) running_[i]->update(step);
  std::erase_if(running_, [](FlxTimer* t) {
    if (!t->finished) return false;
    t->listed_ = false;
    return true;
  });
  updating_ = false;
  dropped_.clear();
}

void FlxTimerManager::clear() {
  // Detached, so that a callback restarting a cleared timer cannot list it again.
  for (auto& timer : owned_) {
    timer->active = false;
    timer->listed_ = false;
    timer->manager_ = nullptr;
  }
  running_.clear();
  ++clears_;
  if (updating_) std::move(owned_.begin(), owned_.end(), std::back_inserter(dropped_));
  owned_.clear();
}

std::size_t FlxTimerManager::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(), [](const FlxTimer* t) { return !t->finished; }));
}

}  // namespace flixel
