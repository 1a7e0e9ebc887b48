#pragma once

namespace flixel {

// Which way a bar's fill grows as its value rises from min to max.
enum class FlxBarFillDirection {
  // From the left edge towards the right.
  LEFT_TO_RIGHT,
};

}  // namespace flixel
