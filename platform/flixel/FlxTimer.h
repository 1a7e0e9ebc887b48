#pragma once
#include <functional>

namespace flixel {

class FlxTimerManager;

// Calls a function each time a span of update time has run, once or a number of times.
// Made only through a manager; the manager owns it and the pointer stays valid (finished
// or cancelled timers just go inactive) until the manager is cleared.
class FlxTimer {
 public:
  using Callback = std::function<void(FlxTimer&)>;

  // Starts a timer on the global manager: `onComplete` runs each time `time` seconds of
  // update steps have run, `loops` times (0: without end). A negative time counts as 0;
  // a timer of time 0 completes one loop per update.
  static FlxTimer* start(double time, Callback onComplete, int loops = 1);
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
  // Also brings a finished or cancelled timer back.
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
  FlxTimer(FlxTimerManager& manager, double time, Callback onComplete, int loops);
  // One update step of `elapsed` seconds; called by the manager only.
  void update(double elapsed);
  bool dueLoop() const;
  void completeLoop();

  // The owning manager; null once it has been cleared.
  FlxTimerManager* manager_ = nullptr;
  // Counts reset() calls, so a loop run can see that its callback restarted the timer.
  unsigned generation_ = 0;
  // True while the manager's list of running timers holds this timer.
  bool listed_ = false;
};

}  // namespace flixel
