#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxObject.h"
#include "flixel/FlxRect.h"
#include "flixel/FlxTilemapAutoTiling.h"
#include "lime/Renderer.h"

namespace openfl {
class BitmapData;
}

namespace flixel {

class FlxCamera;
class FlxGraphic;

// A grid of tiles drawn from one sprite sheet and, where solid, collided with. The
// map's top-left is (x, y); its size is widthInTiles * tileWidth by heightInTiles *
// tileHeight pixels. Cells hold tile indices: index i shows sheet frame
// i - startingIndex (frames numbered left to right, top to bottom) when i >= drawIndex,
// and is solid on every side when i >= collideIndex (unless setTileProperties says
// otherwise) while the map's own allowCollisions is not NONE.
//
// Tiles are copied once, at load, into pictures of CHUNK_SIZE x CHUNK_SIZE pixels,
// and only the chunks in view are drawn. A map whose chunks would pass
// chunkPixelBudget pixels draws its visible tiles one by one from the sheet instead.
class FlxTilemap : public FlxObject {
 public:
  static constexpr int CHUNK_SIZE = 256;  // pixels
  // Pixels of chunk pictures one map may hold; empty chunks cost nothing.
  static inline std::size_t chunkPixelBudget = std::size_t(16) << 20;
  // Cells one map may hold; a larger map loads empty with a log line.
  static constexpr std::size_t MAX_CELLS = std::size_t(16) << 20;

  FlxTilemap();
  ~FlxTilemap() override;

  // Loads `mapData` (widthInTiles * heightInTiles indices, row by row; missing cells
  // are 0, extra ones ignored, both with a log line) with the sheet `tileGraphic`: a
  // key of FlxG::bitmap, else an asset path (a missing picture logs a line and shows
  // a placeholder). tileWidth 0 means the sheet's height; tileHeight 0 means
  // tileWidth. Replaces whatever the map held; the map's size follows.
  FlxTilemap& loadMapFromArray(const std::vector<int>& mapData, int widthInTiles, int heightInTiles,
                               const std::string& tileGraphic, int tileWidth = 0, int tileHeight = 0,
                               FlxTilemapAutoTiling autoTile = FlxTilemapAutoTiling::OFF, int startingIndex = 0,
                               int drawIndex = 1, int collideIndex = 1);

  // Draws the visible part through FlxG::camera, with scroll factor, zoom, alpha and colour.
  void draw() override;
  // Frees the chunk pictures and lets go of the sheet.
  void destroy() override;

  // Makes the map's area the camera's scroll bounds (null: FlxG::camera), shrunk by
  // `border` tiles on every side; with `updateWorld` FlxG::worldBounds too.
  void follow(FlxCamera* camera = nullptr, int border = 0, bool updateWorld = true);

  // The index at (column, row); -1 outside the map.
  int getTile(int column, int row) const;
  // Changes one cell (redrawing its chunk when `updateGraphics`); false outside the map.
  bool setTile(int column, int row, int tile, bool updateGraphics = true);
  // Gives indices tile .. tile + range - 1 the sides `allowCollisions` (FlxDirectionFlags).
  void setTileProperties(int tile, int allowCollisions = FlxDirectionFlags::ANY, int range = 1);
  // The sides through which cells of `tile` collide.
  int getTileCollisions(int tile) const;
  const std::vector<int>& getData() const { return data_; }

  // Walks the solid cells under `object`'s movement since `last` (the hull of its old
  // and new hitboxes), row by row. With a callback, calls callback(tile, object) (or
  // (object, tile) when `flipCallbackParams`) for each, where `tile` is an immovable
  // object standing on that cell, and returns whether any call returned true. With
  // none, returns whether there is any such cell.
  bool overlapsWithCallback(FlxObject* object, const std::function<bool(FlxObject*, FlxObject*)>& callback = nullptr,
                            bool flipCallbackParams = false);

  // True when the map draws from chunk pictures (false: tile by tile).
  bool usesChunks() const { return chunked_; }
  FlxGraphic* graphic() const;

  int widthInTiles = 0;
  int heightInTiles = 0;
  int totalTiles = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  int startingIndex = 0;
  int drawIndex = 1;
  int collideIndex = 1;
  double alpha = 1;
  std::uint32_t color = 0xFFFFFF;  // RGB tint

 private:
  struct Range {
    int first = 0;
    int last = -1;  // inclusive; last < first when empty
  };
  static Range span(double from, double to, double origin, int step, int count);
  void setDimensions(int columns, int rows);
  void loadSheet(const std::string& key, int tileWidth_, int tileHeight_);
  void setGraphic(FlxGraphic* next);
  bool sheetCurrent() const;
  int frameOf(int tile) const;
  void cutFrames();
  void storeData(const std::vector<int>& mapData);
  void buildChunks();
  std::size_t chunkIndexOf(int column, int row) const;
  FlxRect chunkRect(int chunkColumn, int chunkRow) const;
  bool chunkHasTiles(int chunkColumn, int chunkRow) const;
  void renderChunk(int chunkColumn, int chunkRow);
  void copyTile(const FlxRect& frame, openfl::BitmapData& target, int left, int top) const;
  static std::pair<Range, Range> inView(const FlxCamera& camera, double left, double top, int cellWidth,
                                        int cellHeight, int across, int down);
  void drawChunks(FlxCamera& camera, double left, double top, const lime::DrawOptions& options);
  void drawTiles(FlxCamera& camera, double left, double top, const lime::DrawOptions& options);
  void clearChunks();

  std::vector<int> data_;
  std::map<int, int> collisionOverrides_;
  std::vector<FlxRect> frames_;
  std::vector<std::unique_ptr<FlxGraphic>> chunks_;  // null where no tile is drawn
  int chunkTilesX_ = 1;
  int chunkTilesY_ = 1;
  int chunksAcross_ = 0;
  int chunksDown_ = 0;
  bool chunked_ = false;
  FlxGraphic* graphic_ = nullptr;
  std::uint64_t graphicGeneration_ = 0;
  FlxObject tile_;
};

}  // namespace flixel
