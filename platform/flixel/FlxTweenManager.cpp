/*
 * Makes tweens on objects taken from a run list and cancels them by the address of the fields they
 * move. The single-field and list forms of tween() both end in the span form, which sets the tween
 * up, lists it and returns its handle. Stepping, clearing and counting are left to the list.
 */
#include "flixel/FlxTweenManager.h"

#include <memory>

#include "flixel/FlxG.h"
#include "lime/Log.h"

namespace flixel {

FlxTweenManager::~FlxTweenManager() = default;

FlxTween::Handle FlxTweenManager::tween(double* target, double to, double duration, TweenOptions options) {
  const FlxTween::Property one[] = {{target, to}};
  return tween(std::span<const FlxTween::Property>(one), duration, std::move(options));
}

FlxTween::Handle FlxTweenManager::tween(std::initializer_list<FlxTween::Property> properties, double duration,
                                        TweenOptions options) {
  return tween(std::span<const FlxTween::Property>(properties.begin(), properties.size()), duration,
               std::move(options));
}

FlxTween::Handle FlxTweenManager::tween(std::span<const FlxTween::Property> properties, double duration,
                                        TweenOptions options) {
  FlxTween& made = list_.obtain([] { return std::unique_ptr<FlxTween>(new FlxTween()); });
  // One log line covers all null targets of the call. A tween left with no field still runs its
  // duration and calls onComplete.
  if (made.begin(this, FlxG::state, properties, duration, std::move(options)) > 0) {
    lime::trace("flixel/FlxTweenManager", __LINE__, "Tween of a null field skipped");
  }
  list_.relist(made);
  return FlxTween::Handle(made);
}

void FlxTweenManager::update(double elapsed) { list_.update(elapsed, "flixel/FlxTweenManager"); }

void FlxTweenManager::clear() { list_.clear(); }

void FlxTweenManager::clearExcept(const FlxState* keep) { list_.clearExcept(keep); }

// The range spans exactly one double, so tweens of neighbouring fields go on.
void FlxTweenManager::cancelTweensOf(const double* target) { cancelTweensIn(target, target + 1); }

void FlxTweenManager::cancelTweensIn(const void* begin, const void* end) {
  // cancel() only sets flags, so the list stays unchanged during the walk. A finished PERSIST
  // tween is not marked cancelled and so stays out of reuse.
  for (FlxTween* tween : list_.running()) {
    if (tween->moves(begin, end)) tween->cancel();
  }
}

std::size_t FlxTweenManager::activeCount() const { return list_.activeCount(); }

std::size_t FlxTweenManager::pooled() const { return list_.pooled(); }

}  // namespace flixel
