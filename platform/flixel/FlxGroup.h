#pragma once
#include "flixel/FlxTypedGroup.h"

namespace flixel {

// A group of any engine objects.
using FlxGroup = FlxTypedGroup<FlxBasic>;

}  // namespace flixel
