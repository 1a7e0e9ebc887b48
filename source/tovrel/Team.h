#pragma once

namespace tovrel {

// The side of a character, bow or arrow. An arrow hurts only the other side.
enum class Team { PLAYER = 0, ENEMY = 1 };

}  // namespace tovrel
