#pragma once
#include <memory>
#include <vector>

#include "flixel/FlxColor.h"

namespace openfl {
class BitmapData;
}

namespace flixel {

class FlxSprite;

// Pictures filled with a colour gradient, made once (no per-frame work).
class FlxGradient {
 public:
  FlxGradient() = delete;

  // A width x height picture whose colour runs through `colors` (ARGB, evenly spaced)
  // in the direction `rotation` (degrees clockwise from "left to right"; 90 puts the
  // first colour along the top edge and the last along the bottom edge). The run is
  // cut into bands `chunkSize` pixels deep, each one colour: the first band is exactly
  // the first colour, the last band exactly the last. `interpolate` blends the
  // channel values directly; false blends in linear light (gamma-correct), which
  // keeps the middle of a dark-to-light run brighter. No colours give a transparent
  // picture; a bad size gives an empty one; both log a line.
  static std::shared_ptr<openfl::BitmapData> createGradientBitmapData(int width, int height,
                                                                      const std::vector<FlxColor>& colors,
                                                                      int chunkSize = 1, int rotation = 90,
                                                                      bool interpolate = true);
  // A sprite at (0, 0) made through FlxG::make showing such a picture, cached in FlxG::bitmap under a fresh key.
  static FlxSprite* createGradientFlxSprite(int width, int height, const std::vector<FlxColor>& colors,
                                            int chunkSize = 1, int rotation = 90, bool interpolate = true);
  // The colours of `length` bands from the first colour to the last (the colour table
  // of a gradient run `length` bands deep).
  static std::vector<FlxColor> createGradientArray(int length, const std::vector<FlxColor>& colors,
                                                   bool interpolate = true);
};

}  // namespace flixel
