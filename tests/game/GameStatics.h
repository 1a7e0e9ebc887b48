#pragma once
// The game's static state as the program starts. The game never resets it between
// screens; each test that drives the input layer or the HUD does, before and after.
#include "tovrel/ArrowUi.h"
#include "tovrel/Controls.h"

namespace gametest {

// The input layer's device flag and aim state.
inline void resetControls() {
  tovrel::Controls::aim.set(0, 0);
  tovrel::Controls::usingGamepad = false;
  tovrel::Controls::gamepadAim = false;
  tovrel::Controls::aimAngle.reset();
  tovrel::Controls::aimHeldFor = 0;
  tovrel::Controls::lastAimLength = 0;
}

// The input layer and the HUD's highlighted bow.
inline void resetStatics() {
  resetControls();
  tovrel::ArrowUi::currentBow = 0;
}

}  // namespace gametest
