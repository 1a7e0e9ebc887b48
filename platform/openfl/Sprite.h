/*
 * Names a container type that adds nothing to DisplayObjectContainer.
 */
#pragma once
#include "openfl/DisplayObjectContainer.h"

namespace openfl {

class Sprite : public DisplayObjectContainer {};

}  // namespace openfl
