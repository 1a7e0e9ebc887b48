#pragma once

namespace flixel {

// How a camera follows its target (see FlxCamera::follow).
enum class FlxCameraFollowStyle {
  LOCKON,            // the target's box held at the view centre, raised by a quarter of its height
  PLATFORMER,        // a dead zone 1/8 of the view wide and 1/3 high, centred a little high
  TOPDOWN,           // a square dead zone, a quarter of the view's longer side
  TOPDOWN_TIGHT,     // a square dead zone, an eighth of the view's longer side
  SCREEN_BY_SCREEN,  // the view jumps one screen when the target leaves it
  NO_DEAD_ZONE,      // the target's midpoint always at the view centre
};

}  // namespace flixel
