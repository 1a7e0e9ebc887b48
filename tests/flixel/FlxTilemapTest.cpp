#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "lime/Image.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;
using flixel::FlxTilemap;
using testsupport::Harness;

constexpr std::uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0;

// A 32x32 sheet of four 16x16 frames: red, green (top row), blue, white (bottom row).
lime::Image sheet() {
  lime::Image image{32, 32, std::vector<std::uint32_t>(32 * 32)};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t rgb = y < 16 ? (x < 16 ? RED : GREEN) : (x < 16 ? BLUE : WHITE);
      image.pixels[std::size_t(y) * 32 + x] = 0xFF000000 | rgb;
    }
  }
  return image;
}

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

Box find(Harness& h, std::uint32_t rgb) {
  Box box{Harness::WIDTH, Harness::HEIGHT, -1, -1};
  const std::vector<std::uint32_t>& shot = h.screenshot();
  for (int y = 0; y < Harness::HEIGHT; ++y) {
    for (int x = 0; x < Harness::WIDTH; ++x) {
      if ((shot[std::size_t(y) * Harness::WIDTH + x] & 0xFFFFFF) != rgb) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  }
  return box;
}

class FlxTilemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlxG::mouse.visible = false;
    h.addImage("test/tiles.png", sheet());
  }

  FlxTilemap* addMap(const std::vector<int>& cells, int columns, int rows, int startingIndex = 1, int drawIndex = 1) {
    auto* map = FlxG::make<FlxTilemap>();
    map->loadMapFromArray(cells, columns, rows, "test/tiles.png", 16, 16, flixel::FlxTilemapAutoTiling::OFF,
                          startingIndex, drawIndex);
    FlxG::state->add(map);
    return map;
  }

  // One map cell lit at (column, row) of a columns x rows map, index `tile`.
  static std::vector<int> single(int columns, int rows, int column, int row, int tile = 1) {
    std::vector<int> cells(std::size_t(columns) * rows, 0);
    cells[std::size_t(row) * columns + column] = tile;
    return cells;
  }

  Harness h;
};

