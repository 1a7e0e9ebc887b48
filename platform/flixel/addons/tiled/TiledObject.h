#pragma once
#include <string>

#include "flixel/addons/tiled/TiledPropertySet.h"

namespace flixel::addons {

// The shape Tiled gave an object.
enum class TiledObjectShape { RECTANGLE, ELLIPSE, POINT, POLYGON, POLYLINE, TEXT, TILE };

// One object of an object layer. Positions and sizes are whole pixels: decimals in
// the file are cut towards zero. For a tile object (one with a `gid`) Tiled puts
// (x, y) at the picture's bottom-left corner, and so does this.
class TiledObject {
 public:
  int id = 0;
  std::string name;
  // The object's kind, from "type" or, as Tiled 1.9 wrote it, "class".
  std::string type;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Degrees clockwise.
  double rotation = 0;
  // Global tile id with the flip flags masked off; -1 for an object without a tile.
  int gid = -1;
  bool flippedHorizontally = false;
  bool flippedVertically = false;
  bool visible = true;
  TiledObjectShape shape = TiledObjectShape::RECTANGLE;
  TiledPropertySet properties;
};

}  // namespace flixel::addons
