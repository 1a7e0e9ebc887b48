#pragma once
#include <array>
#include <functional>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/FlxGamepadInputID.h"
#include "flixel/FlxKey.h"

namespace ui {

class PixelButton;

// Lets the keyboard and the gamepad drive a screen's buttons as the mouse does: one
// button has the focus; a direction moves it to the nearest button ahead that way
// (no wrap-around); confirm presses the focused button; back runs the screen's back
// action; the mouse coming over a button focuses it. Added to the screen after its
// buttons, so a change of focus shows on them from the next step.
//
// The first update, and every update while a confirm or back input that was held when
// the menu appeared is still held, handles no input. An empty button list selects
// nothing and makes every action a no-op.
class MenuNav : public flixel::FlxBasic {
 public:
  // Keeps `buttons` (the screen's buttons, which it owns) in the screen's order and
  // `onBack` (may be empty); takes over each button's onOver callback; focuses button 0.
  MenuNav(std::vector<PixelButton*> buttons, std::function<void()> onBack);

  // At most one action per update: up, down, left, right, confirm, back, the first whose
  // input went down in this step.
  void update(double elapsed) override;
  void destroy() override;

  // Moves the focus flag to button `index`; an index outside the list is ignored.
  void select(int index);
  // Moves the focus along (dx, dy), one of them 0 and the other -1 or 1 (y grows
  // downwards): to the button whose midpoint is ahead (forward distance > 0) with the
  // least forward + 2 * sideways distance from the focused button's midpoint, the
  // earlier in the list on a tie. Stays when none is ahead.
  void move(int dx, int dy);

  // Inputs held while waiting for the release, and those of each action.
  static constexpr std::array<flixel::FlxKey, 4> WAIT_KEYS{flixel::FlxKey::ENTER, flixel::FlxKey::SPACE,
                                                           flixel::FlxKey::ESCAPE, flixel::FlxKey::BACKSPACE};
  static constexpr std::array<flixel::FlxGamepadInputID, 3> WAIT_BUTTONS{
      flixel::FlxGamepadInputID::ACCEPT, flixel::FlxGamepadInputID::START, flixel::FlxGamepadInputID::CANCEL};
  static constexpr std::array<flixel::FlxKey, 2> UP_KEYS{flixel::FlxKey::UP, flixel::FlxKey::W};
  static constexpr std::array<flixel::FlxGamepadInputID, 2> UP_BUTTONS{
      flixel::FlxGamepadInputID::DPAD_UP, flixel::FlxGamepadInputID::LEFT_STICK_DIGITAL_UP};
  static constexpr std::array<flixel::FlxKey, 2> DOWN_KEYS{flixel::FlxKey::DOWN, flixel::FlxKey::S};
  static constexpr std::array<flixel::FlxGamepadInputID, 2> DOWN_BUTTONS{
      flixel::FlxGamepadInputID::DPAD_DOWN, flixel::FlxGamepadInputID::LEFT_STICK_DIGITAL_DOWN};
  static constexpr std::array<flixel::FlxKey, 2> LEFT_KEYS{flixel::FlxKey::LEFT, flixel::FlxKey::A};
  static constexpr std::array<flixel::FlxGamepadInputID, 2> LEFT_BUTTONS{
      flixel::FlxGamepadInputID::DPAD_LEFT, flixel::FlxGamepadInputID::LEFT_STICK_DIGITAL_LEFT};
  static constexpr std::array<flixel::FlxKey, 2> RIGHT_KEYS{flixel::FlxKey::RIGHT, flixel::FlxKey::D};
  static constexpr std::array<flixel::FlxGamepadInputID, 2> RIGHT_BUTTONS{
      flixel::FlxGamepadInputID::DPAD_RIGHT, flixel::FlxGamepadInputID::LEFT_STICK_DIGITAL_RIGHT};
  static constexpr std::array<flixel::FlxKey, 2> CONFIRM_KEYS{flixel::FlxKey::ENTER, flixel::FlxKey::SPACE};
  static constexpr std::array<flixel::FlxGamepadInputID, 2> CONFIRM_BUTTONS{flixel::FlxGamepadInputID::ACCEPT,
                                                                            flixel::FlxGamepadInputID::START};
  static constexpr std::array<flixel::FlxKey, 2> BACK_KEYS{flixel::FlxKey::ESCAPE, flixel::FlxKey::BACKSPACE};
  static constexpr std::array<flixel::FlxGamepadInputID, 1> BACK_BUTTONS{flixel::FlxGamepadInputID::CANCEL};

  // The buttons the focus moves over (not owned); the index breaks ties.
  std::vector<PixelButton*> buttons;
  // Index of the focused button; -1 while none is.
  int selected = -1;
  // The screen's back action; empty: the back input does nothing.
  std::function<void()> onBack;
  // True until the first update in which no confirm or back input is held.
  bool waitForRelease = true;

 private:
  bool valid(int index) const { return index >= 0 && index < static_cast<int>(buttons.size()); }
  // Runs the first action whose input went down in this step.
  void handleInput();
};

}  // namespace ui
