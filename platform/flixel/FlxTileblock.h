#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "flixel/FlxSprite.h"

namespace flixel {

// A fixed rectangle of scenery tiled with frames of one picture (a backdrop band, a
// wall). The cells are chosen once, in loadTiles; drawing copies the visible cells
// straight from the picture's one texture, with no per-frame colour work.
class FlxTileblock : public FlxSprite {
 public:
  // Cells one block may hold; more leave the block empty with a log line.
  static constexpr std::size_t MAX_CELLS = std::size_t(1) << 20;

  // A block at (x, y) of width x height pixels (its hitbox), empty until loadTiles.
  FlxTileblock(double x, double y, int width, int height);

  // Fills the block with tileWidth x tileHeight frames of `tileGraphic` (a key of
  // FlxG::bitmap, else an asset path; tileWidth 0 means the picture's height,
  // tileHeight 0 means tileWidth). Each cell, row by row, gets one of the picture's
  // frames or, counting `empties` extra choices, nothing, at random (FlxG::random);
  // a picture of one frame and no empties repeats that frame. The cells of the last
  // column and row are cut at the block's edge.
  FlxTileblock& loadTiles(const std::string& tileGraphic, int tileWidth = 0, int tileHeight = 0, int empties = 0);

  // Draws the visible cells through FlxG::camera, with the block's scroll factor,
  // offset, alpha and colour (scale and angle are not applied).
  void draw() override;

  int widthInTiles = 0;
  int heightInTiles = 0;

 private:
  void chooseFrames(int empties);

  int blockWidth_ = 0;
  int blockHeight_ = 0;
  int tileWidth_ = 0;
  int tileHeight_ = 0;
  std::vector<int> cells_;  // frame of each cell, -1 for none
};

}  // namespace flixel
