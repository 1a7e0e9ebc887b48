#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "flixel/FlxBitmapText.h"
#include "flixel/FlxButton.h"

namespace flixel {
class FlxGraphic;
}
namespace openfl {
class BitmapData;
}

namespace ui {

// The colours of one button state, 32-bit ARGB.
struct PixelButtonStyle {
  std::uint32_t outline = 0;
  std::uint32_t shadow = 0;
  std::uint32_t face = 0;
  std::uint32_t text = 0;
  std::uint32_t light = 0;
};

// The button of every menu screen: 80x20 pixels in browns and gold, painted in code, one
// frame per button state, with a centred pixel-font label. Besides the engine's mouse
// handling it carries the keyboard and gamepad focus (`focused`, written by MenuNav): a
// focused button is at least highlighted whenever the mouse is not pressing it.
class PixelButton : public flixel::FlxTypedButton<flixel::FlxBitmapText> {
 public:
  static constexpr int BUTTON_WIDTH = 80;
  static constexpr int BUTTON_HEIGHT = 20;
  // Key of the painted picture in FlxG::bitmap.
  static constexpr const char* GRAPHIC_KEY = "ui.PixelButton";
  // The colours of each state, indexed by FlxButtonState. In PRESSED the light and the
  // shadow swap roles, so the bevel looks pushed in.
  static constexpr std::array<PixelButtonStyle, flixel::FlxButtonState::COUNT> STYLES{{
      {0xFF1B0C03, 0xFF4A2006, 0xFF7A3A10, 0xFFF3E2C0, 0xFFA85A22},  // NORMAL
      {0xFFFFCC33, 0xFF6A300C, 0xFFB0561A, 0xFFFFFFFF, 0xFFE08A40},  // HIGHLIGHT
      {0xFFFFCC33, 0xFF8A4416, 0xFF5A2808, 0xFFE8C890, 0xFF3A1804},  // PRESSED
      {0xFF2A2A2A, 0xFF404040, 0xFF5A5A5A, 0xFF9A9A9A, 0xFF707070},  // DISABLED
  }};

  // A button with its top-left at (x, y), world pixels, showing `text`; `onClick` runs
  // when it is clicked or pressed (may be empty).
  explicit PixelButton(double x = 0, double y = 0, const std::string& text = "", std::function<void()> onClick = {});

  // Fires the release event as a click would: its callback when there is one, then its
  // sound from the start when one is set. The state does not change.
  void press();

  // Skips the engine's handling while focused, highlighted and not under the mouse (the
  // focus keeps the highlight); otherwise runs it and raises a focused NORMAL button to
  // HIGHLIGHT.
  void updateButton() override;
  // The engine's set_status, then the label takes the state's text colour.
  int set_status(int status) override;

  // The picture of all four frames side by side (320x20), from the cache; painted and
  // cached as persistent on first use (and again after an engine reset).
  static flixel::FlxGraphic* getGraphic();
  // Paints one 80x20 frame with its left edge at `x`: a one-pixel outline with
  // transparent corners around a face with a one-pixel bevel, light at the top and left,
  // shadow at the bottom and right (the two bevel corners where they meet are shadow).
  static void paintFrame(openfl::BitmapData& bitmap, int x, const PixelButtonStyle& style);

  // The keyboard and gamepad focus; written by MenuNav only.
  bool focused = false;
};

}  // namespace ui
