/*
 * play sets the direction and start position of a frame run and clears the timer. update then
 * turns elapsed seconds into whole steps, and advance moves one position for each, wrapping or
 * finishing at the end. Finished and paused both block update, so a stopped run needs play to move
 * again.
 */
#include "flixel/FlxAnimation.h"

#include <algorithm>

#include "flixel/FlxG.h"

namespace flixel {

FlxAnimation::FlxAnimation(std::string name, std::vector<int> frames, double frameRate, bool looped)
    : name(std::move(name)), frames(std::move(frames)), frameRate(frameRate), looped(looped) {}

void FlxAnimation::play(bool force, bool reversedPlay, int frame) {
  if (!force && !finished && reversed == reversedPlay) {
    paused = false;
    return;
  }
  reversed = reversedPlay;
  paused = false;
  frameTimer_ = 0;
  finished = delay() == 0 || frames.empty();
  const int last = std::max(numFrames() - 1, 0);
  if (frame < 0) frame = FlxG::random.randomInt(0, last);
  frame = std::min(frame, last);
  // Reversed start positions count from the end: with 4 frames, frame 1 starts at position 2.
  setCurFrame(reversed ? last - frame : frame);
}

bool FlxAnimation::update(double elapsed) {
  const double step = delay();
  if (step == 0 || finished || paused || frames.empty()) return false;
  const int before = curFrame;
  frameTimer_ += elapsed;
  // A small tolerance so that n steps of exactly 1/frameRate advance n frames.
  while (frameTimer_ >= step - 1e-9 && !finished) {
    // The remainder stays in the timer: 0.25 s at 10 frames per second advances twice and keeps
    // 0.05 s.
    frameTimer_ -= step;
    advance();
  }
  return curFrame != before;
}

void FlxAnimation::advance() {
  const int last = numFrames() - 1;
  const int end = reversed ? 0 : last;
  if (curFrame == end) {
    if (looped) {
      curFrame = reversed ? last : 0;
    } else {
      finished = true;
    }
    return;
  }
  curFrame += reversed ? -1 : 1;
}

void FlxAnimation::stop() {
  finished = true;
  paused = true;
}

void FlxAnimation::setCurFrame(int index) { curFrame = std::clamp(index, 0, std::max(numFrames() - 1, 0)); }

int FlxAnimation::frameIndex() const {
  if (frames.empty()) return 0;
  return frames[static_cast<std::size_t>(std::clamp(curFrame, 0, numFrames() - 1))];
}

}  // namespace flixel
