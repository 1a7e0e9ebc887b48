/*
 * Loads a grid of tile indices, draws it and finds its solid cells under moving objects. Loading
 * cuts the sheet into frames_ and plans a grid of chunks; the chunk textures are made at once, by
 * flatten, or at the first draw on a renderer they were not made for. draw then copies the chunks
 * in view, or single tiles when the plan passes the budget. Flattened maps are tied by drawer_ and
 * above_, raw pointers that leaveSet must undo before a map is reloaded or dies. Collision reads
 * data_ directly and never depends on the chunks.
 */
#include "flixel/FlxTilemap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "flixel/FlxBitmapCache.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "lime/Log.h"
#include "openfl/BitmapData.h"

namespace flixel {
namespace {

// Tile size in pixels when neither the caller nor a loaded sheet gives one.
constexpr int FALLBACK_TILE_SIZE = 16;

FlxGraphic* findSheet(const std::string& key) {
  if (FlxGraphic* cached = FlxG::bitmap.get(key)) return cached;
  if (!key.empty()) {
    if (FlxGraphic* loaded = FlxG::bitmap.fromAssetKey(key)) return loaded;
  }
  return nullptr;
}

// `top` laid over `bottom` (straight alpha), as blending one and then the other over
// any background would show.
std::uint32_t over(std::uint32_t top, std::uint32_t bottom) {
  // The sums stay in integers scaled by 255 * 255 and round to nearest. White at alpha 128 over
  // opaque black: rest = 255 * 127 = 32385, outA = 65025, so alpha is 255 and each channel 128.
  // The early returns also keep outA above zero for the division.
  const std::uint32_t ta = top >> 24;
  const std::uint32_t ba = bottom >> 24;
  if (ta == 0xFF || ba == 0) return top;
  if (ta == 0) return bottom;
  const std::uint32_t rest = ba * (255 - ta);  // bottom's share, over 255 * 255
  const std::uint32_t outA = ta * 255 + rest;  // over 255 * 255
  std::uint32_t result = ((outA + 127) / 255) << 24;
  for (const int shift : {16, 8, 0}) {
    const std::uint32_t t = (top >> shift) & 0xFF;
    const std::uint32_t b = (bottom >> shift) & 0xFF;
    result |= ((t * ta * 255 + b * rest + outA / 2) / outA) << shift;
  }
  return result;
}

}  // namespace

// tile_ is the one object that stands for whichever cell overlapsWithCallback is visiting, so it
// gets the same flags as the map.
FlxTilemap::FlxTilemap() {
  immovable = true;
  moves = false;
  tile_.immovable = true;
  tile_.moves = false;
}

// Leaving the set comes first, so that no other map keeps a pointer to this one; then the sheet's
// use count is given back.
FlxTilemap::~FlxTilemap() {
  leaveSet();
  setGraphic(nullptr);
}

FlxTilemap& FlxTilemap::loadMapFromArray(const std::vector<int>& mapData, int widthInTiles_, int heightInTiles_,
                                         const std::string& tileGraphic, int tileWidth_, int tileHeight_,
                                         FlxTilemapAutoTiling autoTile, int startingIndex_, int drawIndex_,
                                         int collideIndex_) {
  (void)autoTile;
  // The order matters from here: storeData needs totalTiles, setSize and cutFrames need the tile
  // size and sheet, and planChunks needs cells and frames to tell which chunks are empty. Leaving
  // the set first frees the partners from a map whose geometry is about to change.
  leaveSet();
  setDimensions(widthInTiles_, heightInTiles_);
  startingIndex = startingIndex_;
  drawIndex = drawIndex_;
  collideIndex = collideIndex_;
  storeData(mapData);
  loadSheet(tileGraphic, tileWidth_, tileHeight_);
  setSize(double(widthInTiles) * tileWidth, double(heightInTiles) * tileHeight);
  cutFrames();
  dropChunks();
  planChunks();
  // Under a DeferChunks guard the plan is still made, so flatten can compare maps and budgets;
  // only the textures wait.
  if (deferDepth_ == 0) prepareChunks();
  return *this;
}

void FlxTilemap::setDimensions(int columns, int rows) {
  // Negative sizes count as 0 here, so they cannot wrap into huge unsigned numbers, and are
  // refused below. The cap also keeps columns * rows within int.
  const std::size_t cells = std::size_t(std::max(columns, 0)) * std::size_t(std::max(rows, 0));
  if (columns < 0 || rows < 0 || cells > MAX_CELLS) {
    lime::trace("flixel/FlxTilemap", __LINE__,
                "Refusing a " + std::to_string(columns) + "x" + std::to_string(rows) + " tile map.");
    columns = rows = 0;
  }
  widthInTiles = columns;
  heightInTiles = rows;
  totalTiles = columns * rows;
}

void FlxTilemap::loadSheet(const std::string& key, int tileWidth_, int tileHeight_) {
  FlxGraphic* sheet = findSheet(key);
  if (sheet == nullptr) lime::trace("flixel/FlxTilemap", __LINE__, "Cannot load tile sheet \"" + key + "\".");
  // With both tile sizes left at 0, a sheet 32 pixels high gives 32x32 tiles.
  const int sheetHeight = sheet != nullptr && sheet->height() > 0 ? sheet->height() : FALLBACK_TILE_SIZE;
  tileWidth = tileWidth_ > 0 ? tileWidth_ : sheetHeight;
  tileHeight = tileHeight_ > 0 ? tileHeight_ : tileWidth;
  setGraphic(sheet != nullptr ? sheet : FlxG::bitmap.placeholder(tileWidth, tileHeight));
}

void FlxTilemap::storeData(const std::vector<int>& mapData) {
  const std::size_t cells = std::size_t(totalTiles);
  if (mapData.size() != cells)
    lime::trace("flixel/FlxTilemap", __LINE__,
                "Tile data has " + std::to_string(mapData.size()) + " cells for a map of " + std::to_string(cells) +
                    "; missing cells are empty.");
  // Zero-filled first, so short data leaves the tail empty: 10 values for 12 cells leave the last
  // two at 0, while 15 values lose the last three.
  data_.assign(cells, 0);
  std::copy_n(mapData.begin(), std::min(cells, mapData.size()), data_.begin());
}

void FlxTilemap::setGraphic(FlxGraphic* next) {
  // After a cache reset the old pointer is gone: forget it without touching it.
  if (graphic_ != nullptr && sheetCurrent()) --graphic_->useCount;
  // The cache generation is stored with the pointer, which counts as valid only while the two
  // generations match. As the old count was lowered before the new one is raised, setting the same
  // sheet again leaves its count unchanged.
  graphic_ = next;
  graphicGeneration_ = FlxG::bitmap.generation();
  if (graphic_ != nullptr) ++graphic_->useCount;
}

// Must hold before graphic_ is dereferenced: once the cache generation has moved on, the pointer
// may dangle.
bool FlxTilemap::sheetCurrent() const { return graphicGeneration_ == FlxG::bitmap.generation(); }

FlxGraphic* FlxTilemap::graphic() const { return sheetCurrent() ? graphic_ : nullptr; }

void FlxTilemap::cutFrames() {
  frames_.clear();
  // Only whole tiles become frames: a 70x32 sheet of 16-pixel tiles has 4 across and 2 down, and
  // the last 6 columns of pixels are ignored. This keeps each frame inside the sheet, which
  // paintLayer relies on as it copies without bounds checks.
  const int across = graphic_->width() / tileWidth;
  const int down = graphic_->height() / tileHeight;
  for (int row = 0; row < down; ++row) {
    for (int column = 0; column < across; ++column)
      frames_.emplace_back(double(column) * tileWidth, double(row) * tileHeight, tileWidth, tileHeight);
  }
}

// Gives -1 for an index that shows nothing: below drawIndex, before startingIndex or past the last
// frame. With both indices at 1, tile 0 gives -1 and tile 1 gives frame 0. The wider type keeps
// the subtraction from overflowing.
int FlxTilemap::frameOf(int tile) const {
  if (tile < drawIndex) return -1;
  const long long frame = static_cast<long long>(tile) - startingIndex;
  return frame >= 0 && frame < static_cast<long long>(frames_.size()) ? int(frame) : -1;
}

// Chunks of 256x256 pixels (whole tiles); chunked unless the non-empty ones, over every
// map drawn in them, pass the budget.
void FlxTilemap::planChunks() {
  // 16-pixel tiles go 16 to a chunk side, 100-pixel tiles 2 (200 pixels), and tiles above 256
  // pixels one each. The chunk count rounds up, so 40 columns at 16 a chunk need 3 chunks.
  chunkTilesX_ = std::max(1, CHUNK_SIZE / std::max(tileWidth, 1));
  chunkTilesY_ = std::max(1, CHUNK_SIZE / std::max(tileHeight, 1));
  chunksAcross_ = int((std::int64_t(widthInTiles) + chunkTilesX_ - 1) / chunkTilesX_);
  chunksDown_ = int((std::int64_t(heightInTiles) + chunkTilesY_ - 1) / chunkTilesY_);
  chunked_ = chunkPlanFits();
}

// Counts a chunk when this map or one in above_ draws in it, which lets flatten add a layer on
// trial and ask again. The default budget equals 256 full chunks of 256x256 pixels.
bool FlxTilemap::chunkPlanFits() const {
  double pixels = 0;
  for (int cy = 0; cy < chunksDown_; ++cy) {
    for (int cx = 0; cx < chunksAcross_; ++cx) {
      if (chunkHasTiles(cx, cy)) pixels += chunkRect(cx, cy).width * chunkRect(cx, cy).height;
    }
  }
  return pixels <= double(chunkPixelBudget);
}

// The chunks for the game's renderer, now; without one they wait for the first draw.
void FlxTilemap::prepareChunks() {
  // A map drawn by another has no chunks of its own to make, and a matching id means they already
  // exist.
  if (!chunked_ || drawer_ != nullptr) return;
  lime::Renderer* renderer = FlxBitmapCache::gameRenderer();
  if (renderer != nullptr && chunkRendererId_ != renderer->id()) makeChunks(*renderer);
}

void FlxTilemap::makeChunks(lime::Renderer& renderer) {
  // Old textures are released before new ones are made, so the two sets never exist side by side.
  chunks_.clear();
  chunks_.resize(std::size_t(chunksAcross_) * std::size_t(chunksDown_));
  std::vector<std::uint32_t> pixels;  // one chunk's, reused
  for (int cy = 0; cy < chunksDown_; ++cy) {
    for (int cx = 0; cx < chunksAcross_; ++cx) {
      chunks_[std::size_t(cy) * chunksAcross_ + cx] = renderChunk(cx, cy, pixels, renderer);
    }
  }
  chunkRendererId_ = renderer.id();
}

void FlxTilemap::dropChunks() {
  chunks_.clear();
  // Id 0 marks the chunks as not made, so draw and prepareChunks build them again.
  chunkRendererId_ = 0;
}

std::size_t FlxTilemap::chunkIndexOf(int column, int row) const {
  // With 16x16-tile chunks, 3 across, cell (20, 17) lies in chunk column 1, row 1, index 1 * 3 + 1
  // = 4.
  return std::size_t(row / chunkTilesY_) * std::size_t(chunksAcross_) + std::size_t(column / chunkTilesX_);
}

// The chunk's area in map pixels; chunks at the right and bottom edges are smaller.
FlxRect FlxTilemap::chunkRect(int chunkColumn, int chunkRow) const {
  // In a map 40 tiles wide, chunk column 2 starts at tile 32 and is 8 tiles wide, not 16.
  const int columns = std::min(chunkTilesX_, widthInTiles - chunkColumn * chunkTilesX_);
  const int rows = std::min(chunkTilesY_, heightInTiles - chunkRow * chunkTilesY_);
  return {double(chunkColumn) * chunkTilesX_ * tileWidth, double(chunkRow) * chunkTilesY_ * tileHeight,
          double(columns) * tileWidth, double(rows) * tileHeight};
}

// Whether this map alone draws a tile inside the chunk.
bool FlxTilemap::layerHasTilesIn(int chunkColumn, int chunkRow) const {
  const int column0 = chunkColumn * chunkTilesX_;
  const int row0 = chunkRow * chunkTilesY_;
  for (int row = row0; row < std::min(row0 + chunkTilesY_, heightInTiles); ++row) {
    for (int column = column0; column < std::min(column0 + chunkTilesX_, widthInTiles); ++column) {
      if (frameOf(data_[std::size_t(row) * widthInTiles + column]) >= 0) return true;
    }
  }
  return false;
}

// One pair of chunk coordinates fits all the layers because sharingProblem demands equal tile size
// and map size.
bool FlxTilemap::chunkHasTiles(int chunkColumn, int chunkRow) const {
  if (layerHasTilesIn(chunkColumn, chunkRow)) return true;
  return std::any_of(above_.begin(), above_.end(),
                     [&](const FlxTilemap* map) { return map->layerHasTilesIn(chunkColumn, chunkRow); });
}

// The chunk's texture, with the tiles of this map and then of each map above it; null
// when none shows a tile there. `pixels` is scratch space.
std::unique_ptr<lime::Texture> FlxTilemap::renderChunk(int chunkColumn, int chunkRow,
                                                       std::vector<std::uint32_t>& pixels,
                                                       lime::Renderer& renderer) const {
  if (!chunkHasTiles(chunkColumn, chunkRow)) return nullptr;
  const FlxRect area = chunkRect(chunkColumn, chunkRow);
  const int w = int(area.width);
  const int h = int(area.height);
  // Clearing to transparent matters because the buffer is reused and still holds the previous
  // chunk. The bottom layer can then be copied plainly; only the layers above need blending.
  pixels.assign(std::size_t(w) * std::size_t(h), 0);
  paintLayer(chunkColumn, chunkRow, pixels.data(), w, false);
  for (const FlxTilemap* map : above_) map->paintLayer(chunkColumn, chunkRow, pixels.data(), w, true);
  return renderer.createTexture(w, h, pixels.data());
}

// Paints this map's tiles of the chunk into `pixels` (`pitch` pixels a row): copied,
// or with `over` laid over what is there.
void FlxTilemap::paintLayer(int chunkColumn, int chunkRow, std::uint32_t* pixels, int pitch, bool overlay) const {
  // Without a valid sheet the layer adds nothing and leaves the pixels of the layers below as they
  // are.
  if (!sheetCurrent() || graphic_ == nullptr || graphic_->bitmap() == nullptr) return;
  const openfl::BitmapData& sheet = *graphic_->bitmap();
  const int column0 = chunkColumn * chunkTilesX_;
  const int row0 = chunkRow * chunkTilesY_;
  for (int row = row0; row < std::min(row0 + chunkTilesY_, heightInTiles); ++row) {
    for (int column = column0; column < std::min(column0 + chunkTilesX_, widthInTiles); ++column) {
      const int frame = frameOf(data_[std::size_t(row) * widthInTiles + column]);
      if (frame < 0) continue;
      const FlxRect& source = frames_[std::size_t(frame)];
      // Source rows are a sheet width apart, target rows a chunk width (`pitch`); the target
      // position counts from the chunk's first cell, not the map's.
      const std::uint32_t* from =
          sheet.pixels().data() + std::size_t(source.y) * sheet.width() + std::size_t(source.x);
      std::uint32_t* to =
          pixels + std::size_t((row - row0) * tileHeight) * pitch + std::size_t((column - column0) * tileWidth);
      for (int y = 0; y < tileHeight; ++y) {
        const std::uint32_t* line = from + std::size_t(y) * sheet.width();
        std::uint32_t* target = to + std::size_t(y) * pitch;
        if (!overlay) {
          std::copy_n(line, tileWidth, target);
        } else {
          for (int x = 0; x < tileWidth; ++x) target[x] = over(line[x], target[x]);
        }
      }
    }
  }
}

// After a cell changed: its chunk again, on the renderer the chunks are for (any other
// time they are all made again at the next draw).
void FlxTilemap::redrawChunkOf(int column, int row) {
  // The pixels of a flattened map live in its drawer's chunks, so the drawer repaints the chunk
  // with all its layers.
  FlxTilemap& owner = drawer_ != nullptr ? *drawer_ : *this;
  // Nothing is stale here: tiles drawn one by one are read from data_ at each draw, and chunks not
  // yet made will pick up the new cell.
  if (!owner.chunked_ || owner.chunkRendererId_ == 0) return;
  lime::Renderer* renderer = FlxBitmapCache::gameRenderer();
  if (renderer == nullptr || renderer->id() != owner.chunkRendererId_) {
    owner.dropChunks();
    return;
  }
  std::vector<std::uint32_t> pixels;
  // The slot may turn from a texture to null or back, as the change empties the chunk or puts the
  // first tile in it.
  owner.chunks_[owner.chunkIndexOf(column, row)] =
      owner.renderChunk(column / owner.chunkTilesX_, row / owner.chunkTilesY_, pixels, *renderer);
}

// Why `above` cannot share this map's chunks; empty when it can.
std::string FlxTilemap::sharingProblem(const FlxTilemap& above) const {
  // Comparisons are exact, and the first difference found is the one reported. `above` is checked
  // only against the map that would draw it, whose alpha, colour and scroll would then apply to
  // both.
  if (above.x != x || above.y != y) return "its position differs";
  if (above.tileWidth != tileWidth || above.tileHeight != tileHeight) return "its tile size differs";
  if (above.widthInTiles != widthInTiles || above.heightInTiles != heightInTiles) return "its size in tiles differs";
  if (above.scrollFactor != scrollFactor) return "its scroll factor differs";
  if (above.alpha != alpha || above.color != color) return "its alpha or colour differs";
  if (!chunked_ || !above.chunked_) return "it is drawn tile by tile";
  return "";
}

int FlxTilemap::flatten(const std::vector<FlxTilemap*>& maps) {
  // All the maps leave their old sets before any joins a new one, so a drawer_ found set in the
  // loop below was set by this call and marks a repeated entry.
  for (FlxTilemap* map : maps) {
    if (map != nullptr) map->leaveSet();
  }
  std::vector<FlxTilemap*> drawing;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    FlxTilemap* map = maps[i];
    if (map == nullptr || std::find(drawing.begin(), drawing.end(), map) != drawing.end() || map->drawer_) continue;
    FlxTilemap* lower = drawing.empty() ? nullptr : drawing.back();
    std::string problem = lower != nullptr ? lower->sharingProblem(*map) : "";
    if (lower != nullptr && problem.empty()) {
      // Added on trial, so that chunkPlanFits counts this layer's tiles too; taken out again when
      // the budget is passed.
      lower->above_.push_back(map);
      if (lower->chunkPlanFits()) {
        map->drawer_ = lower;
        // Both maps' own chunks are out of date now: the upper one no longer draws, and the lower
        // one's lack the new layer.
        map->dropChunks();
        lower->dropChunks();
        continue;
      }
      lower->above_.pop_back();
      problem = "their chunks would pass the budget";
    }
    if (lower != nullptr) {
      lime::trace("flixel/FlxTilemap", __LINE__,
                  "Tile map " + std::to_string(i) + " draws apart from the one below it: " + problem + ".");
    }
    // This map starts a new run, and later maps are compared with it alone. For maps A, B, C where
    // only C differs in position, A draws B, C draws itself and the result is 2.
    drawing.push_back(map);
  }
  // Waits until the runs are complete, so a shared chunk is painted once with all its layers.
  for (FlxTilemap* map : drawing) map->prepareChunks();
  return int(drawing.size());
}

