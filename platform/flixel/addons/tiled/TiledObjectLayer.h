#pragma once
#include <string>
#include <vector>

#include "flixel/addons/tiled/TiledLayer.h"
#include "flixel/addons/tiled/TiledObject.h"

namespace flixel::addons {

// An object group: its objects in file order.
class TiledObjectLayer : public TiledLayer {
 public:
  TiledObjectLayer() : TiledLayer(TiledLayerType::OBJECT) {}

  std::vector<TiledObject> objects;
  // The layer's display colour as Tiled wrote it ("#RRGGBB"), or empty.
  std::string color;
};

}  // namespace flixel::addons
