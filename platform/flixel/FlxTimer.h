#pragma once
#include <functional>

#include "flixel/FlxRunList.h"

namespace flixel {

class FlxState;
class FlxTimerManager;

// Calls a function each time a span of update time has run, once or a number of times.
// Made only through a manager, which owns and pools its timers; users hold a Handle.
// A finished or cancelled timer stays readable (and may be reset()) through its handle
// until a later start() reuses it; from then on the handle is stale and does nothing
// (see FlxRunHandle). A timer belongs to the state that was current when it started:
// a state switch clears it (see FlxGame's switch).
class FlxTimer {
 public:
  // libstdc++ keeps a callable of up to 16 bytes that is trivially copyable (a lambda
  // capturing one or two pointers or references) inside the std::function: starting and
  // completing such a timer allocates nothing. A larger capture allocates at every start
  // and every completion.
  using Callback = std::function<void(FlxTimer&)>;
  using Handle = FlxRunHandle<FlxTimer>;

  // Starts a timer on the global manager: `onComplete` runs each time `time` seconds of
  // update steps have run, `loops` times (0: without end). A negative time counts as 0;
  // a timer of time 0 completes one loop per update.
  static Handle start(double time, Callback onComplete, int loops = 1);
  // The manager that FlxGame updates every step and clears when a screen is left.
  static FlxTimerManager& globalManager();

  ~FlxTimer() = default;
  FlxTimer(const FlxTimer&) = delete;
  FlxTimer& operator=(const FlxTimer&) = delete;
  FlxTimer(FlxTimer&&) = delete;
  FlxTimer& operator=(FlxTimer&&) = delete;

  // Stops for good: no further callbacks. Harmless on a finished or cancelled timer.
  void cancel();
  // Starts over with no loops done and nothing elapsed; a negative `newTime` keeps `time`.
  // Also brings a finished or cancelled timer back (one not yet reused or cleared).
  void reset(double newTime = -1);
  // Loops still to run; -1 for a timer without end.
  int loopsLeft() const;
  // Seconds until the current loop completes.
  double timeLeft() const;

  // Seconds per loop.
  double time = 0;
  // Loops to run; 0 runs without end.
  int loops = 1;
  Callback onComplete = nullptr;
  // False while paused (set by the caller) and once finished or cancelled.
  bool active = true;
  // True once every loop has run or the timer was cancelled.
  bool finished = false;
  // Loops completed so far.
  int elapsedLoops = 0;
  // Seconds into the current loop.
  double elapsedTime = 0;
  // Share of the current loop that has run, 0 to 1.
  double progress = 0;

 private:
  friend class FlxTimerManager;
  template <class>
  friend class FlxRunList;
  friend class FlxRunHandle<FlxTimer>;
  FlxTimer() = default;
  // Sets the timer up for a new start (fresh or reused).
  void begin(FlxTimerManager* manager, const FlxState* screen, double time, Callback onComplete, int loops);
  // The inert timer that stale handles reach; made inert again on every call.
  static FlxTimer& standIn();
  bool recyclable() const { return finished; }
  // One update step of `elapsed` seconds; called by the manager only.
  void update(double elapsed);
  bool dueLoop() const;
  void completeLoop();

  // The owning manager; null once it has been cleared.
  FlxTimerManager* manager_ = nullptr;
  // The state current at start; the switch that leaves it clears the timer.
  const FlxState* screen_ = nullptr;
  // Counts reset() calls, so a loop run can see that its callback restarted the timer.
  unsigned restarts_ = 0;
  // Moves on when the timer goes to a new user or is cleared; handles compare it.
  unsigned lease_ = 0;
  // True while the manager's list of running timers holds this timer.
  bool listed_ = false;
  // True while the manager's free list holds this timer.
  bool pooled_ = false;
};

}  // namespace flixel
