#pragma once

namespace flixel {

// Bit set of the sides of an object, used by `touching`, `wasTouching` and
// `allowCollisions`. Test a side with `flags & FlxDirectionFlags::FLOOR`.
struct FlxDirectionFlags {
  static constexpr int NONE = 0x0000;
  static constexpr int LEFT = 0x0001;
  static constexpr int RIGHT = 0x0010;
  static constexpr int UP = 0x0100;
  static constexpr int DOWN = 0x1000;
  static constexpr int CEILING = UP;
  static constexpr int FLOOR = DOWN;
  static constexpr int WALL = LEFT | RIGHT;
  static constexpr int ANY = LEFT | RIGHT | UP | DOWN;
};

}  // namespace flixel
