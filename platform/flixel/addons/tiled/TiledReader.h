#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "flixel/addons/tiled/TiledMap.h"

namespace flixel::addons {

// Fills a TiledMap from TMX text, keeping count of what the map's limits allow.
// Every fault throws TiledError with a message naming the element and the fault;
// TiledMap turns it into its error state.
class TiledReader {
 public:
  // `folder` is the asset folder that external tile sets are relative to.
  TiledReader(TiledMap& map, std::string folder) : map_(map), folder_(std::move(folder)) {}
  TiledReader(const TiledReader&) = delete;
  TiledReader& operator=(const TiledReader&) = delete;
  TiledReader(TiledReader&&) = delete;
  TiledReader& operator=(TiledReader&&) = delete;

  void read(std::string_view xml);

  // The asset id `relative` names from `folder` ("a/b/" + "../c.tsx" gives "a/c.tsx"),
  // or empty when it is absolute, climbs out of the asset root or has odd characters.
  static std::string resolve(const std::string& folder, const std::string& relative);
  // The text of asset `id`; a fault when no library holds it, it cannot be read or it
  // is larger than TiledMap::MAX_FILE_BYTES.
  static std::string readAsset(const std::string& id);

 private:
  void readMapAttributes(const pugi::xml_node& root);
  void readChildren(const pugi::xml_node& parent, int depth);
  void readTileSet(const pugi::xml_node& node);
  void readTileSetBody(const pugi::xml_node& node, TiledTileSet& set, const std::string& folder,
                       const std::string& where);
  void readTileProperties(const pugi::xml_node& node, TiledTileSet& set, const std::string& where);
  void readExternalTileSet(TiledTileSet& set, const std::string& source);
  void readTileLayer(const pugi::xml_node& node, int depth);
  void readObjectLayer(const pugi::xml_node& node, int depth);
  TiledObject readObject(const pugi::xml_node& node, const std::string& where);
  void readLayerCommon(const pugi::xml_node& node, TiledLayer& layer, int depth, const std::string& where);
  void readProperties(const pugi::xml_node& owner, TiledPropertySet& set, const std::string& where);
  std::vector<std::uint32_t> readData(const pugi::xml_node& data, std::size_t cells, const std::string& where);
  std::size_t layerCells(const TiledTileLayer& layer, const std::string& where);
  void countLayer(const std::string& where);

  TiledMap& map_;
  const std::string folder_;
  std::size_t cells_ = 0;
  std::size_t objects_ = 0;
  std::size_t properties_ = 0;
  int layerCount_ = 0;
};

}  // namespace flixel::addons
