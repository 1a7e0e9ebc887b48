/*
 * Checks how a tile block fills its area with the frames of a picture, and how a recoloured copy
 * of such a picture lives in the bitmap cache. The fixture registers a striped band whose green
 * marker shows where each repeat begins, and addBlock() loads the tiles and puts the block into
 * the state, ready for h.draw(). The tests then compare tile counts and screen pixels. The last
 * test goes through bakeColor() and FlxG::bitmap first, then draws a block straight from the
 * cached copy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTileblock.h"
#include "lime/Image.h"
#include "openfl/BitmapData.h"
#include "openfl/ColorTransform.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;
using flixel::FlxTileblock;
using testsupport::Harness;

constexpr std::uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, BLACK = 0;

// A 256x116 band: a green marker down the first 8 columns, then red to x 128, then blue.
lime::Image band() {
  lime::Image image{256, 116, std::vector<std::uint32_t>(256 * 116)};
  for (int y = 0; y < 116; ++y) {
    for (int x = 0; x < 256; ++x) image.pixels[std::size_t(y) * 256 + x] = 0xFF000000 | (x < 8 ? GREEN : x < 128 ? RED : BLUE);
  }
  return image;
}

class FlxTileblockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlxG::mouse.visible = false;
    h.addImage("test/band.png", band());
  }

  // With empties at 0 no blank choices are mixed in, so the tests that check exact pixels get the
  // same picture on each run.
  FlxTileblock* addBlock(double x, double y, int width, int height, const std::string& key, int tileWidth,
                         int tileHeight, int empties = 0) {
    auto* block = FlxG::make<FlxTileblock>(x, y, width, height);
    block->loadTiles(key, tileWidth, tileHeight, empties);
    FlxG::state->add(block);
    return block;
  }

  Harness h;
};

TEST_F(FlxTileblockTest, ABandRepeatsThePictureAndScrollsOnlySideways) {
  FlxTileblock* block = addBlock(0, 400, 3200, 116, "test/band.png", 256, 116);
  block->scrollFactor.set(0.2, 0);
  // Counts round up: 3200 / 256 is 12.5, so a 13th, partly used column is needed, while 116 / 116
  // is exactly 1.
  EXPECT_EQ(block->widthInTiles, 13);
  EXPECT_EQ(block->heightInTiles, 1);
  EXPECT_EQ(block->width, 3200);
  EXPECT_EQ(block->height, 116);
  // With factors 0.2 and 0 the block moves left by 500 * 0.2 = 100 and stays at y 400 despite the
  // vertical scroll of 300.
  FlxG::camera->scroll.set(500, 300);
  h.draw();
  // Drawn from x = -100: markers at 156, 412, 668.
  for (const int marker : {156, 412, 668}) {
    EXPECT_EQ(h.pixel(marker, 400), GREEN) << marker;
    EXPECT_EQ(h.pixel(marker + 7, 515), GREEN) << marker;
    EXPECT_EQ(h.pixel(marker + 8, 450), RED) << marker;
    // The pixel just before a marker is the blue end of the previous tile, so the repeats meet
    // without a gap.
    EXPECT_EQ(h.pixel(marker - 1, 450), BLUE) << marker;
  }
  EXPECT_EQ(h.pixel(160, 399), BLACK);
  EXPECT_EQ(h.pixel(160, 516), BLACK);
}

TEST_F(FlxTileblockTest, TheLastCellIsCutAtTheBlocksEdge) {
  // Two cells are needed across, but the second shows just 300 - 256 = 44 of its columns, and the
  // bottom 16 rows of the picture are cut off.
  addBlock(10, 20, 300, 100, "test/band.png", 256, 116);
  h.draw();
  EXPECT_EQ(h.pixel(10 + 256, 50), GREEN);
  EXPECT_EQ(h.pixel(10 + 299, 50), RED);
  EXPECT_EQ(h.pixel(10 + 300, 50), BLACK);
  EXPECT_EQ(h.pixel(100, 20 + 99), RED);
  EXPECT_EQ(h.pixel(100, 20 + 100), BLACK);
}

TEST_F(FlxTileblockTest, TileCountsOfABlockNearTheLargestSizeDoNotOverflow) {
  // Rounding up by first adding tile size - 1 would overflow an int here. Neither 256 nor 116
  // divides this odd number, so the expected count is the quotient plus one. The other side is 0,
  // which leaves no cells to fill.
  constexpr int LARGEST = std::numeric_limits<int>::max();
  const struct {
    int width, height, widthInTiles, heightInTiles;
  } cases[] = {
      {LARGEST, 0, LARGEST / 256 + 1, 0},
      {0, LARGEST, 0, LARGEST / 116 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    FlxTileblock* block = addBlock(0, 0, c.width, c.height, "test/band.png", 256, 116);
    EXPECT_EQ(block->widthInTiles, c.widthInTiles);
    EXPECT_EQ(block->heightInTiles, c.heightInTiles);
    h.draw();
  }
}

TEST_F(FlxTileblockTest, EmptiesLeaveSomeCellsBlankAtRandom) {
  // Two 8x8 frames (green, red) and two empty choices per cell.
  lime::Image two{16, 8, std::vector<std::uint32_t>(16 * 8)};
  for (std::size_t i = 0; i < two.pixels.size(); ++i) two.pixels[i] = 0xFF000000 | (i % 16 < 8 ? GREEN : RED);
  h.addImage("test/two.png", two);
  addBlock(0, 0, 80, 80, "test/two.png", 8, 8, 2);
  h.draw();
  int green = 0, red = 0, blank = 0;
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 10; ++column) {
      // Samples the centre of each of the 10x10 cells, away from the borders between them.
      const std::uint32_t rgb = h.pixel(column * 8 + 4, row * 8 + 4);
      green += rgb == GREEN;
      red += rgb == RED;
      blank += rgb == BLACK;
    }
  }
  EXPECT_EQ(green + red + blank, 100);
  // With two frames and two empties, even odds give about 25 green, 25 red and 50 blank out of
  // 100. The limits lie far below that so that chance rarely fails the test.
  EXPECT_GT(green, 10);
  EXPECT_GT(red, 10);
  EXPECT_GT(blank, 30);
}

// The backdrop's way of tinting: a copy of the cached picture, cached under its own
// key, persistent, and never replaced by a later copy under the same key.
std::string bakeColor(std::uint32_t tint, const std::string& key) {
  flixel::FlxGraphic* source = FlxG::bitmap.get(key);
  // Cloning keeps the recolouring away from the cached original, which other users of the key
  // still show.
  std::shared_ptr<openfl::BitmapData> copy = source->bitmap()->clone();
  // Each colour channel is scaled by the tint's channel over 255 and alpha is left alone: 0x33 /
  // 255 = 0.2 turns red 255 into 51, or 0x33.
  const openfl::ColorTransform transform(((tint >> 16) & 0xFF) / 255.0, ((tint >> 8) & 0xFF) / 255.0,
                                         (tint & 0xFF) / 255.0, 1, 0, 0, 0, 0);
  copy->colorTransform({0, 0, double(copy->width()), double(copy->height())}, transform);
  // The tint is written as a signed number, so 0xFF333333 becomes -13421773 in the key.
  const std::string tinted = key + "_color=" + std::to_string(std::int32_t(tint));
  FlxG::bitmap.add(copy, false, tinted)->persist = true;
  return tinted;
}

TEST_F(FlxTileblockTest, ATintedCopyIsCachedOnceAndKeptAcrossScreens) {
  // Puts the band into the cache first, as bakeColor() looks it up there and uses the result
  // without a null check.
  ASSERT_NE(FlxG::bitmap.fromAssetKey("test/band.png"), nullptr);
  const std::string key = bakeColor(0xFF333333, "test/band.png");
  EXPECT_EQ(key, "test/band.png_color=-13421773");
  flixel::FlxGraphic* first = FlxG::bitmap.get(key);
  const std::uint32_t tinted = first->bitmap()->getPixel32(20, 5);
  EXPECT_EQ(tinted, 0xFF330000u);
  EXPECT_EQ(FlxG::bitmap.get("test/band.png")->bitmap()->getPixel32(20, 5), 0xFFFF0000u);

  // Changes the source so that a second bake would give a different pixel; the old tint surviving
  // shows that the first copy was kept.
  FlxG::bitmap.get("test/band.png")->bitmap()->setPixel32(20, 5, 0xFF0000FF);
  EXPECT_EQ(bakeColor(0xFF333333, "test/band.png"), key);
  EXPECT_EQ(FlxG::bitmap.get(key), first);
  EXPECT_EQ(first->bitmap()->getPixel32(20, 5), tinted);

  // Clearing drops the plain band but keeps the persistent copy, so pointers to that copy stay
  // valid.
  FlxG::bitmap.clearCache();
  EXPECT_EQ(FlxG::bitmap.get(key), first);
  EXPECT_EQ(FlxG::bitmap.get("test/band.png"), nullptr);
  // No image was registered under this key, so the block has to get its picture from the cache.
  addBlock(0, 0, 256, 116, key, 256, 116);
  h.draw();
  EXPECT_EQ(h.pixel(20, 5), 0x330000u);
}

}  // namespace
