/*
 * Loads tile maps from arrays of cell indices and checks their pixels, camera bounds, collisions,
 * and the textures that hold their pre-drawn chunks. addMap() loads a map from one of two
 * registered sheets and adds it to the state, after which a test draws and reads the frame through
 * find(), h.pixel() or sameFrame(). The later tests pass several maps to FlxTilemap::flatten(),
 * which lets one map draw for the others, and compare that with the same maps drawn separately.
 * Chunk settings are static and take effect while a map loads, so they must be set before addMap()
 * and put back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "lime/Image.h"
#include "lime/Renderer.h"
#include "lime/Window.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;
using flixel::FlxTilemap;
using testsupport::Harness;

constexpr std::uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0;
constexpr const char* SEE_THROUGH = "test/see-through.png";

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

// A 64x16 sheet of four 16x16 frames that layers can show through: opaque red; green
// on the left half, clear on the right; blue at half alpha; a checker of white and clear.
lime::Image seeThroughSheet() {
  lime::Image image{64, 16, std::vector<std::uint32_t>(64 * 16)};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int local = x % 16;
      std::uint32_t argb = 0;
      switch (x / 16) {
        case 0: argb = 0xFF000000 | RED; break;
        case 1: argb = local < 8 ? 0xFF000000 | GREEN : 0; break;
        case 2: argb = 0x80000000 | BLUE; break;
        // Squares of 4x4 pixels alternate: at local 0, y 0 the sum is 0 and the pixel white, while
        // at local 4, y 0 it is 1 and the pixel clear.
        default: argb = (local / 4 + y / 4) % 2 == 0 ? 0xFF000000 | WHITE : 0; break;
      }
      image.pixels[std::size_t(y) * 64 + x] = argb;
    }
  }
  return image;
}

// Cells of layer `layer` of a 70x45 map: every tile kind and gaps, differently per layer.
std::vector<int> layerCells(int layer) {
  std::vector<int> cells(70 * 45);
  // Values run from 0 to 5. With a starting index of 1, tiles 1 to 4 match the four frames, while
  // 0 and 5 leave gaps. In layer 1, the cell at column 1 of row 1 is i = 71, giving (284 + 2 + 1)
  // % 6 = 5, a gap.
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = int((i * (3 + layer) + i / 70 * (layer + 1) + layer) % 6);
  return cells;
}

// True when every channel of every pixel of two frames is within `tolerance`.
testing::AssertionResult sameFrame(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                   int tolerance) {
  // Must come first, since the loop indexes b with positions taken from a.
  if (a.size() != b.size()) return testing::AssertionFailure() << "sizes differ";
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (const int shift : {16, 8, 0}) {
      // The channels are made signed before subtracting; an unsigned difference would wrap round
      // when b is the brighter one.
      const int d = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
      if (d > tolerance)
        return testing::AssertionFailure() << "pixel " << i % Harness::WIDTH << "," << i / Harness::WIDTH << ": "
                                           << std::hex << a[i] << " against " << b[i];
    }
  }
  return testing::AssertionSuccess();
}

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

// When the colour is absent, right stays at -1, which is what the tests compare against to ask
// whether anything of that colour was drawn.
Box find(Harness& h, std::uint32_t rgb) {
  Box box{Harness::WIDTH, Harness::HEIGHT, -1, -1};
  const std::vector<std::uint32_t>& shot = h.screenshot();
  for (int y = 0; y < Harness::HEIGHT; ++y) {
    for (int x = 0; x < Harness::WIDTH; ++x) {
      if ((shot[std::size_t(y) * Harness::WIDTH + x] & 0xFFFFFF) != rgb) continue;
      // The four values are worked out from the old box before the assignment replaces it.
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  }
  return box;
}

class FlxTilemapTest : public ::testing::Test {
 protected:
  // Both sheets must be registered before a map names them; a missing one would be replaced by a
  // placeholder.
  void SetUp() override {
    FlxG::mouse.visible = false;
    h.addImage("test/tiles.png", sheet());
    h.addImage(SEE_THROUGH, seeThroughSheet());
  }

  // The defaults make index 0 blank and index 1 the sheet's first frame. The map joins the state
  // only after loading, and goes on top of the maps added earlier.
  FlxTilemap* addMap(const std::vector<int>& cells, int columns, int rows, int startingIndex = 1, int drawIndex = 1,
                     const char* sheetKey = "test/tiles.png") {
    auto* map = FlxG::make<FlxTilemap>();
    map->loadMapFromArray(cells, columns, rows, sheetKey, 16, 16, flixel::FlxTilemapAutoTiling::OFF,
                          startingIndex, drawIndex);
    FlxG::state->add(map);
    return map;
  }

  // One map cell lit at (column, row) of a columns x rows map, index `tile`.
  static std::vector<int> single(int columns, int rows, int column, int row, int tile = 1) {
    // The cast comes before the multiplication, so the size is computed as size_t and not as int.
    std::vector<int> cells(std::size_t(columns) * rows, 0);
    cells[std::size_t(row) * columns + column] = tile;
    return cells;
  }

  Harness h;
};

TEST_F(FlxTilemapTest, EachCellShowsTheFrameOfItsIndexLessTheStartingIndex) {
  // The frame is the index minus startingIndex, and indices below drawIndex stay blank. In the
  // second case index 0 would be red but is held back by drawIndex 1, and index 4 asks for a fifth
  // frame, which the sheet lacks. In the third, drawIndex 3 hides indices 1 and 2.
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
    // Otherwise this map would stay under the next one and show through its blank cells.
    FlxG::state->remove(map);
  }
}

TEST_F(FlxTilemapTest, DrawingFollowsScrollScrollFactorAndZoom) {
  // The lit cell starts at (24 * 16, 18 * 16) = (384, 288). Scrolling by (20, 10) moves it to
  // (364, 278), and factors of 0.5 and 0 to (374, 288). At zoom 2 its corner is 400 - 16 * 2 = 368
  // and 300 - 12 * 2 = 276, and the tile is 32 pixels wide.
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
  // One map serves all the cases, so each draw has to pick up the new scroll, zoom and factor
  // without a reload.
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
  // A budget of 0 makes the next map fall back to drawing tile by tile. The setting is static, so
  // it is put back right after that load to keep later maps on chunks.
  FlxTilemap::chunkPixelBudget = 0;
  FlxTilemap* tiled = addMap(cells, 70, 45);
  FlxTilemap::chunkPixelBudget = budget;
  // Confirms that the two maps really took different paths; if both used the same one, their equal
  // frames would say nothing.
  ASSERT_TRUE(chunked->usesChunks());
  ASSERT_FALSE(tiled->usesChunks());
  // The second view uses fractional scrolls, where the two ways of drawing could round
  // differently.
  for (const auto& [sx, sy] : {std::pair{0.0, 0.0}, {123.5, 77.25}, {300.0, 40.0}}) {
    SCOPED_TRACE(std::to_string(sx) + "," + std::to_string(sy));
    FlxG::camera->scroll.set(sx, sy);
    tiled->visible = false;
    chunked->visible = true;
    h.draw();
    // Held by value, so the next draw and screenshot cannot change the frame it is compared with.
    const std::vector<std::uint32_t> fromChunks = h.screenshot();
    tiled->visible = true;
    chunked->visible = false;
    h.draw();
    EXPECT_TRUE(fromChunks == h.screenshot());
    // Rules out that the frames match merely because both are blank.
    EXPECT_NE(find(h, WHITE).right, -1);
  }
}

TEST_F(FlxTilemapTest, SetTileRedrawsTheCell) {
  FlxTilemap* map = addMap(single(20, 20, 3, 2), 20, 20);
  // The map is drawn once before the edit, so the new tiles must replace a picture that was
  // already shown.
  h.draw();
  EXPECT_EQ(h.pixel(3 * 16 + 8, 2 * 16 + 8), RED);
  EXPECT_TRUE(map->setTile(3, 2, 3));
  // (19, 19) is the last cell of a 20x20 map, the far end of the valid range.
  EXPECT_TRUE(map->setTile(19, 19, 4));
  h.draw();
  EXPECT_EQ(map->getTile(3, 2), 3);
  EXPECT_EQ(h.pixel(3 * 16 + 8, 2 * 16 + 8), BLUE);
  EXPECT_EQ(h.pixel(19 * 16 + 8, 19 * 16 + 8), WHITE);
  // Column 20 is one past the end: setTile() answers false, and getTile() gives -1 outside the
  // map, which cannot be confused with an empty cell's 0.
  EXPECT_FALSE(map->setTile(20, 0, 1));
  EXPECT_EQ(map->getTile(-1, 0), -1);
}

TEST_F(FlxTilemapTest, FollowSetsTheCameraBoundsAndTheWorldBounds) {
  FlxTilemap* map = addMap(std::vector<int>(60 * 50, 0), 60, 50);
  // The map is moved off the origin so that the bounds must include its position: 60 * 16 = 960
  // wide from 32, and 50 * 16 = 800 high from 16.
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
  // The bounds limit the edges of the view, not just its corner: x rises from -100 to 32, and y
  // drops from 5000 to 816 less the view's height of 600, which is 216.
  EXPECT_EQ(FlxG::camera->scroll, flixel::FlxPoint(32, 16 + 800 - 600));

  // The border of 2 tiles pulls each camera limit in by 2 * 16 = 32 pixels, while false leaves the
  // world bounds as the first call set them.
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
  // The map needs 2 * 2 = 4 cells and gets one, so the rest are filled with 0, as getData() shows
  // further down.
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
  // Drawing comes after the loads, as a map in a bad state might load quietly and fail only when
  // it is shown.
  for (FlxTilemap* map : {missing, shortData, negative}) FlxG::state->add(map);
  h.draw();
  EXPECT_NE(find(h, 0xFF00FF).right, -1);  // the missing sheet's placeholder
}

// Four layers drawn from one set of chunks against the same four drawn one by one.
TEST_F(FlxTilemapTest, FlattenedLayersDrawWhatDrawingThemOneByOneDoes) {
  std::vector<FlxTilemap*> flattened, apart;
  // Both sets hold the same four layers. The second is left unflattened as the reference.
  for (std::vector<FlxTilemap*>* set : {&flattened, &apart}) {
    for (int layer = 0; layer < 4; ++layer) set->push_back(addMap(layerCells(layer), 70, 45, 1, 1, SEE_THROUGH));
  }
  // The result is the number of maps that still draw: 1 means the bottom map draws for all four.
  EXPECT_EQ(FlxTilemap::flatten(flattened), 1);
  for (FlxTilemap* map : flattened) EXPECT_EQ(map->drawnBy(), flattened[0]);
  EXPECT_EQ(apart[1]->drawnBy(), apart[1]);
  FlxG::state->bgColor = 0xFF402010;
  const struct {
    double scrollX, scrollY, zoom;
  } views[] = {{0, 0, 1}, {123.5, 77.25, 1}, {300, 40, 1.8}};
  for (const auto& view : views) {
    SCOPED_TRACE(std::to_string(view.scrollX) + "," + std::to_string(view.scrollY) + " zoom " +
                 std::to_string(view.zoom));
    FlxG::camera->scroll.set(view.scrollX, view.scrollY);
    FlxG::camera->zoom = view.zoom;
    // The first frame shows the flattened set alone, the second the separate maps alone.
    for (FlxTilemap* map : apart) map->visible = false;
    h.draw();
    const std::vector<std::uint32_t> shared = h.screenshot();
    for (FlxTilemap* map : apart) map->visible = true;
    // Hiding the bottom map is enough to hide the whole flattened set, because it does the drawing
    // for the others.
    flattened[0]->visible = false;
    h.draw();
    flattened[0]->visible = true;
    // Laying the half-transparent blue over what is under it before blending rounds apart by 1 or so.
    EXPECT_TRUE(sameFrame(shared, h.screenshot(), 2));
    EXPECT_NE(find(h, WHITE).right, -1);
    EXPECT_NE(find(h, GREEN).right, -1);
  }
}

TEST_F(FlxTilemapTest, FlattenStartsANewRunWhereAMapCannotShareTheChunksBelowIt) {
  // The change is made to the middle and top maps alike, so they still match each other. A refusal
  // should therefore split the set in two, with the middle map drawing for the top one. The shift
  // of -10 comes from the scroll of -20: at factor 1 a map moves right by 20, at 0.5 by only 10.
  const struct {
    const char* name;
    std::function<void(FlxTilemap&)> change;  // made to the middle and top maps
    const char* logged;                        // empty: they join the bottom one
    int shift;                                 // of the changed maps on the screen, pixels
    std::uint32_t green, white;                // shown at the centres of their cells
  } cases[] = {
      {"the same", [](FlxTilemap&) {}, "", 0, GREEN, WHITE},
      {"moved", [](FlxTilemap& m) { m.x = 8; }, "its position differs", 8, GREEN, WHITE},
      {"another scroll factor", [](FlxTilemap& m) { m.scrollFactor.set(0.5, 1); }, "its scroll factor differs", -10,
       GREEN, WHITE},
      {"faded", [](FlxTilemap& m) { m.alpha = 0.5; }, "its alpha or colour differs", 0, 0x008000, 0x808080},
      {"tinted", [](FlxTilemap& m) { m.color = 0x808080; }, "its alpha or colour differs", 0, 0x008000, 0x808080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlxG::state->clear();
    // Scrolling by -20 moves maps of factor 1 right by 20, which puts the red cell at 2 * 16 + 20
    // = 52. With no scroll, a different scroll factor would not show.
    FlxG::camera->scroll.set(-20, 0);
    FlxTilemap* bottom = addMap(single(40, 30, 2, 2, 1), 40, 30);
    FlxTilemap* middle = addMap(single(40, 30, 5, 2, 2), 40, 30);
    FlxTilemap* top = addMap(single(40, 30, 8, 2, 4), 40, 30);
    c.change(*middle);
    c.change(*top);
    testing::internal::CaptureStdout();
    // The null entry is skipped and does not break the run between bottom and middle.
    const int drawing = FlxTilemap::flatten({bottom, nullptr, middle, top});
    const std::string log = testing::internal::GetCapturedStdout();
    const bool joins = std::string(c.logged).empty();
    EXPECT_EQ(drawing, joins ? 1 : 2);
    EXPECT_EQ(middle->drawnBy(), joins ? bottom : middle);
    EXPECT_EQ(top->drawnBy(), joins ? bottom : middle) << "the map above joins the new run";
    // An empty text is found in any log, so this line checks nothing for the case that joins.
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    h.draw();
    EXPECT_EQ(find(h, RED), (Box{52, 32, 67, 47}));
    // Compares channel by channel with a slack of 2, for the rounding of faded and tinted colours.
    // Row 40 is the middle of tile row 2, which covers 32 to 47.
    const auto near = [&](int x, std::uint32_t want) {
      const std::uint32_t got = h.pixel(x, 40);
      for (const int shift : {16, 8, 0}) {
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2) return false;
      }
      return true;
    };
    // 20 for the scroll, 5 * 16 for the column and 8 to reach the centre give x = 108 before the
    // shift.
    EXPECT_TRUE(near(20 + 5 * 16 + 8 + c.shift, c.green)) << std::hex << h.pixel(20 + 5 * 16 + 8 + c.shift, 40);
    EXPECT_TRUE(near(20 + 8 * 16 + 2 + c.shift, c.white)) << std::hex << h.pixel(20 + 8 * 16 + 2 + c.shift, 40);
  }
}

TEST_F(FlxTilemapTest, AFlattenedMapKeepsItsCellsAndCollisionsAndSetTileRedrawsTheSharedChunk) {
  FlxTilemap* bottom = addMap(single(40, 30, 2, 2, 1), 40, 30);
  FlxTilemap* top = addMap(single(40, 30, 8, 2, 2), 40, 30);
  ASSERT_EQ(FlxTilemap::flatten({bottom, top}), 1);
  EXPECT_EQ(top->getTile(8, 2), 2);
  // The 4x4 object at (132, 36) lies well inside the cell at (8, 2), which spans x 128 to 143 and
  // y 32 to 47.
  flixel::FlxObject mover(8 * 16 + 4, 2 * 16 + 4, 4, 4);
  mover.last.set(mover.x, mover.y);
  // Collision still uses the top map's own cells, although its picture is now drawn by the bottom
  // one.
  EXPECT_TRUE(top->overlapsWithCallback(&mover));
  EXPECT_TRUE(top->usesChunks());
  // The edit goes through the top map but has to change the chunk that the bottom map draws.
  EXPECT_TRUE(top->setTile(10, 3, 3));
  h.draw();
  EXPECT_EQ(h.pixel(8 * 16 + 8, 2 * 16 + 8), GREEN);
  EXPECT_EQ(h.pixel(10 * 16 + 8, 3 * 16 + 8), BLUE);
  // In a flattened set only the drawing map's visible flag counts: hiding the top map changes
  // nothing, while hiding the bottom one takes both pictures away.
  top->visible = false;
  h.draw();
  EXPECT_EQ(h.pixel(8 * 16 + 8, 2 * 16 + 8), GREEN) << "the bottom map draws it";
  bottom->visible = false;
  h.draw();
  EXPECT_EQ(find(h, GREEN).right, -1) << "the top map draws nothing of its own";
  EXPECT_EQ(find(h, RED).right, -1);
}

TEST_F(FlxTilemapTest, DestroyingOrReloadingAFlattenedMapTakesItOutOfItsSet) {
  FlxTilemap* bottom = addMap(single(40, 30, 2, 2, 1), 40, 30);
  FlxTilemap* middle = addMap(single(40, 30, 5, 2, 2), 40, 30);
  FlxTilemap* top = addMap(single(40, 30, 8, 2, 4), 40, 30);
  ASSERT_EQ(FlxTilemap::flatten({bottom, middle, top}), 1);
  // The destroyed map is still in the state when the next frame is drawn, so its tiles must
  // already have left the shared chunks and its own draw must do nothing.
  middle->destroy();
  h.draw();
  EXPECT_EQ(find(h, GREEN).right, -1) << "the destroyed map's tiles are gone";
  // Column 8 begins at 8 * 16 = 128.
  EXPECT_EQ(find(h, WHITE).left, 128) << "the rest still share the chunks";
  EXPECT_EQ(top->drawnBy(), bottom);
  // Reloading the map that draws for the set ends the sharing, so the top map goes back to drawing
  // itself and the bottom one shows just its new blue tile at (48, 48).
  bottom->loadMapFromArray(single(40, 30, 3, 3, 3), 40, 30, "test/tiles.png", 16, 16,
                           flixel::FlxTilemapAutoTiling::OFF, 1);
  EXPECT_EQ(top->drawnBy(), top);
  h.draw();
  EXPECT_EQ(find(h, BLUE), (Box{48, 48, 63, 63}));
  EXPECT_EQ(find(h, WHITE).left, 128) << "the top map draws itself again";
  EXPECT_EQ(find(h, RED).right, -1);
}

// Chunks are textures made at load, not at the first draw; flattened layers hold one
// set between them; a map shown on another renderer makes its chunks again there.
TEST_F(FlxTilemapTest, ChunkTexturesAreMadeAtLoadForTheGameAndAgainForAnotherRenderer) {
  lime::Renderer& renderer = h.renderer();
  // Drawn before counting, so textures made by the first frame itself are not mistaken for the
  // maps' own.
  h.draw();
  const std::size_t before = renderer.textureCount();
  std::vector<FlxTilemap*> layers;
  for (int layer = 0; layer < 4; ++layer) layers.push_back(addMap(layerCells(layer), 70, 45, 1, 1, SEE_THROUGH));
  const std::size_t loaded = renderer.textureCount();
  const std::size_t chunksPerLayer = 5 * 3;  // 70x45 tiles of 16 pixels in chunks of 256
  // A lower bound, because the sheet's texture may be counted on top of the 4 * 15 = 60 chunks.
  EXPECT_GE(loaded - before, 4 * chunksPerLayer);
  h.draw();
  EXPECT_EQ(renderer.textureCount(), loaded) << "drawing made no texture";
  FlxTilemap::flatten(layers);
  // The count falls after flattening: the four separate sets are released and a single set of 15
  // remains beside the sheet.
  EXPECT_EQ(renderer.textureCount() - before, chunksPerLayer + 1) << "one set of chunks, and the sheet";
  h.draw();
  const std::vector<std::uint32_t> shown = h.screenshot();

  lime::Window other(
      nlohmann::json{{"width", 800}, {"height", 600}, {"hidden", true}, {"context", {{"hardware", false}}}});
  // This window is drawn by hand, without the harness, so the frame has to be cleared first and
  // the state drawn between beginDraw() and endDraw().
  other.renderer().clear(0);
  FlxG::camera->beginDraw(other.renderer());
  FlxG::state->draw();
  FlxG::camera->endDraw();
  int w = 0, height = 0;
  // Zero tolerance: chunks made again on the second renderer must give the very same pixels.
  EXPECT_TRUE(sameFrame(other.renderer().readPixels(w, height), shown, 0));
  // Exactly the chunks and no sheet texture, unlike on the game's renderer, where the sheet adds
  // one.
  EXPECT_EQ(other.renderer().textureCount(), chunksPerLayer);
}

// Maps loaded under DeferChunks make no chunks of their own: flattening them makes the
// one shared set, and draws the same picture as maps that made theirs at load.
TEST_F(FlxTilemapTest, MapsLoadedToBeFlattenedMakeOnlyTheSharedChunks) {
  lime::Renderer& renderer = h.renderer();
  h.draw();
  const std::size_t before = renderer.textureCount();
  std::vector<FlxTilemap*> deferred;
  {
    // Chunks are held back for as long as this object lives, so the loads must happen inside the
    // block; it ends before flatten() builds the shared set.
    const FlxTilemap::DeferChunks defer;
    for (int layer = 0; layer < 4; ++layer) deferred.push_back(addMap(layerCells(layer), 70, 45, 1, 1, SEE_THROUGH));
    EXPECT_LE(renderer.textureCount() - before, 1u) << "at most the sheet, no chunks";
  }
  FlxTilemap::flatten(deferred);
  const std::size_t chunksPerLayer = 5 * 3;  // 70x45 tiles of 16 pixels in chunks of 256
  EXPECT_EQ(renderer.textureCount() - before, chunksPerLayer + 1) << "one set of chunks, and the sheet";
  h.draw();
  EXPECT_EQ(renderer.textureCount() - before, chunksPerLayer + 1) << "drawing made no texture";
  const std::vector<std::uint32_t> shown = h.screenshot();

  // Loaded only after the texture counts above, which these maps' own chunks would upset.
  std::vector<FlxTilemap*> eager;
  for (int layer = 0; layer < 4; ++layer) eager.push_back(addMap(layerCells(layer), 70, 45, 1, 1, SEE_THROUGH));
  FlxTilemap::flatten(eager);
  // Takes the first set off the screen so that the second frame comes from the eagerly loaded maps
  // alone; half-transparent tiles drawn twice would look different.
  for (FlxTilemap* map : deferred) map->visible = false;
  h.draw();
  EXPECT_TRUE(sameFrame(shown, h.screenshot(), 0));
}

}  // namespace
