#pragma once

namespace flixel {

// The engine clock: seconds of game time run so far, advanced by FlxGame by one
// step length per update step. Sounds and other timed things read it instead of
// the wall clock, so their state is the same with or without a device.
class FlxClock {
 public:
  static double now() { return seconds_; }
  static void advance(double seconds) { seconds_ += seconds; }
  static void reset() { seconds_ = 0; }

 private:
  static inline double seconds_ = 0;
};

}  // namespace flixel
