// The play screen of each shipped level on the real engine: its load and its frame on
// the busiest view. The game is booted as BenchGame boots it (a hidden 800x600 window
// asking for an accelerated renderer, so SDL's video driver decides what draws: the
// software renderer with SDL_VIDEODRIVER=dummy, OpenGL under X), with Controls on the
// pre-update signal and the repository's assets.
//
//   SDL_VIDEODRIVER=dummy build/bench/bench_play         # software renderer
//   DISPLAY=:N build/bench/bench_play                    # under X: OpenGL
//
// BM_Load/<level>: from the switch request to the end of the step that builds the level
// (map parse, backdrop, tile layers, objects, HUD, the first update), then its first
// frame drawn. Counters: load_ms (median of the loads; load_max_ms the slowest, the
// first load of the process among them), first_ms (median first frame),
// hitch_ms (the slowest of the ten frames after it, worst over all loads).
//
// BM_BusiestView/<level>: the camera held on the 800x600 view with the most fires and,
// among those, the most tiles over the four layers; the player and every enemy of the
// level brought into it (both sides lasting the whole run), and a volley of about 40
// arrows kept in flight across it. Each iteration is one displayed frame:
// one update step of the play screen, then clear, the stage, present, timed together.
// Counters: median_ms and p99_ms of those frames (compare with refscene's figures),
// update_ms and draw_ms (medians of the two halves), arrows (in flight, mean), stuck
// (stuck arrows at the end), peak_MB (the process's peak resident memory so far: run one
// level alone with --benchmark_filter to read its own). With TALVESH_BENCH_SHOT set to a
// folder, each busiest view is saved there as busiest-<level>.png after the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "PlayState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "lime/Image.h"
#include "lime/Renderer.h"
#include "tovrel/Arrow.h"
#include "tovrel/Campfire.h"
#include "tovrel/Character.h"
#include "tovrel/Controls.h"
#include "tovrel/Enemy.h"
#include "tovrel/Player.h"
#include "tovrel/StuckArrow.h"
#include "tovrel/Team.h"
#include "tovrel/Tirefire.h"
#include "tovrel/Torch.h"

namespace {

using flixel::FlxG;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = benchsupport::BenchGame::WIDTH;
constexpr int HEIGHT = benchsupport::BenchGame::HEIGHT;
constexpr int TILE = 16;
constexpr int WARM_STEPS = 180;
constexpr int VOLLEY = 40;
constexpr int LOADS = 10;
constexpr int FRAMES_AFTER_LOAD = 10;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// The game booted for a benchmark (window, assets, engine) with the input layer on the
// pre-update signal, as the game hooks it. One at a time.
class PlayBench {
 public:
  PlayBench() { FlxG::signals.preUpdate.add(&tovrel::Controls::update); }

  void step() { game_.game().step(); }
  void draw() { game_.draw(); }
  // Requests the switch and runs the step that applies it.
  PlayState* startLevel(int level) {
    FlxG::switchState([level] { return std::make_unique<PlayState>(level); });
    step();
    return dynamic_cast<PlayState*>(FlxG::state);
  }
  void leave() {
    FlxG::switchState([] { return std::make_unique<flixel::FlxState>(); });
    step();
  }
  std::string rendererName() const { return game_.renderer().name(); }
  // Writes the last drawn frame to $TALVESH_BENCH_SHOT/<name>.png when that is set.
  void saveFrame(const std::string& name) {
    const char* folder = std::getenv("TALVESH_BENCH_SHOT");
    if (folder == nullptr || *folder == 0) return;
    lime::Image image;
    image.pixels = game_.renderer().readPixels(image.width, image.height);
    const std::vector<std::uint8_t> png = lime::encodePng(image);
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }

