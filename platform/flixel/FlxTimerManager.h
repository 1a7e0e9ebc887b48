#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "flixel/FlxRunList.h"
#include "flixel/FlxTimer.h"

namespace flixel {

// Owns timers and advances them. Timers made or reset during update() first count on the
// next update(). Callbacks may start, cancel or reset timers (their own included) and may
// clear the manager; nothing they touch is freed before update() returns.
class FlxTimerManager {
 public:
  FlxTimerManager() = default;
  ~FlxTimerManager();
  FlxTimerManager(const FlxTimerManager&) = delete;
  FlxTimerManager& operator=(const FlxTimerManager&) = delete;
  FlxTimerManager(FlxTimerManager&&) = delete;
  FlxTimerManager& operator=(FlxTimerManager&&) = delete;

  // See FlxTimer::start.
  FlxTimer* start(double time, FlxTimer::Callback onComplete, int loops = 1);
  // Advances every running timer by `elapsed` seconds (negative counts as 0).
  void update(double elapsed);
  // Frees every timer without calling anything; earlier timer pointers become invalid.
  void clear();
  // Timers that have not finished (running or paused).
  std::size_t activeCount() const;

 private:
  friend class FlxTimer;
  FlxRunList<FlxTimer> list_;
};

}  // namespace flixel