// Out of the set of maps it shares chunks with, if any; what remains makes its chunks
// again when next drawn.
void FlxTilemap::leaveSet() {
  // A map is either drawn by another or draws others. In the first case the drawer's chunks still
  // contain this map's tiles and must go.
  if (drawer_ != nullptr) {
    std::erase(drawer_->above_, this);
    drawer_->dropChunks();
    drawer_ = nullptr;
  }
  // In the second case the layers above become independent again and make their own chunks when
  // drawn.
  for (FlxTilemap* map : above_) {
    map->drawer_ = nullptr;
    map->dropChunks();
  }
  if (!above_.empty()) dropChunks();
  above_.clear();
}

// Cells and dimensions stay, so getTile still answers, but with frames_ empty frameOf gives -1 for
// every index and nothing is drawn.
void FlxTilemap::destroy() {
  leaveSet();
  dropChunks();
  setGraphic(nullptr);
  frames_.clear();
  FlxObject::destroy();
}

// The cells covering from..to (map pixels from `origin`), strictly overlapped, clamped to the map.
FlxTilemap::Range FlxTilemap::span(double from, double to, double origin, int step, int count) {
  // From 16 to 48 with a step of 16 gives cells 1 to 2: cell 3 is touched only at its edge and
  // left out. Past the right end the result is first = count, last = count - 1, and before the
  // left end 0 and -1, both empty ranges. NaN is caught before the conversion to int.
  const double first = std::floor((from - origin) / step);
  const double last = std::ceil((to - origin) / step) - 1;
  if (std::isnan(first) || std::isnan(last)) return {};
  return {int(std::clamp(first, 0.0, double(count))), int(std::clamp(last, -1.0, double(count - 1)))};
}

