/*
 * Looks up a cell in the row-by-row tile array; in a layer 10 wide, column 3 of row 2 is index 23.
 */
#include "flixel/addons/tiled/TiledTileLayer.h"

namespace flixel::addons {

int TiledTileLayer::tileAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  const std::size_t index = std::size_t(row) * std::size_t(width) + std::size_t(column);
  return index < tileArray.size() ? tileArray[index] : 0;
}

}  // namespace flixel::addons
