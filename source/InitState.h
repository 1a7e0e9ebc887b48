#pragma once

#include "flixel/FlxGame.h"

// The engine's game object: 800x600, 60 updates and 60 draws a second, the title
// screen first, no splash. Not a screen, whatever its name says.
class InitState : public flixel::FlxGame {
 public:
  InitState();
};