void FlxTilemap::draw() {
  FlxCamera* camera = FlxG::camera;
  if (drawer_ != nullptr || camera == nullptr || camera->renderer() == nullptr || alpha <= 0 || totalTiles == 0)
    return;
  // Screen position of the map's corner: x = 100 with the camera scrolled by 40 at factor 0.5
  // gives 80.
  const double left = x - camera->scroll.x * scrollFactor.x;
  const double top = y - camera->scroll.y * scrollFactor.y;
  lime::DrawOptions options;
  options.tint = color & 0xFFFFFF;
  options.alpha = float(std::min(alpha, 1.0));
  if (chunked_) {
    // Catches chunks never made, dropped since, or made for another renderer, whose textures
    // cannot be used on this one.
    if (chunkRendererId_ != camera->renderer()->id()) makeChunks(*camera->renderer());
    drawChunks(*camera, left, top, options);
  } else if (graphic() != nullptr) {
    drawTiles(*camera, left, top, options);
  }
}

// The columns and rows of cells (cellWidth x cellHeight pixels, `across` x `down` of
// them, the first at left/top) that lie in the camera's view.
std::pair<FlxTilemap::Range, FlxTilemap::Range> FlxTilemap::inView(const FlxCamera& camera, double left, double top,
                                                                   int cellWidth, int cellHeight, int across,
                                                                   int down) {
  const double mx = camera.viewMarginX();
  const double my = camera.viewMarginY();
  return {span(mx, camera.width - mx, left, cellWidth, across), span(my, camera.height - my, top, cellHeight, down)};
}

