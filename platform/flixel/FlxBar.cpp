/*
 * Draws a bound number as a filled strip. Each update copies the parent's field into value, and
 * draw turns it into a width through fillShare. Rectangles go to the camera from back to front, so
 * later ones cover earlier ones.
 */
#include "flixel/FlxBar.h"

#include <algorithm>
#include <utility>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"

namespace flixel {

FlxBar::FlxBar(double x, double y, FlxBarFillDirection direction, int width, int height, const FlxObject* parentRef,
               double FlxObject::*variable, double min, double max, bool showBorder)
    : FlxSprite(x, y), fillDirection(direction), showBorder(showBorder), parent(parentRef), parentVariable(variable) {
  const double w = std::max(width, 0);
  const double h = std::max(height, 0);
  setSize(w, h);
  frameWidth = static_cast<int>(w);
  frameHeight = static_cast<int>(h);
  origin.set(w / 2, h / 2);
  setSolid(false);
  moves = false;
  // Comes last because setRange reads the bound value at once, through the binding set in the
  // initializer list.
  setRange(min, max);
}

void FlxBar::setRange(double newMin, double newMax) {
  if (newMax < newMin) std::swap(newMin, newMax);
  min = newMin;
  max = newMax;
  readValue();
}

void FlxBar::readValue() {
  if (parent != nullptr && parentVariable != nullptr) value = parent->*parentVariable;
}

void FlxBar::update(double elapsed) {
  readValue();
  FlxSprite::update(elapsed);
}

double FlxBar::fillShare() const {
  // Written so that a NaN value shows empty rather than reaching the drawing.
  if (!(value > min)) return max == min && value == min ? 1 : 0;
  // Also catches a larger value when max equals min, so the division below never has a zero
  // divisor.
  if (!(value < max)) return 1;
  return (value - min) / (max - min);
}

void FlxBar::draw() {
  FlxCamera* camera = FlxG::camera;
  if (camera == nullptr || alpha <= 0) return;
  const FlxPoint at = getScreenPosition(camera);
  if (showBorder) camera->drawRect({at.x - 1, at.y - 1, width + 2, height + 2}, BORDER_COLOR);
  camera->drawRect({at.x, at.y, width, height}, EMPTY_COLOR);
  // A value of 25 in a range of 0 to 100 fills 20 of an 80 wide bar.
  const double filled = width * fillShare();
  if (filled > 0) camera->drawRect({at.x, at.y, filled, height}, FILLED_COLOR);
}

}  // namespace flixel
