#pragma once
#include <string>

#include "flixel/addons/tiled/TiledPropertySet.h"

namespace flixel::addons {

enum class TiledLayerType { TILE, OBJECT };

// What every layer of a map has. A layer that stood inside group layers is listed
// with the map's other layers, in file order; `depth` says how many groups held it.
class TiledLayer {
 public:
  virtual ~TiledLayer() = default;
  TiledLayer(const TiledLayer&) = delete;
  TiledLayer& operator=(const TiledLayer&) = delete;
  TiledLayer(TiledLayer&&) = delete;
  TiledLayer& operator=(TiledLayer&&) = delete;

  const TiledLayerType type;
  std::string name;
  int id = 0;
  bool visible = true;
  double opacity = 1;
  // Drawing offset in pixels, as Tiled wrote it.
  double offsetX = 0;
  double offsetY = 0;
  // Number of group layers around this layer (0 at the top of the map).
  int depth = 0;
  TiledPropertySet properties;

 protected:
  explicit TiledLayer(TiledLayerType type) : type(type) {}
};

}  // namespace flixel::addons
