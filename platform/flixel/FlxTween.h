#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "flixel/FlxEase.h"
#include "flixel/FlxRunList.h"

namespace flixel {

class FlxState;
class FlxTween;
class FlxTweenManager;

// What a tween does when a run ends. ONESHOT and PERSIST stop and may be run again with
// start(); a finished ONESHOT goes back to the pool for later tweens, a PERSIST tween is
// kept for its holder until its manager is cleared. LOOPING starts over from the start
// values; PINGPONG runs back to the start values, then forward again, and so on.
enum class TweenType { ONESHOT, PERSIST, LOOPING, PINGPONG };

struct TweenOptions {
  EaseFunction ease = FlxEase::linear;
  // Runs at the end of every run (every cycle for LOOPING and PINGPONG). As for
  // FlxTimer::Callback, a capture of one or two pointers allocates nothing.
  std::function<void(FlxTween&)> onComplete = nullptr;
  // Seconds to wait before the first run.
  double startDelay = 0;
  // Seconds to wait between runs of a LOOPING or PINGPONG tween.
  double loopDelay = 0;
  TweenType type = TweenType::ONESHOT;
};

// Moves plain double fields from their value at the first run to target values over a
// duration in seconds. Made only through a manager, which owns and pools its tweens;
// users hold a Handle. A finished or cancelled tween stays readable (and may be started
// again) through its handle until a later tween reuses it; from then on the handle is
// stale and does nothing, so `fadeTween->cancel()` on an old handle never stops another
// user's tween (see FlxRunHandle). A PERSIST tween that finished is never reused. A tween
// belongs to the state that was current when it was made: a state switch clears it.
class FlxTween {
 public:
  // A field to move and the value to move it to.
  using Property = std::pair<double*, double>;
  using Handle = FlxRunHandle<FlxTween>;

  // Starts a tween on the global manager. The start value is read when the tween first
  // runs (after startDelay), so it may be set after this call. A duration of 0 or less
  // sets the end value on the next update and completes.
  static Handle tween(double* target, double to, double duration, TweenOptions options = {});
  static Handle tween(std::span<const Property> properties, double duration, TweenOptions options = {});
  static Handle tween(std::initializer_list<Property> properties, double duration, TweenOptions options = {});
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
  friend class FlxRunHandle<FlxTween>;
  struct Channel {
    double* target = nullptr;
    double start = 0;
    double to = 0;
  };

  FlxTween() = default;
  // Sets the tween up for a new run (fresh or reused); null targets are skipped.
  // Returns the number of targets skipped.
  std::size_t begin(FlxTweenManager* manager, const FlxState* screen, std::span<const Property> properties,
                    double duration, TweenOptions options);
  // The inert tween that stale handles reach; made inert again on every call.
  static FlxTween& standIn();
  bool recyclable() const { return finished && (cancelled || options.type != TweenType::PERSIST); }
  // One update step of `elapsed` seconds; called by the manager only.
  void update(double elapsed);
  bool waitDelay(double& elapsed);
  void readStarts();
  void apply(double share);
  void place(bool atEnd);
  void endRun();

  // The owning manager; null once it has been cleared.
  FlxTweenManager* manager_ = nullptr;
  // The state current when the tween was made; the switch that leaves it clears the tween.
  const FlxState* screen_ = nullptr;
  // Room for at least four fields, kept across reuses: a reused tween of up to four
  // fields (or of as many as an earlier user had) allocates nothing for them.
  std::vector<Channel> channels_;
  // Seconds still to wait before the current run starts.
  double delay_ = 0;
  // Seconds into the current run.
  double time_ = 0;
  bool started_ = false;
  // Moves on when the tween goes to a new user or is cleared; handles compare it.
  unsigned lease_ = 0;
  // True while the manager's list of running tweens holds this tween.
  bool listed_ = false;
  // True while the manager's free list holds this tween.
  bool pooled_ = false;
};

}  // namespace flixel
