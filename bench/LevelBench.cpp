// A level's busiest view drawn by the engine, built from engine pieces only: a level
// map (TiledMap) in four tile maps, a backdrop of a gradient and six tinted tile-block
// bands scrolling at 0.2..0.7, 100 rotated arrows, 600 live particles of three fires
// and six animated characters, three of them facing left. The camera stands where the
// map shows the most tiles. Each benchmark iteration is one displayed frame (clear,
// the stage, present), timed alone: an untimed update step runs between frames.
//
//   SDL_VIDEODRIVER=dummy build/bench/bench_level        # software renderer
//   DISPLAY=:N build/bench/bench_level                   # under X: OpenGL
//
// Counters: median_ms and p99_ms of the frames (compare with refscene's figures),
// max_ms the slowest frame after the first, first_ms the first frame after the load,
// load_ms the load itself, peak_MB the process's peak resident memory so far (run one
// level alone with --benchmark_filter to read its own peak) and rss_MB the resident
// memory after the frames. BM_EmptyFrame is the engine drawing nothing on the same
// renderer: the floor under those figures. With TALVESH_BENCH_SHOT set
// to a folder, each benchmark writes its first frame there as a PNG file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxColor.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGradient.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTileblock.h"
#include "flixel/FlxTilemap.h"
#include "flixel/FlxTypedEmitter.h"
#include "flixel/addons/tiled/TiledMap.h"
#include "lime/Image.h"
#include "openfl/BitmapData.h"
#include "openfl/ColorTransform.h"
#include "openfl/Rectangle.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;
using flixel::FlxTilemap;
using flixel::addons::TiledMap;
using flixel::addons::TiledTileLayer;
using benchsupport::BenchGame;
using Clock = std::chrono::steady_clock;
using Emitter = flixel::FlxTypedEmitter<flixel::FlxParticle>;

