/*
 * Fills a rectangle with randomly picked tile frames and draws the part of it that the camera
 * sees. The constructor fixes the block's size; loadTiles finds the sheet, derives the grid from
 * the frame size and has chooseFrames fill cells_. From then on draw only reads cells_, so the
 * random picture stays the same from frame to frame. Until loadTiles has run, cells_ is empty and
 * draw returns at once.
 */
#include "flixel/FlxTileblock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "lime/Log.h"

namespace flixel {
namespace {

// The first of `count` cells of `size` pixels that reaches past `offset` pixels.
int firstVisible(double offset, int size, int count) {
  // With cells of 16 pixels an offset of 40 gives 2, the cell spanning 32 to 48. A negative offset
  // clamps to 0, and NaN gives `count`, so the caller's loop draws nothing and no NaN is converted
  // to int.
  const double cell = std::floor(offset / size);
  return std::isnan(cell) ? count : int(std::clamp(cell, 0.0, double(count)));
}

}  // namespace

FlxTileblock::FlxTileblock(double x, double y, int width, int height)
    : FlxSprite(x, y), blockWidth_(std::max(width, 0)), blockHeight_(std::max(height, 0)) {
  setSize(blockWidth_, blockHeight_);
  moves = false;
}

FlxTileblock& FlxTileblock::loadTiles(const std::string& tileGraphic, int tileWidth, int tileHeight, int empties) {
  FlxGraphic* sheet = FlxG::bitmap.get(tileGraphic);
  if (sheet == nullptr) sheet = FlxG::bitmap.fromAssetKey(tileGraphic);
  if (sheet == nullptr) {
    lime::trace("flixel/FlxTileblock", __LINE__, "Cannot load tiles \"" + tileGraphic + "\"; showing a placeholder.");
    const int w = tileWidth > 0 ? tileWidth : 16;
    sheet = FlxG::bitmap.placeholder(w, tileHeight > 0 ? tileHeight : w);
  }
  loadGraphic(sheet, true, tileWidth, tileHeight);
  tileWidth_ = std::max(frameWidth, 1);
  tileHeight_ = std::max(frameHeight, 1);
  // The hitbox is the whole block, not one frame, so size and offset are set again after the
  // graphic is loaded.
  setSize(blockWidth_, blockHeight_);
  offset.set(0, 0);
  // Rounds up so that a partial tile still gets a cell: 100 pixels of 16-pixel tiles make (100 +
  // 15) / 16 = 7 columns. The sum is 64-bit because it could pass the int range.
  widthInTiles = int((std::int64_t(blockWidth_) + tileWidth_ - 1) / tileWidth_);
  heightInTiles = int((std::int64_t(blockHeight_) + tileHeight_ - 1) / tileHeight_);
  if (std::size_t(widthInTiles) * std::size_t(heightInTiles) > MAX_CELLS) {
    lime::trace("flixel/FlxTileblock", __LINE__, "A tile block of " + std::to_string(widthInTiles) + "x" +
                                                      std::to_string(heightInTiles) + " tiles is too large.");
    widthInTiles = heightInTiles = 0;
  }
  chooseFrames(std::max(empties, 0));
  return *this;
}

void FlxTileblock::chooseFrames(int empties) {
  cells_.assign(std::size_t(widthInTiles) * std::size_t(heightInTiles), -1);
  const int choices = numFrames + empties;
  if (choices <= 0) return;
  for (int& cell : cells_) {
    // With 4 frames and 2 empties the pick runs from 0 to 5, and 4 and 5 leave the cell bare. A
    // single choice takes no number from the generator.
    const int pick = choices == 1 ? 0 : FlxG::random.randomInt(0, choices - 1);
    cell = pick < numFrames ? pick : -1;
  }
}

void FlxTileblock::draw() {
  FlxCamera* camera = FlxG::camera;
  FlxGraphic* sheet = graphic();
  if (camera == nullptr || sheet == nullptr || cells_.empty() || alpha <= 0) return;
  lime::DrawOptions options;
  options.tint = color & 0xFFFFFF;
  options.alpha = float(std::min(alpha, 1.0));
  const FlxPoint corner = getScreenPosition(camera) - offset;
  const double mx = camera->viewMarginX();
  const double my = camera->viewMarginY();
  const int column0 = firstVisible(mx - corner.x, tileWidth_, widthInTiles);
  const int row0 = firstVisible(my - corner.y, tileHeight_, heightInTiles);
  for (int row = row0; row < heightInTiles && corner.y + row * tileHeight_ < camera->height - my; ++row) {
    for (int column = column0; column < widthInTiles && corner.x + column * tileWidth_ < camera->width - mx; ++column) {
      const int frame = cells_[std::size_t(row) * widthInTiles + column];
      if (frame < 0) continue;
      const FlxRect& source = frames[std::size_t(frame)].frame;
      // Cuts the last column: in a block 100 wide, column 6 of 16-pixel tiles starts at 96 and is
      // 4 wide. Source and target share the cut size, so nothing is stretched.
      const double w = std::min<double>(tileWidth_, blockWidth_ - column * tileWidth_);
      const double h = std::min<double>(tileHeight_, blockHeight_ - row * tileHeight_);
      camera->drawFrame(*sheet, {source.x, source.y, w, h}, {corner.x + column * tileWidth_, corner.y + row * tileHeight_, w, h},
                        options);
    }
  }
}

}  // namespace flixel
