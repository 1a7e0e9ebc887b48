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
#include "lime/Texture.h"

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
// and only the chunks in view are drawn. A chunk is a texture alone: its pixels are
// not kept once uploaded. The textures are made for the game's renderer when the map
// is loaded (FlxBitmapCache::gameRenderer; with no game on a window yet, at the first
// draw). SDL's software and OpenGL renderers keep a texture's pixels as long as the
// renderer lives; should the map be drawn on another renderer than its chunks were made
// for (the window and its renderer made anew), the chunks are made again from the cells
// and the sheet at that draw, which then costs what a load does. A map whose chunks
// would pass chunkPixelBudget pixels draws its visible tiles one by one from the sheet
// instead.
//
// Layers drawn one after another with the same geometry can share one set of chunks
// (flatten), so that a view of four layers costs one pass over the screen, not four.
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

  // Draws the visible part through FlxG::camera, with scroll factor, zoom, alpha and
  // colour; a map drawn by another (flatten) draws nothing.
  void draw() override;
  // Frees the chunk pictures and lets go of the sheet. A flattened map leaves its set
  // (see flatten).
  void destroy() override;

  // Makes `maps` (bottom first: layers with nothing drawn between them) share chunk
  // pictures: each run of consecutive maps with the same position, tile size, size in
  // tiles, scroll factor, alpha and colour, drawn from chunks, gets one set of chunks
  // holding all its tiles, each layer over the one before as if drawn one by one. The
  // first map of a run draws them with its alpha and colour; the others draw nothing
  // from then on (their own visible, alpha and colour no longer count) but keep their
  // cells, setTile (which redraws the shared chunk), collisions and everything else.
  // A map that cannot join the run before it starts a new one, with a log line naming
  // the difference. Call it once the maps are loaded; the shared chunks are made then.
  // Loading a map again or destroying it takes it out of its set (the chunks of what
  // remains are then made again at its next draw). Returns the number of maps that
  // still draw. Null entries are skipped.
  //   FlxTilemap::flatten({levelBack, levelMid, levelFront, levelCollide});  // 1
  static int flatten(const std::vector<FlxTilemap*>& maps);
  // While one of these lives, loadMapFromArray makes no chunk pictures: maps loaded to
  // be flattened right after would make their own chunks only to drop them. flatten
  // (after the guard is gone) makes the shared ones; a map that is not flattened makes
  // its chunks at its first draw.
  //   { FlxTilemap::DeferChunks defer; back.loadMapFromArray(...); ... }
  //   FlxTilemap::flatten({&back, ...});
  class DeferChunks {
   public:
    DeferChunks() { ++deferDepth_; }
    ~DeferChunks() { --deferDepth_; }
    DeferChunks(const DeferChunks&) = delete;
    DeferChunks& operator=(const DeferChunks&) = delete;
  };
  // The map whose chunks show this one's tiles: itself unless flatten gave it to another.
  const FlxTilemap* drawnBy() const { return drawer_ != nullptr ? drawer_ : this; }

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

  // True when the map's tiles are drawn from chunk pictures (false: tile by tile).
  bool usesChunks() const { return drawnBy()->chunked_; }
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
  // Live DeferChunks guards.
  static inline int deferDepth_ = 0;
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

  // Chunks. The maps whose tiles they show are this one and `above_`, in order.
  void planChunks();
  bool chunkPlanFits() const;
  void prepareChunks();
  void makeChunks(lime::Renderer& renderer);
  void dropChunks();
  std::size_t chunkIndexOf(int column, int row) const;
  FlxRect chunkRect(int chunkColumn, int chunkRow) const;
  bool layerHasTilesIn(int chunkColumn, int chunkRow) const;
  bool chunkHasTiles(int chunkColumn, int chunkRow) const;
  std::unique_ptr<lime::Texture> renderChunk(int chunkColumn, int chunkRow, std::vector<std::uint32_t>& pixels,
                                             lime::Renderer& renderer) const;
  void paintLayer(int chunkColumn, int chunkRow, std::uint32_t* pixels, int pitch, bool over) const;
  void redrawChunkOf(int column, int row);

  // Flattening.
  std::string sharingProblem(const FlxTilemap& above) const;
  void leaveSet();

  static std::pair<Range, Range> inView(const FlxCamera& camera, double left, double top, int cellWidth,
                                        int cellHeight, int across, int down);
  void drawChunks(FlxCamera& camera, double left, double top, const lime::DrawOptions& options);
  void drawTiles(FlxCamera& camera, double left, double top, const lime::DrawOptions& options);

  std::vector<int> data_;
  std::map<int, int> collisionOverrides_;
  std::vector<FlxRect> frames_;
  std::vector<std::unique_ptr<lime::Texture>> chunks_;  // null where no tile is drawn
  std::uint64_t chunkRendererId_ = 0;                    // lime::Renderer::id() they are for; 0: none made
  int chunkTilesX_ = 1;
  int chunkTilesY_ = 1;
  int chunksAcross_ = 0;
  int chunksDown_ = 0;
  bool chunked_ = false;
  FlxTilemap* drawer_ = nullptr;     // the map drawing this one's tiles, when flattened into it
  std::vector<FlxTilemap*> above_;   // the maps this one draws over its own tiles, bottom first
  FlxGraphic* graphic_ = nullptr;
  std::uint64_t graphicGeneration_ = 0;
  FlxObject tile_;
};

}  // namespace flixel
