#include "flixel/FlxTweenManager.h"

#include <algorithm>
#include <iterator>

#include "lime/Log.h"

namespace flixel {

FlxTweenManager::~FlxTweenManager() = default;

FlxTween* FlxTweenManager::tween(double* target, double to, double duration, TweenOptions options) {
  return tween(std::vector<FlxTween::Property>{{target, to}}, duration, std::move(options));
}

FlxTween* FlxTweenManager::tween(std::vector<FlxTween::Property> properties, double duration,
                                 TweenOptions options) {
  const auto nulls = std::erase_if(properties, [](const FlxTween::Property& p) { return p.first == nullptr; });
  if (nulls > 0) lime::trace("flixel/FlxTweenManager", __LINE__, "Tween of a null field skipped");
  if (options.ease == nullptr) options.ease = FlxEase::linear;
  return adopt(std::unique_ptr<FlxTween>(new FlxTween(*this, std::move(properties), duration, std::move(options))));
}

FlxTween* FlxTweenManager::adopt(std::unique_ptr<FlxTween> tween) {
  FlxTween* const raw = tween.get();
  owned_.push_back(std::move(tween));
  relist(*raw);
  return raw;
}

void FlxTweenManager::relist(FlxTween& tween) {
  if (tween.listed_) return;
  tween.listed_ = true;
  running_.push_back(&tween);
}

void FlxTweenManager::update(double elapsed) {
  if (updating_) {
    lime::trace("flixel/FlxTweenManager", __LINE__, "Nested tween update ignored");
    return;
  }
  updating_ = true;
  const double step = std::max(elapsed, 0.0);
  // Index loop: callbacks may append to running_ or clear it; what they add waits a step.
  const std::size_t count = running_.size();
  const unsigned clears = clears_;
  for (std::size_t i = 0; i < count && clears == clears_; ++i) running_[i]->update(step);
  std::erase_if(running_, [](FlxTween* t) {
    if (!t->finished) return false;
    t->listed_ = false;
    return true;
  });
  updating_ = false;
  dropped_.clear();
}

void FlxTweenManager::clear() {
  // Detached, so that a callback restarting a cleared tween cannot list it again.
  for (auto& tween : owned_) {
    tween->active = false;
    tween->listed_ = false;
    tween->manager_ = nullptr;
  }
  running_.clear();
  ++clears_;
  if (updating_) std::move(owned_.begin(), owned_.end(), std::back_inserter(dropped_));
  owned_.clear();
}

void FlxTweenManager::cancelTweensOf(const double* target) { cancelTweensIn(target, target + 1); }

void FlxTweenManager::cancelTweensIn(const void* begin, const void* end) {
  for (FlxTween* tween : running_) {
    if (tween->moves(begin, end)) tween->cancel();
  }
}

std::size_t FlxTweenManager::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(), [](const FlxTween* t) { return !t->finished; }));
}

}  // namespace flixel
