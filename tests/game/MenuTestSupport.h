#pragma once
// What the menu screens' tests share: the input layer's start state, key taps and a
// look at a drawn button.
#include <cstdint>
#include <functional>

#include "game/GameStatics.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxState.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "tovrel/Controls.h"
#include "ui/PixelButton.h"

namespace menutest {

using gametest::resetControls;

// A key pressed for one step and released in the next.
inline void tapKey(testsupport::Harness& h, flixel::FlxKey key) {
  testsupport::sendKey(key, true);
  h.step();
  testsupport::sendKey(key, false);
  h.step();
}

// The pointer moved to the middle of `button` for the next step.
inline void pointAt(const ui::PixelButton& button) {
  testsupport::sendMouseMove(float(button.x + button.width / 2), float(button.y + button.height / 2));
}

// The `n`th member of the current screen that is a T (0 the first), or null.
template <class T>
T* findMember(int n = 0) {
  if (flixel::FlxG::state == nullptr) return nullptr;
  for (flixel::FlxBasic* member : flixel::FlxG::state->members) {
    if (T* found = dynamic_cast<T*>(member); found != nullptr && n-- == 0) return found;
  }
  return nullptr;
}

// Where the pixels of colour `rgb` lie inside the button at (x, y) on the last drawn
// frame: the leftmost and rightmost columns and the top row, relative to the button;
// all -1 when there are none.
struct LabelBox {
  int left = -1;
  int right = -1;
  int top = -1;
};
inline LabelBox findColour(testsupport::Harness& h, int x, int y, std::uint32_t rgb) {
  LabelBox box;
  for (int row = 0; row < ui::PixelButton::BUTTON_HEIGHT; ++row) {
    for (int column = 0; column < ui::PixelButton::BUTTON_WIDTH; ++column) {
      if (h.pixel(x + column, y + row) != (rgb & 0xFFFFFF)) continue;
      if (box.top < 0) box.top = row;
      if (box.left < 0 || column < box.left) box.left = column;
      if (column > box.right) box.right = column;
    }
  }
  return box;
}

}  // namespace menutest
