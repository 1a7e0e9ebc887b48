// Particles on the software renderer (SDL's dummy video driver): four fires of two
// emitters each, every pool of 100 full, so 800 live particles shrinking from full size
// to nothing over their lives, drawn as one 800x600 frame through the engine. The raw
// benchmark draws the same particles with one lime::Renderer::draw call each.
//   build/bench/bench_emitter [--benchmark_filter=Draw]
// Subtract BM_EmptyFrame (what every engine frame costs) from the engine figures, and
// BM_ClearPresent from the raw one.
#include <benchmark/benchmark.h>

#include "FrameBaselines.h"

#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTypedEmitter.h"
#include "lime/Renderer.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;
using Emitter = flixel::FlxTypedEmitter<flixel::FlxParticle>;

constexpr int FIRES = 4;
constexpr int POOL = 100;

// Like a fire's smoke and flames, with lives and intervals chosen so that every one
// of the 100 particles of a pool is out at once.
Emitter* fireEmitter(double x, double y, const char* image, double life, double speed, double rise, bool shrink) {
  auto* e = FlxG::make<Emitter>(x, y, POOL);
  e->loadParticles(image, POOL);
  if (shrink) e->scale.set(1, 1, 1, 1, 0, 0, 0, 0);
  e->speed.set(speed / 5, speed);
  e->acceleration.set(0, rise, 4);
  e->lifespan.set(life);
  e->start(false, life / POOL * 0.999, 0);
  FlxG::state->add(e);
  return e;
}

struct Fires {
  explicit Fires(bool shrink) {
    FlxG::mouse.visible = false;
    for (int i = 0; i < FIRES; ++i) {
      const double x = 100 + 200 * i;
      emitters.push_back(fireEmitter(x, 450, "assets/images/smoke_Particle.png", 5, 5, -25, shrink));
      emitters.push_back(fireEmitter(x, 450, "assets/images/flame_particle.png", 1, 25, -20, shrink));
    }
    h.step(6 * 60);  // every pool full
  }
  int live() const {
    int n = 0;
    for (const Emitter* e : emitters) n += e->countLiving();
    return n;
  }
  testsupport::Harness h;
  std::vector<Emitter*> emitters;
};

// The frame with 800 shrinking particles.
void BM_Draw800Particles(benchmark::State& state) {
  Fires fires(true);
  for (auto _ : state) fires.h.draw();
  state.counters["live"] = fires.live();
}

// The same at full size throughout: the plain, unscaled copy.
void BM_Draw800ParticlesUnscaled(benchmark::State& state) {
  Fires fires(false);
  for (auto _ : state) fires.h.draw();
  state.counters["live"] = fires.live();
}

// One update step of the 800 particles and their emission, without drawing.
void BM_Step800Particles(benchmark::State& state) {
  Fires fires(true);
  for (auto _ : state) fires.h.game().step();
  state.counters["live"] = fires.live();
}

// The same particles' pictures, each one lime::Renderer::draw call to its drawn box.
void BM_DrawRaw800Particles(benchmark::State& state) {
  Fires fires(true);
  lime::Renderer& renderer = fires.h.renderer();
  struct Copy {
    lime::Texture* texture;
    lime::FRect dst;
  };
  std::vector<Copy> copies;
  for (const Emitter* e : fires.emitters) {
    for (const flixel::FlxParticle* p : e->members) {
      if (!p->exists) continue;
      const flixel::FlxRect box = p->getScreenBounds();
      copies.push_back(
          {p->graphic()->texture(renderer), {float(box.x), float(box.y), float(box.width), float(box.height)}});
    }
  }
  for (auto _ : state) {
    renderer.clear(0);
    for (const Copy& c : copies) renderer.draw(*c.texture, {}, c.dst);
    renderer.present();
  }
  state.counters["live"] = double(copies.size());
}

}  // namespace

BENCHMARK(benchsupport::BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw800Particles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw800ParticlesUnscaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step800Particles)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::BM_ClearPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRaw800Particles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
