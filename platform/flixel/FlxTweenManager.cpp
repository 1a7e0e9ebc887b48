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
  return list_.adopt(std::unique_ptr<FlxTween>(new FlxTween(*this, std::move(properties), duration, std::move(options))));
}

void FlxTweenManager::update(double elapsed) { list_.update(elapsed, "flixel/FlxTweenManager"); }

void FlxTweenManager::clear() { list_.clear(); }

void FlxTweenManager::cancelTweensOf(const double* target) { cancelTweensIn(target, target + 1); }

void FlxTweenManager::cancelTweensIn(const void* begin, const void* end) {
  for (FlxTween* tween : list_.running()) {
    if (tween->moves(begin, end)) tween->cancel();
  }
}

std::size_t FlxTweenManager::activeCount() const { return list_.activeCount(); }

}  // namespace flixel
