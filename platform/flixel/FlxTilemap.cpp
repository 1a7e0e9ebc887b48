#include "flixel/FlxTilemap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "lime/Log.h"
#include "openfl/BitmapData.h"

namespace flixel {
namespace {

constexpr int FALLBACK_TILE_SIZE = 16;

FlxGraphic* findSheet(const std::string& key) {
  if (FlxGraphic* cached = FlxG::bitmap.get(key)) return cached;
  if (!key.empty()) {
    if (FlxGraphic* loaded = FlxG::bitmap.fromAssetKey(key)) return loaded;
  }
  return nullptr;
}

}  // namespace

FlxTilemap::FlxTilemap() {
  immovable = true;
  moves = false;
  tile_.immovable = true;
  tile_.moves = false;
}

FlxTilemap::~FlxTilemap() { setGraphic(nullptr); }

FlxTilemap& FlxTilemap::loadMapFromArray(const std::vector<int>& mapData, int widthInTiles_, int heightInTiles_,
                                         const std::string& tileGraphic, int tileWidth_, int tileHeight_,
                                         FlxTilemapAutoTiling autoTile, int startingIndex_, int drawIndex_,
                                         int collideIndex_) {
  (void)autoTile;
  setDimensions(widthInTiles_, heightInTiles_);
  startingIndex = startingIndex_;
  drawIndex = drawIndex_;
  collideIndex = collideIndex_;
  storeData(mapData);
  loadSheet(tileGraphic, tileWidth_, tileHeight_);
  setSize(double(widthInTiles) * tileWidth, double(heightInTiles) * tileHeight);
  cutFrames();
  buildChunks();
  return *this;
}

void FlxTilemap::setDimensions(int columns, int rows) {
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
  data_.assign(cells, 0);
  std::copy_n(mapData.begin(), std::min(cells, mapData.size()), data_.begin());
}

void FlxTilemap::setGraphic(FlxGraphic* next) {
  // After a cache reset the old pointer is gone: forget it without touching it.
  if (graphic_ != nullptr && sheetCurrent()) --graphic_->useCount;
  graphic_ = next;
  graphicGeneration_ = FlxG::bitmap.generation();
  if (graphic_ != nullptr) ++graphic_->useCount;
}

bool FlxTilemap::sheetCurrent() const { return graphicGeneration_ == FlxG::bitmap.generation(); }

FlxGraphic* FlxTilemap::graphic() const { return sheetCurrent() ? graphic_ : nullptr; }

void FlxTilemap::cutFrames() {
  frames_.clear();
  const int across = graphic_->width() / tileWidth;
  const int down = graphic_->height() / tileHeight;
  for (int row = 0; row < down; ++row) {
    for (int column = 0; column < across; ++column)
      frames_.emplace_back(double(column) * tileWidth, double(row) * tileHeight, tileWidth, tileHeight);
  }
}

int FlxTilemap::frameOf(int tile) const {
  if (tile < drawIndex) return -1;
  const long long frame = static_cast<long long>(tile) - startingIndex;
  return frame >= 0 && frame < static_cast<long long>(frames_.size()) ? int(frame) : -1;
}

void FlxTilemap::clearChunks() {
  chunks_.clear();
  chunked_ = false;
}

void FlxTilemap::buildChunks() {
  clearChunks();
  chunkTilesX_ = std::max(1, CHUNK_SIZE / tileWidth);
  chunkTilesY_ = std::max(1, CHUNK_SIZE / tileHeight);
  chunksAcross_ = int((std::int64_t(widthInTiles) + chunkTilesX_ - 1) / chunkTilesX_);
  chunksDown_ = int((std::int64_t(heightInTiles) + chunkTilesY_ - 1) / chunkTilesY_);
  double pixels = 0;
  for (int cy = 0; cy < chunksDown_; ++cy) {
    for (int cx = 0; cx < chunksAcross_; ++cx) {
      if (chunkHasTiles(cx, cy)) pixels += chunkRect(cx, cy).width * chunkRect(cx, cy).height;
    }
  }
  if (pixels > double(chunkPixelBudget)) return;
  chunked_ = true;
  chunks_.resize(std::size_t(chunksAcross_) * std::size_t(chunksDown_));
  for (int cy = 0; cy < chunksDown_; ++cy) {
    for (int cx = 0; cx < chunksAcross_; ++cx) renderChunk(cx, cy);
  }
}

std::size_t FlxTilemap::chunkIndexOf(int column, int row) const {
  return std::size_t(row / chunkTilesY_) * std::size_t(chunksAcross_) + std::size_t(column / chunkTilesX_);
}

// The chunk's area in map pixels; chunks at the right and bottom edges are smaller.
FlxRect FlxTilemap::chunkRect(int chunkColumn, int chunkRow) const {
  const int columns = std::min(chunkTilesX_, widthInTiles - chunkColumn * chunkTilesX_);
  const int rows = std::min(chunkTilesY_, heightInTiles - chunkRow * chunkTilesY_);
  return {double(chunkColumn) * chunkTilesX_ * tileWidth, double(chunkRow) * chunkTilesY_ * tileHeight,
          double(columns) * tileWidth, double(rows) * tileHeight};
}

bool FlxTilemap::chunkHasTiles(int chunkColumn, int chunkRow) const {
  const int column0 = chunkColumn * chunkTilesX_;
  const int row0 = chunkRow * chunkTilesY_;
  for (int row = row0; row < std::min(row0 + chunkTilesY_, heightInTiles); ++row) {
    for (int column = column0; column < std::min(column0 + chunkTilesX_, widthInTiles); ++column) {
      if (frameOf(data_[std::size_t(row) * widthInTiles + column]) >= 0) return true;
    }
  }
  return false;
}

void FlxTilemap::renderChunk(int chunkColumn, int chunkRow) {
  std::unique_ptr<FlxGraphic>& chunk = chunks_[std::size_t(chunkRow) * chunksAcross_ + chunkColumn];
  if (!chunkHasTiles(chunkColumn, chunkRow)) {
    chunk.reset();
    return;
  }
  const FlxRect area = chunkRect(chunkColumn, chunkRow);
  auto pixels = std::make_shared<openfl::BitmapData>(int(area.width), int(area.height), true, 0);
  const int column0 = chunkColumn * chunkTilesX_;
  const int row0 = chunkRow * chunkTilesY_;
  for (int row = row0; row < std::min(row0 + chunkTilesY_, heightInTiles); ++row) {
    for (int column = column0; column < std::min(column0 + chunkTilesX_, widthInTiles); ++column) {
      const int frame = frameOf(data_[std::size_t(row) * widthInTiles + column]);
      if (frame >= 0) copyTile(frames_[std::size_t(frame)], *pixels, (column - column0) * tileWidth, (row - row0) * tileHeight);
    }
  }
  chunk = std::make_unique<FlxGraphic>("flixel:tilemap-chunk", std::move(pixels));
}

// A straight copy, row by row: frames lie inside the sheet and cells inside the chunk.
void FlxTilemap::copyTile(const FlxRect& frame, openfl::BitmapData& target, int left, int top) const {
  const openfl::BitmapData& sheet = *graphic_->bitmap();
  const std::uint32_t* from = sheet.pixels().data() + std::size_t(frame.y) * sheet.width() + std::size_t(frame.x);
  std::uint32_t* to = target.writablePixels() + std::size_t(top) * target.width() + std::size_t(left);
  for (int y = 0; y < tileHeight; ++y) {
    std::copy_n(from + std::size_t(y) * sheet.width(), tileWidth, to + std::size_t(y) * target.width());
  }
}

void FlxTilemap::destroy() {
  clearChunks();
  setGraphic(nullptr);
  frames_.clear();
  FlxObject::destroy();
}

// The cells covering from..to (map pixels from `origin`), strictly overlapped, clamped to the map.
FlxTilemap::Range FlxTilemap::span(double from, double to, double origin, int step, int count) {
  const double first = std::floor((from - origin) / step);
  const double last = std::ceil((to - origin) / step) - 1;
  if (std::isnan(first) || std::isnan(last)) return {};
  return {int(std::clamp(first, 0.0, double(count))), int(std::clamp(last, -1.0, double(count - 1)))};
}

void FlxTilemap::draw() {
  FlxCamera* camera = FlxG::camera;
  if (camera == nullptr || alpha <= 0 || totalTiles == 0) return;
  const double left = x - camera->scroll.x * scrollFactor.x;
  const double top = y - camera->scroll.y * scrollFactor.y;
  lime::DrawOptions options;
  options.tint = color & 0xFFFFFF;
  options.alpha = float(std::min(alpha, 1.0));
  if (chunked_) {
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
  const auto [columns, rows] =
      inView(camera, left, top, chunkTilesX_ * tileWidth, chunkTilesY_ * tileHeight, chunksAcross_, chunksDown_);
  for (int cy = rows.first; cy <= rows.last; ++cy) {
    for (int cx = columns.first; cx <= columns.last; ++cx) {
      FlxGraphic* chunk = chunks_[std::size_t(cy) * chunksAcross_ + cx].get();
      if (chunk == nullptr) continue;
      const FlxRect area = chunkRect(cx, cy);
      camera.drawFrame(*chunk, {0, 0, area.width, area.height},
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
  const double bx = double(border) * tileWidth;
  const double by = double(border) * tileHeight;
  camera->setScrollBoundsRect(x + bx, y + by, width - 2 * bx, height - 2 * by, updateWorld);
}

int FlxTilemap::getTile(int column, int row) const {
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return -1;
  return data_[std::size_t(row) * widthInTiles + column];
}

bool FlxTilemap::setTile(int column, int row, int tile, bool updateGraphics) {
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return false;
  data_[std::size_t(row) * widthInTiles + column] = tile;
  if (!updateGraphics) return true;
  if (chunked_ && sheetCurrent()) {
    renderChunk(column / chunkTilesX_, row / chunkTilesY_);
  }
  return true;
}

void FlxTilemap::setTileProperties(int tile, int allowCollisions_, int range) {
  for (int i = 0; i < std::max(range, 1); ++i) collisionOverrides_[tile + i] = allowCollisions_;
}

int FlxTilemap::getTileCollisions(int tile) const {
  const auto it = collisionOverrides_.find(tile);
  if (it != collisionOverrides_.end()) return it->second;
  return tile >= collideIndex ? FlxDirectionFlags::ANY : FlxDirectionFlags::NONE;
}

bool FlxTilemap::overlapsWithCallback(FlxObject* object, const std::function<bool(FlxObject*, FlxObject*)>& callback,
                                      bool flipCallbackParams) {
  if (object == nullptr || totalTiles == 0 || allowCollisions == FlxDirectionFlags::NONE) return false;
  const double left = std::min(object->x, object->last.x);
  const double top = std::min(object->y, object->last.y);
  const Range columns = span(left, std::max(object->x, object->last.x) + object->width, x, tileWidth, widthInTiles);
  const Range rows = span(top, std::max(object->y, object->last.y) + object->height, y, tileHeight, heightInTiles);
  bool result = false;
  for (int row = rows.first; row <= rows.last; ++row) {
    for (int column = columns.first; column <= columns.last; ++column) {
      const int sides = getTileCollisions(data_[std::size_t(row) * widthInTiles + column]) & allowCollisions;
      if (sides == FlxDirectionFlags::NONE) continue;
      if (!callback) return true;
      tile_.setSize(tileWidth, tileHeight);
      tile_.setPosition(x + double(column) * tileWidth, y + double(row) * tileHeight);
      tile_.last.set(tile_.x - (x - last.x), tile_.y - (y - last.y));
      tile_.allowCollisions = sides;
      tile_.touching = FlxDirectionFlags::NONE;
      result = (flipCallbackParams ? callback(object, &tile_) : callback(&tile_, object)) || result;
    }
  }
  return result;
}

}  // namespace flixel