constexpr int FRAMES = 600;
constexpr int TILE = 16;
constexpr const char* SHEET = "assets/maps/level1_tiles.png";
// Bottom first, the way the play screen adds them.
constexpr const char* LAYERS[] = {"back", "mid", "front", "collide"};

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// Resident memory now (shared libraries' pages included, as in the peak).
double residentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void saveFrame(lime::Renderer& renderer, const std::string& name) {
  const char* folder = std::getenv("TALVESH_BENCH_SHOT");
  if (folder == nullptr || *folder == 0) return;
  lime::Image image;
  image.pixels = renderer.readPixels(image.width, image.height);
  const std::vector<std::uint8_t> png = lime::encodePng(image);
  std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

int intProperty(const TiledMap& map, const char* name, int fallback) {
  const std::optional<std::string> value = map.properties.get(name);
  return value ? std::atoi(value->c_str()) : fallback;
}

flixel::FlxColor colourProperty(const TiledMap& map, const char* name) {
  const std::optional<std::string> value = map.properties.get(name);
  const std::optional<flixel::FlxColor> colour = value ? flixel::FlxColor::fromString(*value) : std::nullopt;
  return colour ? *colour : flixel::FlxColor::WHITE;
}

const TiledTileLayer* tileLayer(const TiledMap& map, const char* name) {
  return dynamic_cast<const TiledTileLayer*>(map.getLayer(name));
}

// The top-left tile of the 800x600 view that shows the most non-empty cells over all layers.
std::pair<int, int> busiestView(const TiledMap& map) {
  const int across = BenchGame::WIDTH / TILE + 1;
  const int down = BenchGame::HEIGHT / TILE + 1;
  std::pair<int, int> best{0, 0};
  int bestCount = -1;
  for (int top = 0; top <= std::max(0, map.height - down + 1); ++top) {
    for (int left = 0; left <= std::max(0, map.width - across + 1); ++left) {
      int count = 0;
      for (const char* name : LAYERS) {
        const TiledTileLayer* layer = tileLayer(map, name);
        if (layer == nullptr) continue;
        for (int row = top; row < std::min(top + down, layer->height); ++row) {
          for (int column = left; column < std::min(left + across, layer->width); ++column)
            count += layer->tileArray[std::size_t(row) * layer->width + column] > 0;
        }
      }
      if (count > bestCount) {
        bestCount = count;
        best = {left, top};
      }
    }
  }
  return best;
}

class LevelScene {
 public:
  LevelScene(const std::string& mapPath, bool flatten) {
    const Clock::time_point start = Clock::now();
    const TiledMap map(mapPath);
    if (!map.ok()) return;
    addBackdrop(map);
    addLayers(map, flatten);
    const auto [column, row] = busiestView(map);
    FlxG::camera->scroll.set(double(column) * TILE + 3, double(row) * TILE);
    left_ = FlxG::camera->scroll.x;
    top_ = FlxG::camera->scroll.y;
    addArrows();
    addFires();
    addCharacters();
    for (int i = 0; i < 5 * 60; ++i) game.game().step();  // every particle pool full
    loadMs = msSince(start);
    ok = true;
  }

  int liveParticles() const {
    int n = 0;
    for (const Emitter* e : emitters_) n += e->countLiving();
    return n;
  }

  BenchGame game;
  double loadMs = 0;
  bool ok = false;

 private:
  void addBackdrop(const TiledMap& map) {
    FlxSprite* sky = flixel::FlxGradient::createGradientFlxSprite(
        BenchGame::WIDTH, BenchGame::HEIGHT, {colourProperty(map, "gradient_1"), colourProperty(map, "gradient_2")}, 8);
    sky->scrollFactor.set(0, 0);
    FlxG::state->add(sky);
    const std::string picture = map.properties.get("background").value_or("assets/images/mountains.png");
    const flixel::FlxGraphic* source = FlxG::bitmap.fromAssetKey(picture);
    if (source == nullptr) return;
    const int offset = intProperty(map, "offset", 24);
    const int baseOffset = intProperty(map, "base_offset", 150);
    for (int n = 0; n < 6; ++n) {
      const double factor = 0.2 + 0.1 * n;
      const flixel::FlxColor tint = flixel::FlxColor::WHITE.getDarkened(1 - factor);
      std::shared_ptr<openfl::BitmapData> baked = source->bitmap()->clone();
      const openfl::ColorTransform darker(tint.red() / 255.0, tint.green() / 255.0, tint.blue() / 255.0, 1, 0, 0, 0, 0);
      baked->colorTransform(openfl::Rectangle(0, 0, baked->width(), baked->height()), darker);
      const std::string key = picture + "_band" + std::to_string(n);
      FlxG::bitmap.add(std::move(baked), false, key);
      auto* band = FlxG::make<flixel::FlxTileblock>(0, BenchGame::HEIGHT - (offset * (5 - n) + baseOffset),
                                                    BenchGame::WIDTH * 4, 116);
      band->loadTiles(key, 256, 116, 0);
      band->scrollFactor.set(factor, 0);
      FlxG::state->add(band);
    }
  }

  void addLayers(const TiledMap& map, bool flatten) {
    std::vector<FlxTilemap*> maps;
    for (const char* name : LAYERS) {
      const TiledTileLayer* layer = tileLayer(map, name);
      if (layer == nullptr) continue;
      auto* tiles = FlxG::make<FlxTilemap>();
      tiles->loadMapFromArray(layer->tileArray, layer->width, layer->height, SHEET, TILE, TILE,
                              flixel::FlxTilemapAutoTiling::OFF, 1);
      tiles->follow();
      FlxG::state->add(tiles);
      maps.push_back(tiles);
    }
    if (flatten) FlxTilemap::flatten(maps);
  }

  void addArrows() {
    for (int i = 0; i < 100; ++i) {
      auto* arrow = FlxG::make<FlxSprite>(left_ + (i * 37) % 780, top_ + (i * 53) % 590, "assets/images/arrow.png");
      arrow->angle = (i * 29) % 360;
      arrow->angularVelocity = 45;
      FlxG::state->add(arrow);
    }
  }

  void addFires() {
    for (int fire = 0; fire < 3; ++fire) {
      const double x = left_ + 150 + 250 * fire;
      const double y = top_ + 450;
      emitters_.push_back(emitter(x, y, "assets/images/smoke_Particle.png", 5, 5, -25));
      emitters_.push_back(emitter(x, y, "assets/images/flame_particle.png", 1, 25, -20));
    }
  }

  static Emitter* emitter(double x, double y, const char* image, double life, double speed, double rise) {
    auto* e = FlxG::make<Emitter>(x, y, 100);
    e->loadParticles(image, 100);
    e->scale.set(1, 1, 1, 1, 0, 0, 0, 0);
    e->speed.set(speed / 5, speed);
    e->acceleration.set(0, rise, 4);
    e->lifespan.set(life);
    e->start(false, life / 100 * 0.999, 0);
    FlxG::state->add(e);
    return e;
  }

  void addCharacters() {
    const struct {
      const char* sheet;
      int frameWidth;
    } kinds[] = {{"assets/images/player.png", 23}, {"assets/images/enemy.png", 14}};
    for (int i = 0; i < 6; ++i) {
      const auto& kind = kinds[i == 0 ? 0 : 1];
      auto* character = FlxG::make<FlxSprite>(left_ + 100 + i * 110, top_ + 380);
      character->loadGraphic(kind.sheet, true, kind.frameWidth, 30);
      character->animation.add("walk", {0, 1, 2, 3}, 10, true);
      character->animation.play("walk");
      if (i % 2 == 1) character->scale.x = -1;  // facing left
      FlxG::state->add(character);
    }
  }

  std::vector<Emitter*> emitters_;
  double left_ = 0;
  double top_ = 0;
};

void runFrames(benchmark::State& state, const char* name, const std::string& mapPath, bool flatten) {
  LevelScene scene(mapPath, flatten);
  if (!scene.ok) {
    state.SkipWithError(("cannot load " + mapPath).c_str());
    return;
  }
  Clock::time_point start = Clock::now();
  scene.game.draw();
  const double firstMs = msSince(start);
  saveFrame(scene.game.renderer(), name);
  std::vector<double> frames;
  frames.reserve(FRAMES);
  for (auto _ : state) {
    scene.game.game().step();
    start = Clock::now();
    scene.game.draw();
    const double ms = msSince(start);
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
  state.counters["max_ms"] = sorted.back();
  state.counters["first_ms"] = firstMs;
  state.counters["load_ms"] = scene.loadMs;
  state.counters["particles"] = scene.liveParticles();
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["rss_MB"] = residentMegabytes();
  state.SetLabel(scene.game.renderer().name());
}

// The engine with nothing to draw on the same renderer: the floor under the figures above.
void BM_EmptyFrame(benchmark::State& state) {
  BenchGame game;
  game.draw();
  std::vector<double> frames;
  frames.reserve(FRAMES);
  for (auto _ : state) {
    game.game().step();
    const Clock::time_point start = Clock::now();
    game.draw();
    const double ms = msSince(start);
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["rss_MB"] = residentMegabytes();
  state.SetLabel(game.renderer().name());
}

void BM_Level1Frame(benchmark::State& state) { runFrames(state, "level1", "assets/maps/level1_map.tmx", true); }
void BM_Level1FrameLayersApart(benchmark::State& state) {
  runFrames(state, "level1-layers-apart", "assets/maps/level1_map.tmx", false);
}
void BM_Level3Frame(benchmark::State& state) { runFrames(state, "level3", "assets/maps/level3_map.tmx", true); }

}  // namespace

BENCHMARK(BM_EmptyFrame)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1Frame)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1FrameLayersApart)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level3Frame)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
