#pragma once
#include <cstddef>

#include "flixel/FlxRunList.h"
#include "flixel/FlxTimer.h"

namespace flixel {

// Owns timers and advances them. Timers made or reset during update() first count on the
// next update(). Callbacks may start, cancel or reset timers (their own included) and may
// clear the manager; nothing they touch is reused before update() returns. Finished and
// cancelled timers are kept for reuse by later starts (see FlxRunHandle), so a warm
// manager starts timers without allocating; they are freed with the manager.
class FlxTimerManager {
 public:
  FlxTimerManager() = default;
  ~FlxTimerManager();
  FlxTimerManager(const FlxTimerManager&) = delete;
  FlxTimerManager& operator=(const FlxTimerManager&) = delete;
  FlxTimerManager(FlxTimerManager&&) = delete;
  FlxTimerManager& operator=(FlxTimerManager&&) = delete;

  // See FlxTimer::start. The timer belongs to the state current now (FlxG::state).
  FlxTimer::Handle start(double time, FlxTimer::Callback onComplete, int loops = 1);
  // Advances every running timer by `elapsed` seconds (negative counts as 0).
  void update(double elapsed);
  // Stops every timer without calling anything; every earlier handle goes stale.
  void clear();
  // The same for every timer except those started while `keep` was the current state.
  void clearExcept(const FlxState* keep);
  // Timers that have not finished (running or paused).
  std::size_t activeCount() const;
  // Timers made so far, running or kept for reuse.
  std::size_t pooled() const;

 private:
  friend class FlxTimer;
  FlxRunList<FlxTimer> list_;
};

}  // namespace flixel
