#pragma once
#include "flixel/FlxInputState.h"
#include "flixel/FlxKey.h"

namespace flixel {

class FlxKeyboard;

// One state of the keyboard asked key by key, so that calls read
// `FlxG::keys.justPressed.check(FlxKey::ONE)`, `FlxG::keys.pressed(FlxKey::A)` and
// `if (FlxG::keys.justPressed.ANY)`. Lives inside its FlxKeyboard.
class FlxKeyList {
 public:
  FlxKeyList(const FlxKeyboard& keyboard, FlxInputState state) : keyboard_(keyboard), state_(state) {}
  FlxKeyList(const FlxKeyList&) = delete;
  FlxKeyList& operator=(const FlxKeyList&) = delete;

  // Whether `key` is in this list's state (FlxKey::ANY: whether any key is).
  bool check(FlxKey key) const;
  bool operator()(FlxKey key) const { return check(key); }

  // Converts to true when any key is in the list's state.
  class AnyKey {
   public:
    explicit AnyKey(const FlxKeyList& list) : list_(list) {}
    operator bool() const { return list_.check(FlxKey::ANY); }

   private:
    const FlxKeyList& list_;
  };
  const AnyKey ANY{*this};

 private:
  const FlxKeyboard& keyboard_;
  const FlxInputState state_;
};

}  // namespace flixel
