#pragma once
#include <initializer_list>

#include "flixel/FlxSignal.h"

namespace flixel {

// The type of FlxG::signals: engine-wide hooks dispatched by FlxGame.
struct FlxSignalFrontEnd {
  // At the start of each update step, after input is read and a pending switch is done.
  FlxSignal preUpdate;
  // At the end of each update step.
  FlxSignal postUpdate;
  // Around a state switch: before anything of the old state is cleared, and after the
  // new state's create().
  FlxSignal preStateSwitch;
  FlxSignal postStateSwitch;
  // Around drawing a frame.
  FlxSignal preDraw;
  FlxSignal postDraw;

  // Removes every listener of every signal.
  void reset() {
    for (FlxSignal* s : {&preUpdate, &postUpdate, &preStateSwitch, &postStateSwitch, &preDraw, &postDraw}) {
      s->removeAll();
    }
  }
};

}  // namespace flixel
