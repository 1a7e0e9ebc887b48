#pragma once
#include <map>
#include <string>

#include "flixel/addons/tiled/TiledPropertySet.h"

namespace flixel::addons {

// A tile set of a map, embedded in it or read from a .tsx file. Global tile ids
// firstGID .. firstGID + tileCount - 1 belong to it.
class TiledTileSet {
 public:
  // True when `gid` (flags masked off) is one of this set's tiles.
  bool hasGid(int gid) const { return gid >= firstGID && gid - firstGID < tileCount; }
  // The tile's number inside this set (its local id), from a global id.
  int fromGid(int gid) const { return gid - firstGID; }
  int toGid(int localId) const { return firstGID + localId; }
  // The properties of one tile, or null when it has none.
  const TiledPropertySet* getPropertiesByGid(int gid) const;

  int firstGID = 1;
  std::string name;
  int tileWidth = 0;
  int tileHeight = 0;
  int spacing = 0;
  int margin = 0;
  int tileCount = 0;
  int columns = 0;
  // Asset id of the sheet picture, resolved from the folder of the file that named
  // it; empty when the set has no single picture.
  std::string imageSource;
  int imageWidth = 0;
  int imageHeight = 0;
  // Asset id of the .tsx file, or empty for a set embedded in the map.
  std::string source;
  TiledPropertySet properties;
  // Properties of single tiles, by local id.
  std::map<int, TiledPropertySet> tileProperties;
};

}  // namespace flixel::addons
