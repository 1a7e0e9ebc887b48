/*
 * Finds one tile's properties by turning its global id into the local id that keys the map.
 */
#include "flixel/addons/tiled/TiledTileSet.h"

namespace flixel::addons {

const TiledPropertySet* TiledTileSet::getPropertiesByGid(int gid) const {
  if (!hasGid(gid)) return nullptr;
  const auto it = tileProperties.find(fromGid(gid));
  return it == tileProperties.end() ? nullptr : &it->second;
}

}  // namespace flixel::addons