TEST_F(FlxTilemapTest, EachCellShowsTheFrameOfItsIndexLessTheStartingIndex) {
  const struct {
    int startingIndex, drawIndex;
    std::vector<std::uint32_t> shown;  // colour at the centre of cells 0..4
  } cases[] = {
      {1, 1, {BLACK, RED, GREEN, BLUE, WHITE}},
      {0, 1, {BLACK, GREEN, BLUE, WHITE, BLACK}},
      {1, 3, {BLACK, BLACK, BLACK, BLUE, WHITE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("startingIndex " + std::to_string(c.startingIndex) + ", drawIndex " + std::to_string(c.drawIndex));
    FlxTilemap* map = addMap({0, 1, 2, 3, 4}, 5, 1, c.startingIndex, c.drawIndex);
    h.draw();
    for (int cell = 0; cell < 5; ++cell) EXPECT_EQ(h.pixel(cell * 16 + 8, 8), c.shown[std::size_t(cell)]) << cell;
    FlxG::state->remove(map);
  }
}

TEST_F(FlxTilemapTest, DrawingFollowsScrollScrollFactorAndZoom) {
  const struct {
    const char* name;
    double scrollX, scrollY, factorX, factorY, zoom;
    Box red;
  } cases[] = {
      {"still", 0, 0, 1, 1, 1, {384, 288, 399, 303}},
      {"scrolled", 20, 10, 1, 1, 1, {364, 278, 379, 293}},
      {"half the horizontal scroll, none vertical", 20, 10, 0.5, 0, 1, {374, 288, 389, 303}},
      {"zoomed about the centre", 0, 0, 1, 1, 2, {368, 276, 399, 307}},
  };
  FlxTilemap* map = addMap(single(40, 30, 24, 18), 40, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlxG::camera->scroll.set(c.scrollX, c.scrollY);
    FlxG::camera->zoom = c.zoom;
    map->scrollFactor.set(c.factorX, c.factorY);
    h.draw();
    EXPECT_EQ(find(h, RED), c.red);
  }
}

TEST_F(FlxTilemapTest, ChunksDrawExactlyWhatTileByTileDrawingDoes) {
  std::vector<int> cells(70 * 45);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = int((i * 7 + i / 70 * 3) % 6);  // 0..5: 5 has no frame
  FlxTilemap* chunked = addMap(cells, 70, 45);
  const std::size_t budget = FlxTilemap::chunkPixelBudget;
  FlxTilemap::chunkPixelBudget = 0;
  FlxTilemap* tiled = addMap(cells, 70, 45);
  FlxTilemap::chunkPixelBudget = budget;
  ASSERT_TRUE(chunked->usesChunks());
  ASSERT_FALSE(tiled->usesChunks());
  for (const auto& [sx, sy] : {std::pair{0.0, 0.0}, {123.5, 77.25}, {300.0, 40.0}}) {
    SCOPED_TRACE(std::to_string(sx) + "," + std::to_string(sy));
    FlxG::camera->scroll.set(sx, sy);
    tiled->visible = false;
    chunked->visible = true;
    h.draw();
    const std::vector<std::uint32_t> fromChunks = h.screenshot();
    tiled->visible = true;
    chunked->visible = false;
    h.draw();
    EXPECT_TRUE(fromChunks == h.screenshot());
    EXPECT_NE(find(h, WHITE).right, -1);
  }
}

TEST_F(FlxTilemapTest, SetTileRedrawsTheCell) {
  FlxTilemap* map = addMap(single(20, 20, 3, 2), 20, 20);
  h.draw();
  EXPECT_EQ(h.pixel(3 * 16 + 8, 2 * 16 + 8), RED);
  EXPECT_TRUE(map->setTile(3, 2, 3));
  EXPECT_TRUE(map->setTile(19, 19, 4));
  h.draw();
  EXPECT_EQ(map->getTile(3, 2), 3);
  EXPECT_EQ(h.pixel(3 * 16 + 8, 2 * 16 + 8), BLUE);
  EXPECT_EQ(h.pixel(19 * 16 + 8, 19 * 16 + 8), WHITE);
  EXPECT_FALSE(map->setTile(20, 0, 1));
  EXPECT_EQ(map->getTile(-1, 0), -1);
}

TEST_F(FlxTilemapTest, FollowSetsTheCameraBoundsAndTheWorldBounds) {
  FlxTilemap* map = addMap(std::vector<int>(60 * 50, 0), 60, 50);
  map->x = 32;
  map->y = 16;
  map->follow();
  EXPECT_EQ(FlxG::worldBounds, flixel::FlxRect(32, 16, 960, 800));
  EXPECT_EQ(FlxG::camera->minScrollX, 32);
  EXPECT_EQ(FlxG::camera->maxScrollX, 32 + 960);
  EXPECT_EQ(FlxG::camera->minScrollY, 16);
  EXPECT_EQ(FlxG::camera->maxScrollY, 16 + 800);
  FlxG::camera->scroll.set(-100, 5000);
  FlxG::camera->update(FlxG::elapsed);
  EXPECT_EQ(FlxG::camera->scroll, flixel::FlxPoint(32, 16 + 800 - 600));

  map->follow(FlxG::camera, 2, false);
  EXPECT_EQ(FlxG::worldBounds, flixel::FlxRect(32, 16, 960, 800));
  EXPECT_EQ(FlxG::camera->minScrollX, 32 + 32);
  EXPECT_EQ(FlxG::camera->maxScrollY, 16 + 800 - 32);
}

TEST_F(FlxTilemapTest, AMapOfNoCellsWithTheLargestSideLoadsEmpty) {
  constexpr int LARGEST = std::numeric_limits<int>::max();
  const struct {
    int columns, rows;
  } cases[] = {{LARGEST, 0}, {0, LARGEST}};
  flixel::FlxObject mover;
  mover.setSize(8, 8);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    FlxTilemap* map = addMap({}, c.columns, c.rows);
    EXPECT_EQ(map->widthInTiles, c.columns);
    EXPECT_EQ(map->heightInTiles, c.rows);
    EXPECT_EQ(map->totalTiles, 0);
    EXPECT_FALSE(map->overlapsWithCallback(&mover));
    h.draw();
  }
}

TEST_F(FlxTilemapTest, BadInputIsLoggedAndNeverFatal) {
  testing::internal::CaptureStdout();
  auto* missing = FlxG::make<FlxTilemap>();
  missing->loadMapFromArray({1, 1}, 2, 1, "test/none.png", 16, 16, flixel::FlxTilemapAutoTiling::OFF, 1);
  auto* shortData = FlxG::make<FlxTilemap>();
  shortData->loadMapFromArray({1}, 2, 2, "test/tiles.png", 16, 16);
  auto* negative = FlxG::make<FlxTilemap>();
  negative->loadMapFromArray({1}, -2, 3, "test/tiles.png", 16, 16);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("flixel/FlxTilemap:"), std::string::npos) << out;
  EXPECT_NE(out.find("test/none.png"), std::string::npos) << out;
  EXPECT_NE(out.find("Tile data has 1 cells for a map of 4"), std::string::npos) << out;
  EXPECT_NE(out.find("Refusing a -2x3 tile map"), std::string::npos) << out;
  EXPECT_EQ(shortData->getData(), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(negative->totalTiles, 0);
  for (FlxTilemap* map : {missing, shortData, negative}) FlxG::state->add(map);
  h.draw();
  EXPECT_NE(find(h, 0xFF00FF).right, -1);  // the missing sheet's placeholder
}

}  // namespace
