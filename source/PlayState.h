#pragma once

#include "flixel/FlxState.h"

// The play screen of one level (1, 2 or 3).
// NOTE: the level loader (map, tile layers, level objects, arrow pool, rules of play
// and HUD) is not written yet. Until it arrives this builds an EMPTY screen: create()
// is the engine screen's own and loads nothing. Only the level number is real.
class PlayState : public flixel::FlxState {
 public:
  // Sets levelOn to `level`; nothing else happens before create().
  explicit PlayState(int level);

  // The number of the level being played: 0 until the first play screen is made, then
  // the level of the last one made. It outlives the screen, so the player restarts the
  // same level with PlayState(PlayState::levelOn).
  static inline int levelOn = 0;
};
