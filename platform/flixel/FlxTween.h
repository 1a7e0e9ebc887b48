#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "flixel/FlxEase.h"

namespace flixel {

class FlxTween;
class FlxTweenManager;

// What a tween does when a run ends. ONESHOT and PERSIST stop (both stay valid until
// their manager is cleared and may be run again with start()); LOOPING starts over from
// the start values; PINGPONG runs back to the start values, then forward again, and so on.
enum class TweenType { ONESHOT, PERSIST, LOOPING, PINGPONG };

struct TweenOptions {
  EaseFunction ease = FlxEase::linear;
  // Runs at the end of every run (every cycle for LOOPING and PINGPONG).
  std::function<void(FlxTween&)> onComplete = nullptr;
  // Seconds to wait before the first run.
  double startDelay = 0;
  // Seconds to wait between runs of a LOOPING or PINGPONG tween.
  double loopDelay = 0;
  TweenType type = TweenType::ONESHOT;
};

// Moves plain double fields from their value at the first run to target values over a
// duration in seconds. Made only through a manager; the manager owns it and the pointer
// stays valid (finished or cancelled tweens just go inactive) until the manager is cleared.
class FlxTween {
 public:
  // A field to move and the value to move it to.
  using Property = std::pair<double*, double>;

  // Starts a tween on the global manager. The start value is read when the tween first
  // runs (after startDelay), so it may be set after this call. A duration of 0 or less
  // sets the end value on the next update and completes.
  static FlxTween* tween(double* target, double to, double duration, TweenOptions options = {});
  static FlxTween* tween(std::vector<Property> properties, double duration, TweenOptions options = {});
  // The manager that FlxGame updates every step and clears when a screen is left.
  static FlxTweenManager& globalManager();
  // Cancels every tween of the global manager that moves `target`.
  static void cancelTweensOf(const double* target);

  ~FlxTween() = default;
  FlxTween(const FlxTween&) = delete;
  FlxTween& operator=(const FlxTween&) = delete;
  FlxTween(FlxTween&&) = delete;
  FlxTween& operator=(FlxTween&&) = delete;

  // Stops for good without completing: no callback, the fields keep their current values.
  // Harmless on a finished or cancelled tween.
  void cancel();
  // Runs again from the beginning (startDelay first); start values are read anew.
  void start();
  // True when the tween moves a field lying in [begin, end).
  bool moves(const void* begin, const void* end) const;

  // False while paused (set by the caller) and once finished or cancelled.
  bool active = true;
  // True once the tween has completed for good or was cancelled; it never runs again
  // unless start() is called.
  bool finished = false;
  bool cancelled = false;
  // Share of the current run that has elapsed, 0 to 1.
  double percent = 0;
  // Length of one run in seconds.
  double duration = 0;
  // Runs completed so far.
  int executions = 0;
  // True while a PINGPONG tween runs from the target values back to the start values.
  bool backward = false;
  TweenOptions options;

 private:
  friend class FlxTweenManager;
  template <class>
  friend class FlxRunList;
  struct Channel {
    double* target = nullptr;
    double start = 0;
    double to = 0;
  };

  FlxTween(FlxTweenManager& manager, std::vector<Property> properties, double duration,
           TweenOptions options);
  // One update step of `elapsed` seconds; called by the manager only.
  void update(double elapsed);
  bool waitDelay(double& elapsed);
  void readStarts();
  void apply(double share);
  void place(bool atEnd);
  void endRun();

  // The owning manager; null once it has been cleared.
  FlxTweenManager* manager_ = nullptr;
  std::vector<Channel> channels_;
  // Seconds still to wait before the current run starts.
  double delay_ = 0;
  // Seconds into the current run.
  double time_ = 0;
  bool started_ = false;
  // True while the manager's list of running tweens holds this tween.
  bool listed_ = false;
};

}  // namespace flixel
