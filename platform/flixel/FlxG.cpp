/*
 * Defines the engine-wide services, hands state switches to the running game and picks the store
 * that new objects go into. Objects land in the current state's store, else the game's, else a
 * loose store made on first use. reset() tears down whichever of these exist before it puts the
 * services and plain values back.
 */
#include "flixel/FlxG.h"

#include "flixel/FlxClock.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxScreenPointer.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTimer.h"
#include "flixel/FlxTimerManager.h"
#include "flixel/FlxTween.h"
#include "flixel/FlxTweenManager.h"
#include "lime/Log.h"

namespace flixel {

// Order matters: later ones go first at exit, so loose objects die before the cache.
FlxRandom FlxG::random;
FlxSignalFrontEnd FlxG::signals;
FlxBitmapCache FlxG::bitmap;
FlxMouse FlxG::mouse;
FlxSoundFrontEnd FlxG::sound;
FlxKeyboard FlxG::keys;
FlxGamepadManager FlxG::gamepads;
std::unique_ptr<FlxObjectStore> FlxG::looseStore_;

void FlxG::switchState(std::function<std::unique_ptr<FlxState>()> factory) {
  if (game == nullptr) {
    lime::trace("flixel/FlxG", __LINE__, "switchState() without a game is ignored.");
    return;
  }
  game->requestSwitch(std::move(factory));
}

FlxObjectStore& FlxG::currentStore() {
  if (state != nullptr) return state->store();
  if (game != nullptr) return game->store();
  if (!looseStore_) looseStore_ = std::make_unique<FlxObjectStore>(FlxObjectStore::Lifetime::ENGINE);
  return *looseStore_;
}

void FlxG::reset() {
  // Must come before the pointers below are nulled: shutdown() detaches FlxG only while FlxG::game
  // is still that game. It leaves the FlxGame object itself alive but inert.
  if (game != nullptr) game->shutdown();
  // As at a switch: destroy, then clear what the teardown may have started, then free.
  if (looseStore_) looseStore_->destroyAll();
  FlxTimer::globalManager().clear();
  FlxTween::globalManager().clear();
  sound.reset();
  FlxScreenPointers::releaseAll();
  looseStore_.reset();
  signals.reset();
  mouse.reset();
  keys.reset();
  gamepads.reset();
  bitmap.reset();
  FlxClock::reset();
  random.resetInitialSeed();
  game = nullptr;
  state = nullptr;
  camera = nullptr;
  worldBounds = FlxRect();
  width = 0;
  height = 0;
  elapsed = 1.0 / 60;
  updateFramerate = 60;
  drawFramerate = 60;
}

}  // namespace flixel
