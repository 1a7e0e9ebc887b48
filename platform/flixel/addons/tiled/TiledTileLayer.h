#pragma once
#include <string>
#include <vector>

#include "flixel/addons/tiled/TiledLayer.h"

namespace flixel::addons {

// A layer of tiles: `width` x `height` cells, row by row from the top-left.
class TiledTileLayer : public TiledLayer {
 public:
  TiledTileLayer() : TiledLayer(TiledLayerType::TILE) {}

  // The global tile id of the cell at column `column`, row `row` (0 for an empty
  // cell, and for a cell outside the layer).
  int tileAt(int column, int row) const;

  // Size in tiles.
  int width = 0;
  int height = 0;
  // One global tile id per cell with the flip flags masked off; 0 is an empty cell.
  std::vector<int> tileArray;
  // How the file stored the cells: "csv", "base64" or "xml", and for base64 the
  // compression ("" for none, "zlib", "gzip", "zstd").
  std::string encoding;
  std::string compression;
};

}  // namespace flixel::addons
