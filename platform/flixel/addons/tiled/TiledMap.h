#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flixel/addons/tiled/TiledLayer.h"
#include "flixel/addons/tiled/TiledObjectLayer.h"
#include "flixel/addons/tiled/TiledPropertySet.h"
#include "flixel/addons/tiled/TiledTileLayer.h"
#include "flixel/addons/tiled/TiledTileSet.h"

namespace flixel::addons {

// A Tiled TMX map of fixed size, read through the asset library. Loading never
// throws: a fault in the file leaves the map empty, ok() false and error() naming
// the file and the fault (also written as one log line). The limits below keep any
// input, however hostile, to bounded memory and time.
class TiledMap {
 public:
  static constexpr std::uintmax_t MAX_FILE_BYTES = 16u << 20;  // a map or .tsx file
  static constexpr std::size_t MAX_LAYER_CELLS = 4'000'000;
  static constexpr std::size_t MAX_MAP_CELLS = 16'000'000;  // over all tile layers
  static constexpr int MAX_LAYERS = 64;                      // tile and object layers
  static constexpr int MAX_GROUP_DEPTH = 16;
  static constexpr int MAX_TILESETS = 256;
  static constexpr std::size_t MAX_OBJECTS = 65536;
  static constexpr std::size_t MAX_PROPERTIES = 65536;  // over the whole map, tile sets included
  static constexpr int MAX_TILE_SIDE = 65536;           // pixels

  // Loads the asset `path` (e.g. "assets/maps/level1_map.tmx"). External tile sets
  // ("source" of a <tileset>) are asset ids relative to `rootPath` when it is given,
  // otherwise to the map's folder; one that climbs out of the asset root, or that no
  // asset library holds, is a fault.
  explicit TiledMap(const std::string& path, const std::string& rootPath = "");
  // Reads the map from `xml` as if it were the asset `path`.
  static std::unique_ptr<TiledMap> fromText(const std::string& path, std::string_view xml,
                                            const std::string& rootPath = "");
  TiledMap(const TiledMap&) = delete;
  TiledMap& operator=(const TiledMap&) = delete;
  TiledMap(TiledMap&&) = delete;
  TiledMap& operator=(TiledMap&&) = delete;

  bool ok() const { return error_.empty(); }
  // "<path>: <fault>", or empty when the map loaded.
  const std::string& error() const { return error_; }

  // The first layer called `name` in file order, or null.
  TiledLayer* getLayer(const std::string& name) const;
  TiledTileSet* getTileSet(const std::string& name) const;
  // The tile set that global id `gid` (flags masked off) belongs to, or null.
  TiledTileSet* getGidOwner(int gid) const;

  std::string path;
  std::string version;
  std::string tiledVersion;
  std::string orientation;
  std::string renderOrder;
  // Size in tiles, tile size and whole size in pixels.
  int width = 0;
  int height = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  int fullWidth = 0;
  int fullHeight = 0;
  // ARGB; transparent black when the map names none.
  std::uint32_t backgroundColor = 0;
  TiledPropertySet properties;
  std::vector<std::unique_ptr<TiledTileSet>> tilesetArray;
  // Tile and object layers in file order, those inside group layers included where
  // they stand. Image layers are not kept.
  std::vector<std::unique_ptr<TiledLayer>> layers;

 private:
  struct FromText {};
  TiledMap(FromText, const std::string& path, std::string_view xml, const std::string& rootPath);
  void load(std::string_view xml, const std::string& rootPath);
  void fail(const std::string& fault);

  std::string error_;
};

}  // namespace flixel::addons
