#pragma once
#include <string>
#include <string_view>

#include "flixel/FlxBitmapText.h"

namespace ui {

// Makes every text the game shows: the engine's built-in pixel font, unsmoothed,
// enlarged by a whole factor. Nothing makes an instance.
class PixelText {
 public:
  PixelText() = delete;

  // A new white text in the current screen's store, its top-left at (x, y) in world
  // pixels, scaled by `size` with its hitbox the scaled size. The caller adds it to a
  // screen or group. A null `text` is the empty text.
  static flixel::FlxBitmapText* create(const char* text = nullptr, double x = 0, double y = 0, int size = 1);
  static flixel::FlxBitmapText* create(const std::string& text, double x = 0, double y = 0, int size = 1);

 private:
  static flixel::FlxBitmapText* make(std::string_view text, double x, double y, int size);
};

}  // namespace ui
