#include "flixel/FlxTween.h"

#include <algorithm>
#include <functional>

#include "flixel/FlxTweenManager.h"

namespace flixel {

namespace {

// Steps summed in doubles miss the duration by a few ulps either way (180 steps of 1/60 s
// make 2.9999999999999942 s); a run this close to its end counts as done.
constexpr double END_TOLERANCE = 1e-9;
// Every tween has room for this many fields, so a reused one allocates nothing for them.
constexpr std::size_t RESERVED_CHANNELS = 4;

}  // namespace

FlxTween::Handle FlxTween::tween(double* target, double to, double duration, TweenOptions options) {
  return globalManager().tween(target, to, duration, std::move(options));
}

FlxTween::Handle FlxTween::tween(std::span<const Property> properties, double duration, TweenOptions options) {
  return globalManager().tween(properties, duration, std::move(options));
}

FlxTween::Handle FlxTween::tween(std::initializer_list<Property> properties, double duration,
                                 TweenOptions options) {
  return globalManager().tween(std::span<const Property>(properties.begin(), properties.size()), duration, std::move(options));
}

FlxTweenManager& FlxTween::globalManager() {
  static FlxTweenManager manager;
  return manager;
}

void FlxTween::cancelTweensOf(const double* target) { globalManager().cancelTweensOf(target); }

std::size_t FlxTween::begin(FlxTweenManager* manager, const FlxState* screen,
                            std::span<const Property> properties, double newDuration, TweenOptions newOptions) {
  std::size_t skipped = 0;
  channels_.clear();
  channels_.reserve(std::max(properties.size(), RESERVED_CHANNELS));
  for (const auto& [target, to] : properties) {
    if (target == nullptr) {
      ++skipped;
      continue;
    }
    channels_.push_back({target, 0, to});
  }
  active = true;
  finished = false;
  cancelled = false;
  percent = 0;
  duration = newDuration;
  executions = 0;
  backward = false;
  options = std::move(newOptions);
  if (options.ease == nullptr) options.ease = FlxEase::linear;
  delay_ = options.startDelay;
  time_ = 0;
  started_ = false;
  manager_ = manager;
  screen_ = screen;
  return skipped;
}

FlxTween& FlxTween::standIn() {
  static FlxTween inert;
  inert.begin(nullptr, nullptr, {}, 0, {});
  inert.active = false;
  inert.finished = true;
  return inert;
}

void FlxTween::cancel() {
  active = false;
  if (finished) return;
  finished = true;
  cancelled = true;
}

void FlxTween::start() {
  active = true;
  finished = false;
  cancelled = false;
  backward = false;
  started_ = false;
  percent = 0;
  time_ = 0;
  delay_ = options.startDelay;
  if (manager_ != nullptr) manager_->list_.relist(*this);
}

bool FlxTween::moves(const void* begin, const void* end) const {
  const std::less<const void*> before;
  for (const Channel& c : channels_) {
    if (!before(c.target, begin) && before(c.target, end)) return true;
  }
  return false;
}

void FlxTween::update(double elapsed) {
  if (!active || finished || !waitDelay(elapsed)) return;
  if (!started_) readStarts();
  time_ += elapsed;
  if (!(duration > 0) || time_ >= duration - END_TOLERANCE) {
    endRun();
    return;
  }
  percent = time_ / duration;
  apply(options.ease(backward ? 1 - percent : percent));
}

// Counts down the delay; true once it is over, with `elapsed` cut to what is left of the step.
bool FlxTween::waitDelay(double& elapsed) {
  if (delay_ <= 0) return true;
  delay_ -= elapsed;
  if (delay_ > 0) return false;
  elapsed = -delay_;
  delay_ = 0;
  return true;
}

void FlxTween::readStarts() {
  for (Channel& c : channels_) c.start = *c.target;
  started_ = true;
}

void FlxTween::apply(double share) {
  for (const Channel& c : channels_) *c.target = c.start + (c.to - c.start) * share;
}

// Sets every field exactly to its end (the targets) or its start values.
void FlxTween::place(bool atEnd) {
  for (const Channel& c : channels_) *c.target = atEnd ? c.to : c.start;
}

void FlxTween::endRun() {
  place(!backward);
  percent = 1;
  ++executions;
  const TweenType type = options.type;
  if (type == TweenType::LOOPING || type == TweenType::PINGPONG) {
    // One run per step at most, so a zero duration cannot spin.
    time_ = 0;
    delay_ = options.loopDelay;
    if (type == TweenType::PINGPONG) backward = !backward;
  } else {
    active = false;
    finished = true;
  }
  // A copy, so the callback may replace the tween's own callback while it runs.
  const auto onComplete = options.onComplete;
  if (onComplete) onComplete(*this);
}

}  // namespace flixel
