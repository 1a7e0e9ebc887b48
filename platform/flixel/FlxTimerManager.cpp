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
  return list_.adopt(std::unique_ptr<FlxTimer>(new FlxTimer(*this, time, std::move(onComplete), loops)));
}

void FlxTimerManager::update(double elapsed) { list_.update(elapsed, "flixel/FlxTimerManager"); }

void FlxTimerManager::clear() { list_.clear(); }

std::size_t FlxTimerManager::activeCount() const { return list_.activeCount(); }

}  // namespace flixel
