// Once a screen with running emitters is up, emitting, taking particles back, bursting,
// killing, restarting and drawing allocate nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "flixel/FlxColor.h"
#include "flixel/FlxEmitterMode.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTypedEmitter.h"
#include "support/AllocationCount.h"
#include "support/Harness.h"


namespace {

using flixel::FlxG;
using Emitter = flixel::FlxTypedEmitter<flixel::FlxParticle>;

// Four fires' worth of smoke and flames (a pool of 100 each, the smoke of two of them
// cycling before its puffs die), a burst emitter like a character's blood, a trail
// switched on and off like a bow's, and one killed and restarted like an arrow's.
class EmitterScreen : public flixel::FlxState {
 public:
  void create() override {
    for (int i = 0; i < 4; ++i) {
      const double x = 100 + 180 * i;
      add(&continuous(x, 400, "assets/images/smoke_Particle.png", i % 2 == 0 ? 0.1 : 0.05, 10 + 5 * (i % 2), 5));
      add(&continuous(x, 400, "assets/images/flame_particle.png", 0.04, 1, 25));
    }
    blood = make<Emitter>(300, 200, 100);
    blood->makeParticles(2, 2, 0xFF640000, 100);
    blood->speed.set(50, 80);
    blood->lifespan.set(0.5);
    add(blood);
    trail = &continuous(500, 200, "assets/images/particle_star.png", 0.01, 0.6, 20, 30);
    trail->emitting = false;
    add(trail);
    arrowTrail = &continuous(200, 100, "assets/images/particle_star.png", 0.1, 0.6, 0.01, 10);
    arrowTrail->speed.set(0.01, 0);
    add(arrowTrail);
  }

  Emitter& continuous(double x, double y, const char* image, double interval, double life, double speed,
                      int count = 100) {
    auto* e = make<Emitter>(x, y, count);
    e->loadParticles(image, count);
    e->scale.set(1, 1, 1, 1, 0, 0, 0, 0);
    e->launchMode = flixel::FlxEmitterMode::CIRCLE;
    e->speed.set(speed / 5, speed);
    e->acceleration.set(0, -25, 4);
    e->lifespan.set(life);
    e->start(false, interval, 0);
    return *e;
  }

  // One step of what owners do to their emitters.
  void drive(int step) {
    if (step % 40 == 0) {
      blood->launchAngle.set(step % 360 - 25.0, step % 360 + 25.0);
      blood->start(true, 0, 30);
    }
    trail->setPosition(500 + step % 50, 200);
    trail->emitting = step % 90 < 45;
    arrowTrail->setPosition(200 + step % 300, 100);
    if (step % 150 == 0) arrowTrail->kill();
    if (step % 150 == 20) arrowTrail->start(false, 0.1, 0);
  }

  Emitter* blood = nullptr;
  Emitter* trail = nullptr;
  Emitter* arrowTrail = nullptr;
};

TEST(EmitterAllocationTest, RunningAndDrawingEmittersAllocatesNothing) {
  testsupport::Harness harness([] { return std::make_unique<EmitterScreen>(); });
  FlxG::mouse.visible = false;
  auto* screen = harness.state<EmitterScreen>();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 30; ++i) harness.frame();  // textures and renderer buffers settle

  EXPECT_EQ(testsupport::allocationsDuring([&] {
              for (int i = 0; i < 900; ++i) {  // 15 s: every pool goes round, the slow smoke included
                screen->drive(i);
                harness.game().step();
                harness.draw();
              }
            }),
            0);

  int out = 0;
  for (flixel::FlxBasic* member : screen->members) {
    out += std::max(static_cast<Emitter*>(member)->countLiving(), 0);
  }
  EXPECT_GT(out, 500) << "the screen really was busy";
}

}  // namespace
