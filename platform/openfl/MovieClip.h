/*
 * Gives the stage's root clip its own type without adding behaviour.
 */
#pragma once
#include "openfl/Sprite.h"

namespace openfl {

class MovieClip : public Sprite {};

}  // namespace openfl
