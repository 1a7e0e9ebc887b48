/*
 * Starts timers on objects taken from a run list and passes stepping, clearing and counting on to
 * that list; start() corrects bad arguments before a timer sees them.
 */
#include "flixel/FlxTimerManager.h"

#include <memory>

#include "flixel/FlxG.h"
#include "lime/Log.h"

namespace flixel {

FlxTimerManager::~FlxTimerManager() = default;

FlxTimer::Handle FlxTimerManager::start(double time, FlxTimer::Callback onComplete, int loops) {
  // Negated so that NaN is caught too: no elapsed time compares as reaching NaN, so such a timer
  // would never complete a loop.
  if (!(time >= 0)) {
    lime::trace("flixel/FlxTimerManager", __LINE__, "Timer with a negative or unknown time runs with 0");
    time = 0;
  }
  if (loops < 0) {
    // FlxTimer runs without end for any count of 0 or less, so -1 left as it is would never
    // finish.
    lime::trace("flixel/FlxTimerManager", __LINE__, "Timer with negative loops runs once");
    loops = 1;
  }
  FlxTimer& timer = list_.obtain([] { return std::unique_ptr<FlxTimer>(new FlxTimer()); });
  timer.begin(this, FlxG::state, time, std::move(onComplete), loops);
  list_.relist(timer);
  return FlxTimer::Handle(timer);
}

void FlxTimerManager::update(double elapsed) { list_.update(elapsed, "flixel/FlxTimerManager"); }

void FlxTimerManager::clear() { list_.clear(); }

void FlxTimerManager::clearExcept(const FlxState* keep) { list_.clearExcept(keep); }

std::size_t FlxTimerManager::activeCount() const { return list_.activeCount(); }

std::size_t FlxTimerManager::pooled() const { return list_.pooled(); }

}  // namespace flixel
