#pragma once

namespace tovrel {

// The game's input layer: bindings, the device switch and aiming.
class Controls {
 public:
  // Runs once per update step, after the step's input is read and before the
  // current screen updates (hooked on the engine's pre-update signal).
  static void update();
};

}  // namespace tovrel
