// Level loading and drawing: a 200x40 map with four full tile layers of 16x16 tiles,
// parsed, turned into tile maps (chunk pictures rendered) and drawn as one 800x600
// view on the software renderer (SDL's dummy video driver). The raw-tile benchmark
// draws the same tiles with one lime::Renderer::draw call each, the way a frame
// would without chunks.
//   build/bench/bench_tilemap [--benchmark_filter=Draw]
#include <benchmark/benchmark.h>

#include "FrameBaselines.h"

#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "flixel/addons/tiled/TiledMap.h"
#include "lime/Renderer.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;
using flixel::FlxTilemap;
using flixel::addons::TiledMap;
using flixel::addons::TiledTileLayer;

constexpr int COLUMNS = 200;
constexpr int ROWS = 40;
constexpr int TILE = 16;
constexpr int FRAMES = 64;  // the 128x128 level sheet
const char* const SHEET = "assets/maps/level1_tiles.png";
const char* const LAYERS[] = {"back", "mid", "front", "collide"};

// A TMX map whose four layers fill every cell (CSV), the worst case for drawing.
std::string levelText() {
  std::string xml = "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"200\" "
                    "height=\"40\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
                    " <tileset firstgid=\"1\" name=\"level\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"64\" "
                    "columns=\"8\"><image source=\"level1_tiles.png\" width=\"128\" height=\"128\"/></tileset>\n";
  for (int layer = 0; layer < 4; ++layer) {
    xml += " <layer name=\"" + std::string(LAYERS[layer]) + "\" width=\"200\" height=\"40\"><data encoding=\"csv\">\n";
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
      xml += std::to_string(1 + (i * 7 + layer * 13) % FRAMES);
      xml += i + 1 < COLUMNS * ROWS ? (i % COLUMNS == COLUMNS - 1 ? ",\n" : ",") : "\n";
    }
    xml += " </data></layer>\n";
  }
  return xml + "</map>\n";
}

std::vector<FlxTilemap*> buildLayers(const TiledMap& map) {
  std::vector<FlxTilemap*> maps;
  for (const auto& layer : map.layers) {
    const auto* tiles = dynamic_cast<const TiledTileLayer*>(layer.get());
    auto* tilemap = FlxG::make<FlxTilemap>();
    tilemap->loadMapFromArray(tiles->tileArray, tiles->width, tiles->height, SHEET, TILE, TILE,
                              flixel::FlxTilemapAutoTiling::OFF, 1);
    maps.push_back(tilemap);
  }
  return maps;
}

void BM_ParseMap(benchmark::State& state) {
  testsupport::Harness h;
  const std::string xml = levelText();
  for (auto _ : state) {
    const auto map = TiledMap::fromText("bench/level.tmx", xml);
    if (!map->ok() || map->layers.size() != 4) state.SkipWithError(map->error().c_str());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(xml.size()));
}

void BM_LoadLevel(benchmark::State& state) {
  testsupport::Harness h;
  const std::string xml = levelText();
  for (auto _ : state) {
    const auto map = TiledMap::fromText("bench/level.tmx", xml);
    for (FlxTilemap* tilemap : buildLayers(*map)) tilemap->destroy();
  }
}

// The four layers on the screen, the camera in the middle of the level.
struct Scene {
  explicit Scene(bool chunks) {
    FlxG::mouse.visible = false;
    const std::size_t budget = FlxTilemap::chunkPixelBudget;
    if (!chunks) FlxTilemap::chunkPixelBudget = 0;
    const auto map = TiledMap::fromText("bench/level.tmx", levelText());
    for (FlxTilemap* tilemap : buildLayers(*map)) FlxG::state->add(tilemap);
    FlxTilemap::chunkPixelBudget = budget;
    FlxG::camera->scroll.set(1203.5, 17);
  }
  testsupport::Harness h;
};

void BM_DrawViewChunks(benchmark::State& state) {
  Scene scene(true);
  for (auto _ : state) scene.h.draw();
}

void BM_DrawViewTileByTile(benchmark::State& state) {
  Scene scene(false);
  for (auto _ : state) scene.h.draw();
}

// The same visible tiles as single draw calls straight to the renderer, plus the
// frame's clear and present.
void BM_DrawViewRawTiles(benchmark::State& state) {
  testsupport::Harness h;
  lime::Renderer& renderer = h.renderer();
  flixel::FlxGraphic* sheet = FlxG::bitmap.fromAssetKey(SHEET);
  lime::Texture* texture = sheet->texture(renderer);
  const int firstColumn = 1203 / TILE;
  const int firstRow = 17 / TILE;
  for (auto _ : state) {
    renderer.clear(0);
    for (int layer = 0; layer < 4; ++layer) {
      for (int row = firstRow; row <= (17 + 599) / TILE; ++row) {
        for (int column = firstColumn; column <= (1203 + 799) / TILE; ++column) {
          const int frame = ((row * COLUMNS + column) * 7 + layer * 13) % FRAMES;
          const lime::FRect src{float(frame % 8 * TILE), float(frame / 8 * TILE), TILE, TILE};
          const lime::FRect dst{float(column * TILE - 1203), float(row * TILE - 17), TILE, TILE};
          renderer.draw(*texture, src, dst);
        }
      }
    }
    renderer.present();
  }
}

}  // namespace

BENCHMARK(BM_ParseMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::BM_ClearPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawViewChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawViewTileByTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawViewRawTiles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
