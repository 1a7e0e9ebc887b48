#pragma once
#include <cstdint>

#include "flixel/FlxBarFillDirection.h"
#include "flixel/FlxSprite.h"

namespace flixel {

// A bar that shows a value of another object as a filled share of its width, such as
// a character's health. It reads the value itself on each update through a typed
// binding (the parent and a pointer to one of its double fields), clamps it to the
// range and draws two plain rectangles (the empty back, then the fill) straight
// through the camera: nothing is uploaded per frame. Its origin is its centre.
//
// Colours, chosen to read on every level's backdrop (pale lavender, green and grey
// hills under gradients from dark blue, dark green and navy): an opaque dark grey back,
// lighter than the darkest skies and far darker than the hills, and a saturated red fill
// that stands apart from both by hue and brightness.
class FlxBar : public FlxSprite {
 public:
  static constexpr std::uint32_t EMPTY_COLOR = 0xFF383838;
  static constexpr std::uint32_t FILLED_COLOR = 0xFFE0201C;
  // The border's colour, one pixel wide around the bar, when it is shown.
  static constexpr std::uint32_t BORDER_COLOR = 0xFF000000;

  // A `width` x `height` bar with its top-left corner at (x, y), showing
  // `parentRef->*variable` between `min` and `max`. A null parent or variable shows
  // `value` as set by hand. The value is first read here.
  FlxBar(double x, double y, FlxBarFillDirection direction, int width, int height, const FlxObject* parentRef,
         double FlxObject::*variable, double min, double max, bool showBorder = false);

  // The shown range; the value is read again at once. max below min swaps them.
  void setRange(double newMin, double newMax);
  // Reads the bound value (when bound), then the sprite's own update.
  void update(double elapsed) override;
  // The back over the whole bar, then the fill from the left, in the camera's view.
  void draw() override;

  // Share of the range filled, 0 to 1: (value - min) / (max - min), clamped; when max
  // equals min, 1 for a value at or above them and 0 below.
  double fillShare() const;

  FlxBarFillDirection fillDirection = FlxBarFillDirection::LEFT_TO_RIGHT;
  // The value last read (not clamped; the fill is).
  double value = 0;
  double min = 0;
  double max = 100;
  bool showBorder = false;
  // The bound object; the bar does not own it and must not outlive it (a character's
  // bar is made in the same store as the character).
  const FlxObject* parent = nullptr;
  double FlxObject::*parentVariable = nullptr;

 private:
  void readValue();
};

}  // namespace flixel
