/*
 * Moves one focus among a screen's buttons and turns key and gamepad presses into focus moves,
 * button presses or the back action. Mouse hovering and directions both end in select(), which
 * keeps selected and the buttons' focused flags in step. Input is ignored until the keys held at
 * the start are let go.
 */
#include "ui/MenuNav.h"

#include <cmath>
#include <limits>
#include <utility>

#include "tovrel/Controls.h"
#include "ui/PixelButton.h"

namespace ui {

using tovrel::Controls;

MenuNav::MenuNav(std::vector<PixelButton*> buttons, std::function<void()> onBack)
    : buttons(std::move(buttons)), onBack(std::move(onBack)) {
  for (std::size_t i = 0; i < this->buttons.size(); ++i) {
    // The index is copied into each callback, because i changes as the loop goes on.
    this->buttons[i]->onOver.callback = [this, index = static_cast<int>(i)] { select(index); };
  }
  select(0);
}

void MenuNav::update(double elapsed) {
  FlxBasic::update(elapsed);
  if (buttons.empty()) return;
  if (waitForRelease) {
    // Without this wait, the press that opened the menu could also act in it. The update that sees
    // the release still returns, so actions start one update later.
    waitForRelease = Controls::pressed(WAIT_KEYS, WAIT_BUTTONS);
    return;
  }
  handleInput();
}

void MenuNav::handleInput() {
  if (Controls::justPressed(UP_KEYS, UP_BUTTONS)) {
    move(0, -1);
  } else if (Controls::justPressed(DOWN_KEYS, DOWN_BUTTONS)) {
    move(0, 1);
  } else if (Controls::justPressed(LEFT_KEYS, LEFT_BUTTONS)) {
    move(-1, 0);
  } else if (Controls::justPressed(RIGHT_KEYS, RIGHT_BUTTONS)) {
    move(1, 0);
  } else if (Controls::justPressed(CONFIRM_KEYS, CONFIRM_BUTTONS)) {
    if (valid(selected)) buttons[static_cast<std::size_t>(selected)]->press();
  } else if (onBack && Controls::justPressed(BACK_KEYS, BACK_BUTTONS)) {
    onBack();
  }
}

void MenuNav::destroy() {
  // With the list empty, a hover callback that still fires finds no valid index and does nothing.
  buttons.clear();
  selected = -1;
  onBack = nullptr;
  FlxBasic::destroy();
}

void MenuNav::select(int index) {
  if (!valid(index)) return;
  // The old flag is cleared before the new one is set, so selecting the focused button again
  // leaves it focused.
  if (valid(selected)) buttons[static_cast<std::size_t>(selected)]->focused = false;
  selected = index;
  buttons[static_cast<std::size_t>(index)]->focused = true;
}

void MenuNav::move(int dx, int dy) {
  if (!valid(selected)) return;
  const flixel::FlxPoint origin = buttons[static_cast<std::size_t>(selected)]->getMidpoint();
  double bestScore = std::numeric_limits<double>::infinity();
  int best = -1;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (i == selected) continue;
    const flixel::FlxPoint v = buttons[static_cast<std::size_t>(i)]->getMidpoint() - origin;
    const double forward = dx * v.x + dy * v.y;
    if (forward <= 0) continue;
    // Moving right, a button 100 ahead and level scores 100, while one 50 ahead and 40 to the side
    // scores 2 * 40 + 50 = 130, so the first wins.
    const double score = 2 * std::abs(dy * v.x - dx * v.y) + forward;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  if (best >= 0) select(best);
}

}  // namespace ui
