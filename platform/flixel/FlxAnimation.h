#pragma once
#include <string>
#include <vector>

namespace flixel {

// A named run of sprite-sheet frames shown at a fixed rate. Frame numbers index the
// sprite's frames; `curFrame` indexes `frames`.
class FlxAnimation {
 public:
  // `frameRate` in frames per second; 0 or less holds the first frame shown.
  FlxAnimation(std::string name, std::vector<int> frames, double frameRate = 30, bool looped = true);

  // Starts the animation. Without `force`, an animation that is running in the same
  // direction just continues (and is unpaused). `frame` is the position to start at
  // (counted from the end when `reversed`); a negative one picks a random position.
  void play(bool force = false, bool reversed = false, int frame = 0);
  // Advances by `elapsed` seconds. Each frame shows for 1/frameRate s; a looped
  // animation wraps to its start, another one is `finished` once its last frame has
  // shown for its full time. Returns true when the shown frame changed.
  bool update(double elapsed);
  // finished and paused.
  void stop();
  void pause() { paused = true; }
  void resume() { paused = false; }
  // Moves to position `index` of `frames` (clamped to the run).
  void setCurFrame(int index);

  // The sprite-sheet frame number shown now (0 for an empty run).
  int frameIndex() const;
  int numFrames() const { return static_cast<int>(frames.size()); }
  // Seconds each frame shows; 0 when the rate is 0 or less.
  double delay() const { return frameRate > 0 ? 1.0 / frameRate : 0; }

  std::string name;
  std::vector<int> frames;
  double frameRate = 30;
  bool looped = true;
  bool reversed = false;
  bool paused = true;
  bool finished = true;
  int curFrame = 0;

 private:
  void advance();
  double frameTimer_ = 0;
};

}  // namespace flixel
