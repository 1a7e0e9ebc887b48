/*
 * Loads a map from an asset or from given text and answers lookups by name or tile id. The text
 * goes to load(), where a TiledReader fills this map in place; a fault ends in fail(), which wipes
 * what was filled and keeps the path and the message. Lookups scan from the front, so the first
 * match wins, and return pointers the map still owns, or null.
 */
#include "flixel/addons/tiled/TiledMap.h"

#include <exception>

#include "flixel/addons/tiled/TiledError.h"
#include "flixel/addons/tiled/TiledReader.h"
#include "lime/Log.h"

namespace flixel::addons {
namespace {

// Keeps the trailing slash, so "maps/a.tmx" gives "maps/"; a path without a slash gives an empty
// folder.
std::string folderFor(const std::string& path, const std::string& rootPath) {
  if (!rootPath.empty()) return rootPath;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

TiledMap::TiledMap(const std::string& path, const std::string& rootPath) : path(path) {
  std::string xml;
  try {
    xml = TiledReader::readAsset(path);
  } catch (const TiledError& error) {
    fail(error.what());
    // Going on to load() would parse empty text and could replace this fault with another.
    return;
  }
  load(xml, rootPath);
}

std::unique_ptr<TiledMap> TiledMap::fromText(const std::string& path, std::string_view xml,
                                             const std::string& rootPath) {
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<TiledMap>(new TiledMap(FromText{}, path, xml, rootPath));
}

TiledMap::TiledMap(FromText, const std::string& path, std::string_view xml, const std::string& rootPath)
    : path(path) {
  load(xml, rootPath);
}

void TiledMap::load(std::string_view xml, const std::string& rootPath) {
  try {
    TiledReader reader(*this, folderFor(path, rootPath));
    reader.read(xml);
  } catch (const TiledError& error) {
    fail(error.what());
  } catch (const std::exception& error) {
    // Catches other standard exceptions, such as a failed allocation, so they do not leave the
    // constructor.
    fail(std::string("cannot be read: ") + error.what());
  }
}

void TiledMap::fail(const std::string& fault) {
  // The added ": " keeps this non-empty whatever the fault, which is what makes ok() false.
  error_ = path + ": " + fault;
  version.clear();
  tiledVersion.clear();
  orientation.clear();
  renderOrder.clear();
  width = height = tileWidth = tileHeight = fullWidth = fullHeight = 0;
  backgroundColor = 0;
  properties = TiledPropertySet();
  tilesetArray.clear();
  layers.clear();
  lime::trace("flixel/addons/tiled/TiledMap", __LINE__, error_);
}

TiledLayer* TiledMap::getLayer(const std::string& name) const {
  for (const auto& layer : layers) {
    if (layer->name == name) return layer.get();
  }
  return nullptr;
}

TiledTileSet* TiledMap::getTileSet(const std::string& name) const {
  for (const auto& set : tilesetArray) {
    if (set->name == name) return set.get();
  }
  return nullptr;
}

TiledTileSet* TiledMap::getGidOwner(int gid) const {
  for (const auto& set : tilesetArray) {
    if (set->hasGid(gid)) return set.get();
  }
  return nullptr;
}

}  // namespace flixel::addons