void FlxTilemap::drawChunks(FlxCamera& camera, double left, double top, const lime::DrawOptions& options) {
  // The step is a full chunk even where edge chunks are smaller, since chunks start at multiples
  // of it; chunkRect supplies the true size for the copy.
  const auto [columns, rows] =
      inView(camera, left, top, chunkTilesX_ * tileWidth, chunkTilesY_ * tileHeight, chunksAcross_, chunksDown_);
  for (int cy = rows.first; cy <= rows.last; ++cy) {
    for (int cx = columns.first; cx <= columns.last; ++cx) {
      const lime::Texture* chunk = chunks_[std::size_t(cy) * chunksAcross_ + cx].get();
      if (chunk == nullptr) continue;
      const FlxRect area = chunkRect(cx, cy);
      camera.drawTexture(*chunk, {0, 0, area.width, area.height},
                         {left + area.x, top + area.y, area.width, area.height}, options);
    }
  }
}

void FlxTilemap::drawTiles(FlxCamera& camera, double left, double top, const lime::DrawOptions& options) {
  const auto [columns, rows] = inView(camera, left, top, tileWidth, tileHeight, widthInTiles, heightInTiles);
  for (int row = rows.first; row <= rows.last; ++row) {
    for (int column = columns.first; column <= columns.last; ++column) {
      const int frame = frameOf(data_[std::size_t(row) * widthInTiles + column]);
      if (frame < 0) continue;
      // Uses graphic_ directly because draw has just checked it through graphic().
      camera.drawFrame(*graphic_, frames_[std::size_t(frame)],
                       {left + double(column) * tileWidth, top + double(row) * tileHeight, double(tileWidth),
                        double(tileHeight)},
                       options);
    }
  }
}

