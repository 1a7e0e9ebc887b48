/*
 * Both create overloads turn their text into a string_view and hand it to make, which builds and
 * scales the label.
 */
#include "ui/PixelText.h"

#include "flixel/FlxBitmapFont.h"
#include "flixel/FlxG.h"

namespace ui {

flixel::FlxBitmapText* PixelText::create(const char* text, double x, double y, int size) {
  // A string_view must not be built from a null pointer.
  return make(text != nullptr ? std::string_view(text) : std::string_view(), x, y, size);
}

flixel::FlxBitmapText* PixelText::create(const std::string& text, double x, double y, int size) {
  return make(text, x, y, size);
}

flixel::FlxBitmapText* PixelText::make(std::string_view text, double x, double y, int size) {
  auto* label = flixel::FlxG::make<flixel::FlxBitmapText>(x, y, text, flixel::FlxBitmapFont::getDefaultFont());
  label->useTextColor = true;
  label->textColor = 0xFFFFFFFF;
  label->antialiasing = false;
  label->scale.set(size, size);
  // Must follow the scaling, as the hitbox is computed from it.
  label->updateHitbox();
  return label;
}

}  // namespace ui
