/*
 * Publishes a state as FlxG::state while the game builds it, so derived constructors already see
 * it, and empties its store after the group.
 */
#include "flixel/FlxState.h"

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"

namespace flixel {

FlxState::FlxState() {
  ownerStore_ = &store_;
  if (FlxG::game != nullptr && FlxG::game->buildingState()) FlxG::state = this;
}

FlxState::~FlxState() {
  if (FlxG::state == this) FlxG::state = nullptr;
}

void FlxState::destroy() {
  FlxGroup::destroy();
  store_.destroyAll();
}

}  // namespace flixel
