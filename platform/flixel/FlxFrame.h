#pragma once
#include "flixel/FlxRect.h"

namespace flixel {

// One frame of a sprite sheet: the part of the graphic's picture it shows, in pixels.
struct FlxFrame {
  FlxRect frame;
};

}  // namespace flixel
