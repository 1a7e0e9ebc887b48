#include "flixel/FlxTimer.h"

#include <algorithm>

#include "flixel/FlxTimerManager.h"

namespace flixel {

namespace {

// Steps summed in doubles miss the loop time by a few ulps either way (180 steps of 1/60 s
// make 2.9999999999999942 s); a loop this close to its end counts as done.
constexpr double END_TOLERANCE = 1e-9;

}  // namespace

FlxTimer::Handle FlxTimer::start(double time, Callback onComplete, int loops) {
  return globalManager().start(time, std::move(onComplete), loops);
}

FlxTimerManager& FlxTimer::globalManager() {
  static FlxTimerManager manager;
  return manager;
}

void FlxTimer::begin(FlxTimerManager* manager, const FlxState* screen, double newTime, Callback callback,
                     int loopCount) {
  time = newTime;
  loops = loopCount;
  onComplete = std::move(callback);
  active = true;
  finished = false;
  elapsedLoops = 0;
  elapsedTime = 0;
  progress = 0;
  ++restarts_;
  manager_ = manager;
  screen_ = screen;
}

FlxTimer& FlxTimer::standIn() {
  static FlxTimer inert;
  inert.begin(nullptr, nullptr, 0, nullptr, 1);
  inert.active = false;
  inert.finished = true;
  inert.elapsedLoops = 1;
  inert.progress = 1;
  return inert;
}

void FlxTimer::cancel() {
  active = false;
  finished = true;
}

void FlxTimer::reset(double newTime) {
  if (newTime >= 0) time = newTime;
  active = true;
  finished = false;
  elapsedLoops = 0;
  elapsedTime = 0;
  progress = 0;
  ++restarts_;
  if (manager_ != nullptr) manager_->list_.relist(*this);
}

int FlxTimer::loopsLeft() const { return loops <= 0 ? -1 : std::max(loops - elapsedLoops, 0); }

double FlxTimer::timeLeft() const { return finished ? 0 : std::max(time - elapsedTime, 0.0); }

void FlxTimer::update(double elapsed) {
  if (!active || finished) return;
  elapsedTime += elapsed;
  const unsigned restarts = restarts_;
  while (active && !finished && restarts == restarts_ && dueLoop()) {
    completeLoop();
    // A zero-length loop runs once per step, never without end.
    if (time <= 0) break;
  }
  if (restarts == restarts_ && !finished) progress = time > 0 ? std::clamp(elapsedTime / time, 0.0, 1.0) : 0;
}

bool FlxTimer::dueLoop() const { return elapsedTime >= time - END_TOLERANCE; }

void FlxTimer::completeLoop() {
  elapsedTime = time > 0 ? elapsedTime - time : 0;
  ++elapsedLoops;
  if (loops > 0 && elapsedLoops >= loops) {
    active = false;
    finished = true;
    elapsedTime = 0;
    progress = 1;
  }
  // A copy, so the callback may replace the timer's own callback while it runs.
  const Callback callback = onComplete;
  if (callback) callback(*this);
}

}  // namespace flixel
