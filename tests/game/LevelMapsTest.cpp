// The three shipped levels, read by the engine's map loader and drawn by its tile maps.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "flixel/addons/tiled/TiledMap.h"
#include "flixel/addons/tiled/TiledObjectLayer.h"
#include "flixel/addons/tiled/TiledTileLayer.h"
#include "lime/Image.h"
#include "support/Harness.h"

namespace {

using flixel::addons::TiledLayerType;
using flixel::addons::TiledMap;
using flixel::addons::TiledObjectLayer;
using flixel::addons::TiledTileLayer;

// Loads each shipped map through the engine and checks what can be relied on in it: tile size, map
// properties, layer names, tile numbers and object types. The first two tests read only the parsed
// data, while the last builds tile maps from it and draws them. Each test creates a Harness before
// it touches a map.
constexpr int SHEET_TILES = 64;  // level1_tiles.png: 8 x 8 tiles of 16 x 16

const char* const LEVELS[] = {"assets/maps/level1_map.tmx", "assets/maps/level2_map.tmx",
                              "assets/maps/level3_map.tmx"};

TEST(LevelMapsTest, EachLevelLoadsWithItsLayersPropertiesAndObjects) {
  testsupport::Harness harness;
  for (const char* path : LEVELS) {
    SCOPED_TRACE(path);
    TiledMap map(path);
    ASSERT_TRUE(map.ok()) << map.error();
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(map.tileHeight, 16);
    EXPECT_LE(map.width, 260);
    for (const char* property : {"background", "offset", "base_offset", "gradient_1", "gradient_2"}) {
      EXPECT_TRUE(map.properties.get(property).has_value()) << property;
    }

    std::vector<std::string> order;
    for (const auto& layer : map.layers) {
      order.push_back(layer->name);
      // The name is recorded before this skip, so object layers still take part in the order
      // checks below; only tile layers have cells to examine.
      if (layer->type != TiledLayerType::TILE) continue;
      const auto& tiles = static_cast<const TiledTileLayer&>(*layer);
      ASSERT_EQ(tiles.tileArray.size(), static_cast<std::size_t>(map.width) * map.height) << layer->name;
      // Zero is an empty cell and 1 to 64 are the sheet's tiles counted from one, so 64 is still
      // valid.
      for (int cell : tiles.tileArray) ASSERT_TRUE(cell >= 0 && cell <= SHEET_TILES) << layer->name << " " << cell;
    }
    for (const char* name : {"collide", "front", "back", "mid", "objects", "nodes"}) {
      EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
    }
    const auto objects = std::find(order.begin(), order.end(), "objects");
    const auto nodes = std::find(order.begin(), order.end(), "nodes");
    // The comparison is of positions in the map's layer order. If "nodes" were absent its iterator
    // would be end() and this would pass, but the name check above reports that case.
    EXPECT_LT(objects, nodes) << "patrol nodes must come after the objects they name";

    const auto* spawned = static_cast<const TiledObjectLayer*>(map.getLayer("objects"));
    ASSERT_NE(spawned, nullptr);
    ASSERT_FALSE(spawned->objects.empty());
    EXPECT_EQ(spawned->objects.front().type, "player");
    EXPECT_EQ(std::count_if(spawned->objects.begin(), spawned->objects.end(),
                            [](const auto& o) { return o.type == "crown"; }),
              1);
  }
}

TEST(LevelMapsTest, EveryObjectTypeIsUsedAcrossTheLevels) {
  testsupport::Harness harness;
  std::set<std::string> used;
  for (const char* path : LEVELS) {
    TiledMap map(path);
    ASSERT_TRUE(map.ok()) << map.error();
    for (const auto& object : static_cast<const TiledObjectLayer*>(map.getLayer("objects"))->objects) {
      used.insert(object.type);
    }
  }
  const std::set<std::string> all = {"campfire", "crown", "door",  "enemy", "enemy_bow", "ladder",
                                     "player",   "throne", "tirefire", "torch", "tree",      "water"};
  // Comparing whole sets catches both a listed type that no level uses and a type in a map that is
  // not listed.
  EXPECT_EQ(used, all);
}

// Draws a level's four tile layers whole, zoomed out to fit the window, and keeps the
// picture in the build folder for a person to look at.
TEST(LevelMapsTest, EachLevelDrawsWholeThroughTheEngine) {
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(LEVELS[level]);
    // A new harness for each level gives it an empty state, so the tile maps of the level before
    // are not drawn with it.
    testsupport::Harness harness;
    TiledMap map(LEVELS[level]);
    ASSERT_TRUE(map.ok()) << map.error();
    // The layers are added from back to front, as later members are drawn over earlier ones.
    for (const char* name : {"back", "mid", "front", "collide"}) {
      const auto* layer = static_cast<const TiledTileLayer*>(map.getLayer(name));
      ASSERT_NE(layer, nullptr);
      auto* tiles = flixel::FlxG::make<flixel::FlxTilemap>();
      tiles->loadMapFromArray(layer->tileArray, layer->width, layer->height, "assets/maps/level1_tiles.png", 16, 16);
      flixel::FlxG::state->add(tiles);
    }
    flixel::FlxCamera& camera = *flixel::FlxG::camera;
    // Fits the full map width into the 800-pixel window. A map 260 tiles wide is 4160 pixels,
    // giving a zoom of about 0.192.
    camera.zoom = 800.0 / map.fullWidth;
    // Puts the middle of the map at the middle of the 800 x 600 view, around which the camera
    // zooms. For a width of 4160 the x scroll is 2080 - 400 = 1680.
    camera.scroll.set(map.fullWidth / 2.0 - 400, map.fullHeight / 2.0 - 300);
    harness.frame();

    const std::vector<std::uint32_t>& shot = harness.screenshot();
    const std::size_t drawn = std::count_if(shot.begin(), shot.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
    // A twentieth of the 480000 pixels is 24000, so more than that many must be something other
    // than black.
    EXPECT_GT(drawn, shot.size() / 20) << "hardly any tiles drawn";

    lime::Image image{800, 600, shot};
    const std::vector<std::uint8_t> png = lime::encodePng(image);
    std::ofstream(std::string(TALVESH_BUILD_DIR) + "level" + std::to_string(level + 1) + "-whole.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}

}  // namespace