void FlxTilemap::follow(FlxCamera* camera, int border, bool updateWorld) {
  if (camera == nullptr) camera = FlxG::camera;
  if (camera == nullptr) {
    lime::trace("flixel/FlxTilemap", __LINE__, "follow() without a camera is ignored.");
    return;
  }
  // Each side moves in by the border: a 640x480 map of 16-pixel tiles with border 2 starts 32
  // pixels in and measures 576x416.
  const double bx = double(border) * tileWidth;
  const double by = double(border) * tileHeight;
  camera->setScrollBoundsRect(x + bx, y + by, width - 2 * bx, height - 2 * by, updateWorld);
}

int FlxTilemap::getTile(int column, int row) const {
  // A cell may itself hold -1, as setTile stores the index unchecked, so -1 alone does not prove
  // the position was outside.
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return -1;
  return data_[std::size_t(row) * widthInTiles + column];
}

bool FlxTilemap::setTile(int column, int row, int tile, bool updateGraphics) {
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return false;
  data_[std::size_t(row) * widthInTiles + column] = tile;
  // Without the redraw an existing chunk keeps showing the old tile, while collisions follow the
  // new one at once.
  if (updateGraphics) redrawChunkOf(column, row);
  return true;
}

void FlxTilemap::setTileProperties(int tile, int allowCollisions_, int range) {
  // A range below 1 counts as 1; tile 5 with range 3 sets indices 5, 6 and 7.
  for (int i = 0; i < std::max(range, 1); ++i) collisionOverrides_[tile + i] = allowCollisions_;
}

