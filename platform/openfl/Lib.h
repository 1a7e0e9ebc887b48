#pragma once

namespace openfl {

class MovieClip;

// Process-wide display-list handles.
class Lib {
 public:
  // The root clip of the stage made last (the stage's first child); null when that
  // stage has gone.
  static inline MovieClip* current = nullptr;
};

}  // namespace openfl
