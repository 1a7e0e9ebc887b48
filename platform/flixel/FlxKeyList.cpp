/*
 * Passes each question to the keyboard with this list's fixed state.
 */
#include "flixel/FlxKeyList.h"

#include "flixel/FlxKeyboard.h"

namespace flixel {

bool FlxKeyList::check(FlxKey key) const { return keyboard_.checkStatus(key, state_); }

}  // namespace flixel
