#pragma once

#include "flixel/FlxState.h"

// The title screen, the game's first screen.
class MenuState : public flixel::FlxState {
 public:
  void create() override;
};
