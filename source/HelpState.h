#pragma once
#include <array>
#include <cstdint>

#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTypedGroup.h"

// The instructions picture and a "Back" button to the title screen. While the gamepad
// is the device in use, an overlay of two panels listing the gamepad controls covers the
// picture; it follows the device from one step to the next.
class HelpState : public flixel::FlxState {
 public:
  HelpState() = default;

  // The members' updates, then the overlay shows exactly while the gamepad is in use.
  void update(double elapsed) override;
  // The picture, the overlay, the "Back" button at (105, 15) and a menu navigation over
  // it whose back input is backMenu.
  void create() override;

  // Builds gamepadHelp (the large panel, its eight lines, the small panel, its line),
  // shown or hidden for the device in use, and adds it.
  void createGamepadHelp();
  // Back to the title screen; the music is left alone.
  void backMenu();

  static constexpr std::uint32_t PANEL_COLOR = 0xFFDD7E6B;
  static constexpr std::uint32_t TEXT_COLOR = 0xFF222222;
  // The lines of the large panel, top to bottom; each at (33, 70 + 40 * i), size 2.
  static constexpr std::array<const char*, 8> LINES{
      "Right Stick: Aim bow",
      "Right Trigger: Hold to charge up bow. Release to fire",
      "Left Trigger / A: Jump",
      "Left Stick / D-Pad: Move Jim (the player)",
      "Left Stick / D-Pad: Move Jim (the bird) when deployed",
      "Y: Deploy and collect Jim (the bird)",
      "Start: Back to menu",
      "Back: Give up",
  };
  // The line of the small panel.
  static constexpr const char* BOW_LINE = "LB / RB: Change bow";

  // The overlay (a member of this screen).
  flixel::FlxTypedGroup<flixel::FlxSprite>* gamepadHelp = nullptr;
};