 private:
  benchsupport::BenchGame game_;
};

void BM_Load(benchmark::State& state) {
  PlayBench game;
  const int level = int(state.range(0));
  std::vector<double> loads;
  std::vector<double> firsts;
  double hitch = 0;
  for (auto _ : state) {
    game.leave();
    game.draw();
    const Clock::time_point start = Clock::now();
    PlayState* screen = game.startLevel(level);
    const double load = msSince(start);
    const Clock::time_point drawn = Clock::now();
    game.draw();
    const double first = msSince(drawn);
    state.SetIterationTime((load + first) / 1000);
    if (screen == nullptr || screen->jim == nullptr) state.SkipWithError("the level did not load");
    loads.push_back(load);
    firsts.push_back(first);
    for (int i = 0; i < FRAMES_AFTER_LOAD; ++i) {
      const Clock::time_point frame = Clock::now();
      game.step();
      game.draw();
      hitch = std::max(hitch, msSince(frame));
    }
  }
  state.counters["load_ms"] = percentile(loads, 0.5);
  state.counters["load_max_ms"] = percentile(loads, 1.0);
  state.counters["first_ms"] = percentile(firsts, 0.5);
  state.counters["hitch_ms"] = hitch;
  state.SetLabel(game.rendererName());
}

// --- The busiest view ----------------------------------------------------------------

struct View {
  int left = 0;  // tiles
  int top = 0;
};

int tilesIn(const flixel::FlxTilemap& map, const View& view) {
  int count = 0;
  for (int row = view.top; row < view.top + HEIGHT / TILE + 1; ++row) {
    for (int column = view.left; column < view.left + WIDTH / TILE + 1; ++column) count += map.getTile(column, row) > 0;
  }
  return count;
}

// Whether `object`'s top-left lies in the view, MARGIN pixels in from its edges.
bool inView(const flixel::FlxObject& object, const View& view) {
  constexpr double MARGIN = 64;
  const double x = view.left * TILE + MARGIN;
  const double y = view.top * TILE + MARGIN;
  return object.x >= x && object.x < x + WIDTH - 2 * MARGIN && object.y >= y && object.y < y + HEIGHT - 2 * MARGIN;
}

View busiestView(const PlayState& screen) {
  const flixel::FlxTilemap& world = *screen.levelCollide;
  std::vector<const flixel::FlxObject*> fires;
  for (const flixel::FlxBasic* member : screen.members) {
    if (dynamic_cast<const tovrel::Campfire*>(member) != nullptr ||
        dynamic_cast<const tovrel::Tirefire*>(member) != nullptr ||
        dynamic_cast<const tovrel::Torch*>(member) != nullptr) {
      fires.push_back(static_cast<const flixel::FlxObject*>(member));
    }
  }
  View best;
  std::pair<int, int> bestScore{-1, -1};
  for (int top = 0; top + HEIGHT / TILE <= world.heightInTiles; ++top) {
    for (int left = 0; left + WIDTH / TILE <= world.widthInTiles; ++left) {
      const View view{left, top};
      int lit = 0;
      for (const flixel::FlxObject* fire : fires) lit += inView(*fire, view);
      int tiles = 0;
      for (const flixel::FlxTilemap* map : {screen.levelBack, screen.levelMid, screen.levelFront, screen.levelCollide})
        tiles += tilesIn(*map, view);
      if (std::make_pair(lit, tiles) > bestScore) {
        bestScore = {lit, tiles};
        best = view;
      }
    }
  }
  return best;
}

// Brings `character` into the view at column `column` of it, 40 pixels below its top,
// to fall to whatever floor the view has; it lasts the whole run.
void bringIn(tovrel::Character& character, const View& view, int column) {
  const double x = (view.left + column) * TILE;
  const double y = view.top * TILE + 40;
  character.setPosition(x, y);
  character.last.set(x, y);
  character.velocity.set(0, 0);
  character.health = 1e15;
}

// Keeps about VOLLEY arrows in flight, shot rightwards and upwards from the upper half
// of the view's left side. They are the enemies' (passing through enemies), and the
// player stands left of where they come down, so few stick in anyone.
void keepVolley(const View& view, std::mt19937& random, int& flying) {
  tovrel::Character::ArrowGroup* arrows = tovrel::Character::getArrows();
  if (arrows == nullptr) return;
  flying = 0;
  for (const tovrel::Arrow* arrow : arrows->members) flying += arrow != nullptr && arrow->alive;
  std::uniform_real_distribution<double> across(0, WIDTH / 2.0);
  std::uniform_real_distribution<double> down(40, HEIGHT / 2.0);
  std::uniform_real_distribution<double> angle(40, 80);
  for (int i = flying; i < VOLLEY; i += 4) {
    tovrel::Arrow::fire(nullptr, view.left * TILE + across(random), view.top * TILE + down(random), angle(random), 500,
                        tovrel::Team::ENEMY);
  }
}

void BM_BusiestView(benchmark::State& state) {
  PlayBench game;
  PlayState* screen = game.startLevel(int(state.range(0)));
  if (screen == nullptr || screen->jim == nullptr) {
    state.SkipWithError("the level did not load");
    return;
  }
  const View view = busiestView(*screen);
  FlxG::camera->follow(nullptr);
  FlxG::camera->scroll.set(view.left * TILE, view.top * TILE);
  bringIn(*screen->jim, view, 5);
  int column = 10;
  for (tovrel::Enemy* enemy : screen->enemies->members) {
    if (enemy == nullptr) continue;
    bringIn(*enemy, view, column);
    column = column % 45 + 4;
  }
  std::mt19937 random(7);
  int flying = 0;
  for (int i = 0; i < WARM_STEPS; ++i) {
    keepVolley(view, random, flying);
    game.step();
    game.draw();
  }

  std::vector<double> frames;
  std::vector<double> updates;
  std::vector<double> draws;
  double flyingSum = 0;
  for (auto _ : state) {
    keepVolley(view, random, flying);
    flyingSum += flying;
    const Clock::time_point start = Clock::now();
    game.step();
    const Clock::time_point stepped = Clock::now();
    game.draw();
    const double frame = msSince(start);
    state.SetIterationTime(frame / 1000);
    frames.push_back(frame);
    updates.push_back(std::chrono::duration<double, std::milli>(stepped - start).count());
    draws.push_back(msSince(stepped));
  }
  game.saveFrame("busiest-" + std::to_string(state.range(0)));
  int stuck = 0;
  for (const flixel::FlxBasic* member : FlxG::state->members) {
    const auto* arrow = dynamic_cast<const tovrel::StuckArrow*>(member);
    stuck += arrow != nullptr && arrow->exists;
  }
  state.counters["median_ms"] = percentile(frames, 0.5);
  state.counters["p99_ms"] = percentile(frames, 0.99);
  state.counters["update_ms"] = percentile(updates, 0.5);
  state.counters["draw_ms"] = percentile(draws, 0.5);
  state.counters["arrows"] = frames.empty() ? 0 : flyingSum / double(frames.size());
  state.counters["stuck"] = stuck;
  state.counters["peak_MB"] = peakMegabytes();
  state.SetLabel(game.rendererName() + " view at tile (" + std::to_string(view.left) + ", " + std::to_string(view.top) +
                 ")");
}

BENCHMARK(BM_Load)->DenseRange(1, 3)->Iterations(LOADS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestView)->DenseRange(1, 3)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
