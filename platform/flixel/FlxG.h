#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "flixel/FlxBitmapCache.h"
#include "flixel/FlxGamepadManager.h"
#include "flixel/FlxKeyboard.h"
#include "flixel/FlxMouse.h"
#include "flixel/FlxObjectStore.h"
#include "flixel/FlxRandom.h"
#include "flixel/FlxRect.h"
#include "flixel/FlxSignalFrontEnd.h"
#include "flixel/FlxSoundFrontEnd.h"

namespace flixel {

class FlxBasic;
class FlxCamera;
class FlxGame;
class FlxObject;
class FlxState;

// The engine's global services. FlxGame sets them up; reset() returns them all to
// their start so a test can boot a fresh engine in the same process.
class FlxG {
 public:
  FlxG() = delete;

  // Game size in pixels.
  static inline int width = 0;
  static inline int height = 0;
  // Length of one update step, seconds.
  static inline double elapsed = 1.0 / 60;
  static inline int updateFramerate = 60;
  static inline int drawFramerate = 60;

  static inline FlxGame* game = nullptr;
  // The current screen; null before the game is on the stage.
  static inline FlxState* state = nullptr;
  // The one camera (owned by the game).
  static inline FlxCamera* camera = nullptr;
  // The area that collision checks cover, world pixels.
  static inline FlxRect worldBounds;

  static FlxRandom random;
  static FlxSignalFrontEnd signals;
  static FlxBitmapCache bitmap;
  static FlxMouse mouse;
  static FlxSoundFrontEnd sound;
  // Input as of the current update step (FlxGame updates them at its start).
  static FlxKeyboard keys;
  static FlxGamepadManager gamepads;

  // Asks for a switch to the state `factory` makes; it happens at the start of the
  // next update step (a later request in the same step wins). Without a game the
  // request is logged and dropped. The switch: `factory` builds the next state (current
  // during its constructor); the old state's destroy() runs, with the old state current;
  // then every timer, tween and listed sound not started by the next state's constructor
  // is cleared and every screen pointer into the old state is nulled; the old state and
  // its objects are freed; the next state's create() runs.
  static void switchState(std::function<std::unique_ptr<FlxState>()> factory);

  // Constructs a T in the current state's store (with no current state, in the
  // game's own store, which lives as long as the game) and returns a non-owning pointer.
  template <class T, class... A>
  static T* make(A&&... args) {
    return currentStore().make<T>(std::forward<A>(args)...);
  }
  static FlxObjectStore& currentStore();

  // Called with each pair of objects that overlap: (item of the first argument, item of the second).
  using NotifyCallback = std::function<void(FlxObject*, FlxObject*)>;
  // Decides whether an overlapping pair counts; FlxObject::separate makes it a collision.
  using ProcessCallback = std::function<bool(FlxObject*, FlxObject*)>;
  // Tests every object of `objectOrGroup1` against every object of `objectOrGroup2`
  // (objects, groups and groups nested in them; null first: the current state; null
  // second: the first against itself, each pair once). Members that do not exist,
  // objects whose allowCollisions is NONE, and objects outside FlxG::worldBounds
  // take no part. Two objects overlap when the hulls of their old (`last`) and new
  // hitboxes do; a tile map overlaps where it has solid tiles. For each overlapping
  // pair, `processCallback` (when given) decides whether it goes on; then
  // `notifyCallback` (when given) is called. Returns true when any pair went through.
  static bool overlap(FlxBasic* objectOrGroup1 = nullptr, FlxBasic* objectOrGroup2 = nullptr,
                      const NotifyCallback& notifyCallback = nullptr, const ProcessCallback& processCallback = nullptr);
  // overlap() with FlxObject::separate as the process callback.
  static bool collide(FlxBasic* objectOrGroup1 = nullptr, FlxBasic* objectOrGroup2 = nullptr,
                      const NotifyCallback& notifyCallback = nullptr);

  // Tears down the current state (when a game still exists) and returns every engine
  // static to its start: timers, tweens, screen pointers, signals, bitmap cache, mouse,
  // keys, gamepads, sounds, clock.
  static void reset();

 private:
  // Objects made with neither a state nor a game (unit tests); freed by reset().
  static std::unique_ptr<FlxObjectStore> looseStore_;
};

}  // namespace flixel