int FlxTilemap::getTileCollisions(int tile) const {
  const auto it = collisionOverrides_.find(tile);
  // An override wins in both directions: it can open an index at or above collideIndex or make a
  // lower one solid.
  if (it != collisionOverrides_.end()) return it->second;
  return tile >= collideIndex ? FlxDirectionFlags::ANY : FlxDirectionFlags::NONE;
}

bool FlxTilemap::overlapsWithCallback(FlxObject* object, const std::function<bool(FlxObject*, FlxObject*)>& callback,
                                      bool flipCallbackParams) {
  if (object == nullptr || totalTiles == 0 || allowCollisions == FlxDirectionFlags::NONE) return false;
  // The cell range is fixed before the loop, so a callback that moves the object does not change
  // which cells are visited.
  const double left = std::min(object->x, object->last.x);
  const double top = std::min(object->y, object->last.y);
  const Range columns = span(left, std::max(object->x, object->last.x) + object->width, x, tileWidth, widthInTiles);
  const Range rows = span(top, std::max(object->y, object->last.y) + object->height, y, tileHeight, heightInTiles);
  bool result = false;
  for (int row = rows.first; row <= rows.last; ++row) {
    for (int column = columns.first; column <= columns.last; ++column) {
      // A side counts only if both the tile and the map allow it, so a map limited to one side
      // limits all its tiles.
      const int sides = getTileCollisions(data_[std::size_t(row) * widthInTiles + column]) & allowCollisions;
      if (sides == FlxDirectionFlags::NONE) continue;
      if (!callback) return true;
      // The same object is refilled for each cell, so a callback must not keep the pointer. `last`
      // trails by the map's own movement: with the map gone from x = 90 to 100, the tile at 148
      // has its last x at 138. Clearing `touching` stops contacts from carrying over from the
      // previous cell.
      tile_.setSize(tileWidth, tileHeight);
      tile_.setPosition(x + double(column) * tileWidth, y + double(row) * tileHeight);
      tile_.last.set(tile_.x - (x - last.x), tile_.y - (y - last.y));
      tile_.allowCollisions = sides;
      tile_.touching = FlxDirectionFlags::NONE;
      // The call stands left of ||, so it still runs for the remaining cells after one has
      // returned true.
      result = (flipCallbackParams ? callback(object, &tile_) : callback(&tile_, object)) || result;
    }
  }
  return result;
}

}  // namespace flixel
