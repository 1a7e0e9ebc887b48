/*
 * Builds a menu button from a picture painted in code and a caption whose colour follows the
 * state. The constructor loads the picture, centres the caption and colours it once; after that
 * set_status recolours it. Buttons share one cached picture under GRAPHIC_KEY, and updateButton
 * lets the focus hold the highlight against the engine's mouse handling.
 */
#include "ui/PixelButton.h"

#include <cmath>
#include <memory>

#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "openfl/BitmapData.h"
#include "ui/PixelText.h"

namespace ui {

using flixel::FlxButtonState;

PixelButton::PixelButton(double x, double y, const std::string& text, std::function<void()> onClick)
    : FlxTypedButton(x, y, std::move(onClick)) {
  loadGraphic(getGraphic(), true, BUTTON_WIDTH, BUTTON_HEIGHT);
  // Equal alphas leave the text colour alone to tell the states apart.
  labelAlphas = {1.0, 1.0, 1.0, 1.0};

  flixel::FlxBitmapText* caption = PixelText::create(text);
  caption->setAutoSize(false);
  caption->setFieldWidth(static_cast<int>(width));
  caption->setAlignment(flixel::FlxTextAlign::CENTER);

  // Rounding down keeps the shift whole: a caption 11 high in the 20-high button moves floor(4.5)
  // + 1 = 5 pixels.
  const double down = std::floor((height - caption->height) / 2) + 1;
  for (flixel::FlxPoint& offset : labelOffsets) offset.y += down;
  set_label(caption);
  // The engine's constructor set the state before this class existed: colour it now.
  caption->textColor = STYLES[static_cast<std::size_t>(status())].text;
}

void PixelButton::press() { onUp.fire(); }

void PixelButton::updateButton() {
  if (focused && status() == FlxButtonState::HIGHLIGHT && !checkMouseOverlap()) return;
  FlxTypedButton::updateButton();
  // The call is virtual, so the label is recoloured too; PRESSED and DISABLED stay as they are.
  if (focused && status() == FlxButtonState::NORMAL) set_status(FlxButtonState::HIGHLIGHT);
}

int PixelButton::set_status(int status) {
  const int now = FlxTypedButton::set_status(status);
  if (label() != nullptr) label()->textColor = STYLES[static_cast<std::size_t>(now)].text;
  return now;
}

flixel::FlxGraphic* PixelButton::getGraphic() {
  if (flixel::FlxGraphic* cached = flixel::FlxG::bitmap.get(GRAPHIC_KEY)) return cached;
  auto bitmap = std::make_shared<openfl::BitmapData>(static_cast<int>(STYLES.size()) * BUTTON_WIDTH, BUTTON_HEIGHT,
                                                     true, 0x00000000);
  // Frames must follow the order of FlxButtonState: PRESSED, index 2, starts at x = 160.
  for (std::size_t i = 0; i < STYLES.size(); ++i) paintFrame(*bitmap, static_cast<int>(i) * BUTTON_WIDTH, STYLES[i]);
  flixel::FlxGraphic* graphic = flixel::FlxG::bitmap.add(bitmap, false, GRAPHIC_KEY);
  if (graphic != nullptr) graphic->persist = true;
  return graphic;
}

void PixelButton::paintFrame(openfl::BitmapData& bitmap, int x, const PixelButtonStyle& style) {
  constexpr int W = BUTTON_WIDTH;
  constexpr int H = BUTTON_HEIGHT;
  bitmap.fillRect({double(x), 0, W, H}, style.outline);
  bitmap.fillRect({double(x + 1), 1, W - 2, H - 2}, style.face);
  bitmap.fillRect({double(x + 1), 1, W - 2, 1}, style.light);
  bitmap.fillRect({double(x + 1), 1, 1, H - 2}, style.light);
  // Shadow is painted after light so that it wins the two corners they share.
  bitmap.fillRect({double(x + 1), H - 2, W - 2, 1}, style.shadow);
  bitmap.fillRect({double(x + W - 2), 1, 1, H - 2}, style.shadow);
  for (const int cx : {x, x + W - 1}) {
    for (const int cy : {0, H - 1}) bitmap.setPixel32(cx, cy, 0x00000000);
  }
}

}  // namespace ui
