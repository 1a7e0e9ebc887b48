#pragma once

namespace flixel {

// How a tile map picks tiles from its sheet. Only OFF exists: each cell shows the
// frame its own index names.
// NOTE: neighbour-based modes (a 16-tile set chosen from the solid neighbours, and
// its variants) would be added here; no level of the game uses them.
enum class FlxTilemapAutoTiling { OFF };

}  // namespace flixel
