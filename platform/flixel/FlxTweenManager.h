#pragma once
#include <cstddef>
#include <initializer_list>
#include <span>

#include "flixel/FlxRunList.h"
#include "flixel/FlxTween.h"

namespace flixel {

// Owns tweens and advances them. Tweens made or restarted during update() first move on
// the next update(). Completion callbacks may make, cancel or restart tweens (their own
// included) and may clear the manager; nothing they touch is reused before update()
// returns. Finished ONESHOT and cancelled tweens are kept for reuse by later tweens (see
// FlxRunHandle), so a warm manager makes tweens without allocating; they are freed with
// the manager.
class FlxTweenManager {
 public:
  FlxTweenManager() = default;
  ~FlxTweenManager();
  FlxTweenManager(const FlxTweenManager&) = delete;
  FlxTweenManager& operator=(const FlxTweenManager&) = delete;
  FlxTweenManager(FlxTweenManager&&) = delete;
  FlxTweenManager& operator=(FlxTweenManager&&) = delete;

  // See FlxTween::tween. A null target is logged and skipped. The tween belongs to the
  // state current now (FlxG::state).
  FlxTween::Handle tween(double* target, double to, double duration, TweenOptions options = {});
  FlxTween::Handle tween(std::span<const FlxTween::Property> properties, double duration,
                         TweenOptions options = {});
  FlxTween::Handle tween(std::initializer_list<FlxTween::Property> properties, double duration,
                         TweenOptions options = {});

  // Advances every running tween by `elapsed` seconds (negative counts as 0).
  void update(double elapsed);
  // Stops every tween without calling anything; every earlier handle goes stale.
  void clear();
  // The same for every tween except those made while `keep` was the current state.
  void clearExcept(const FlxState* keep);
  // Cancels every tween that moves `target`.
  void cancelTweensOf(const double* target);
  // Cancels every tween that moves a field inside `object` (for example all of a sprite's).
  template <class T>
  void cancelTweensOfObject(const T& object) {
    const auto* begin = reinterpret_cast<const unsigned char*>(&object);
    cancelTweensIn(begin, begin + sizeof(T));
  }
  // Tweens that have not finished (running, waiting on a delay or paused).
  std::size_t activeCount() const;
  // Tweens made so far, running or kept for reuse.
  std::size_t pooled() const;

 private:
  friend class FlxTween;
  void cancelTweensIn(const void* begin, const void* end);

  FlxRunList<FlxTween> list_;
};

}  // namespace flixel
