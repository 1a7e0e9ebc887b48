/*
 * Checks the particle emitter: when it launches, which particle it takes, where and how fast it
 * sends it, and how its properties change over its life. A test makes an emitter, sets its ranges,
 * calls start() and then advances time; launches happen in update() and not in start(). Many tests
 * call update() directly, and those that need pictures, a screen or pixels run a Harness. Time is
 * counted in steps of a sixtieth of a second, so six steps make the common 0.1 s interval.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxColor.h"
#include "flixel/FlxEmitterMode.h"
#include "flixel/FlxG.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTypedEmitter.h"
#include "support/Harness.h"

namespace {

using flixel::FlxColor;
using flixel::FlxG;
using flixel::FlxParticle;
using flixel::FlxPoint;
using Emitter = flixel::FlxTypedEmitter<FlxParticle>;

constexpr double STEP = 1.0 / 60;

// Emitters driven step by step without a game; their objects go to the engine's loose
// store, which reset() frees.
class FlxEmitterTest : public ::testing::Test {
 protected:
  // A fixed seed gives the same random draws in each run, so the checks on spread and on distinct
  // values cannot fail by chance now and then.
  void SetUp() override { FlxG::random.setSeed(7); }
  void TearDown() override { FlxG::reset(); }

  // An emitter at (10, 20) holding `count` 2x2 particles that outlive any test.
  static Emitter& emitter(int count) {
    auto* e = FlxG::make<Emitter>(10, 20);
    e->makeParticles(2, 2, FlxColor::WHITE, count);
    // In seconds, far longer than the steps run here, so particles do not die midway and the
    // number out equals the number launched.
    e->lifespan.set(1000);
    return *e;
  }
  static void steps(Emitter& e, int n) {
    for (int i = 0; i < n; ++i) e.update(STEP);
  }
  // Particles launched by the last update: they are out and have not aged yet.
  static int launchedLastStep(const Emitter& e) {
    int n = 0;
    // Tests that count launches this way rely on age staying 0 during the launching update and
    // growing from the next one on.
    for (const FlxParticle* p : e.members) n += p->exists && p->age == 0 ? 1 : 0;
    return n;
  }
  // A negative result from countLiving() is read as none out.
  static int out(const Emitter& e) { return std::max(e.countLiving(), 0); }
};

TEST_F(FlxEmitterTest, ContinuousEmissionLaunchesOnePerWholeIntervalOfSummedSteps) {
  // Intervals in 1200ths of a second, so the launches due after s steps of 20/1200 s
  // are exactly floor(20 s / interval).
  for (const int interval : {120, 60, 48, 36, 12}) {
    FlxG::random.setSeed(1);
    Emitter& e = emitter(1000);
    e.start(false, interval / 1200.0, 0);
    for (int s = 1; s <= 600; ++s) {
      e.update(STEP);
      // Whole-number arithmetic keeps the expected count free of rounding. With interval 48 the
      // launches fall on steps 3 (60 / 48) and 5 (100 / 48), so the emitter must carry the
      // remainder over. The shortest interval, 12, launches 20 * 600 / 12 = 1000, exactly the
      // particles there are.
      ASSERT_EQ(out(e), 20 * s / interval) << "interval " << interval << "/1200 s, step " << s;
    }
    // Frees the emitter, so e must not be used after this line.
    FlxG::reset();
  }
}

TEST_F(FlxEmitterTest, StartEmitsNothingUntilTheNextUpdate) {
  Emitter& continuous = emitter(10);
  continuous.start(false, 0.1, 0);
  EXPECT_EQ(out(continuous), 0);
  // Five steps are 0.083 s, just short of the 0.1 s interval; the sixth completes it.
  steps(continuous, 5);
  EXPECT_EQ(out(continuous), 0) << "the first particle is due after one whole interval";
  steps(continuous, 1);
  EXPECT_EQ(out(continuous), 1);

  Emitter& burst = emitter(100);
  burst.start(true, 0, 30);
  EXPECT_EQ(out(burst), 0);
  EXPECT_TRUE(burst.emitting);
  steps(burst, 1);
  EXPECT_EQ(launchedLastStep(burst), 30);
  EXPECT_FALSE(burst.emitting) << "a burst is over once launched";
  steps(burst, 10);
  EXPECT_EQ(out(burst), 30);
  EXPECT_EQ(launchedLastStep(burst), 0);
}

TEST_F(FlxEmitterTest, BurstOfZeroLaunchesEveryParticleAndABurstCanRepeat) {
  Emitter& e = emitter(12);
  // Zero as the quantity of a burst stands for the whole emitter, 12 particles.
  e.start(true, 0, 0);
  steps(e, 1);
  EXPECT_EQ(launchedLastStep(e), 12);
  // Lets the first burst age, so the count after the second one can only come from new launches.
  // Those particles are still out, so the repeat has to take them back.
  steps(e, 3);
  e.emitting = true;  // the last start again: another whole burst
  steps(e, 1);
  EXPECT_EQ(launchedLastStep(e), 12);
}

TEST_F(FlxEmitterTest, LoadingAndMakingParticlesMakeExactlyTheQuantityAndSetTheSize) {
  testsupport::Harness h;
  struct Case {
    int size, quantity;
    bool image;
  };
  // The size given at construction is below, equal to, unlimited (0) and above the quantity. In
  // each case the quantity decides, and the maximum size follows it.
  for (const Case c : {Case{50, 100, true}, Case{100, 100, false}, Case{0, 30, true}, Case{200, 10, false}}) {
    auto* e = FlxG::make<Emitter>(0, 0, c.size);
    EXPECT_EQ(e->maxSize, c.size);
    if (c.image) {
      e->loadParticles("assets/images/flame_particle.png", c.quantity);
    } else {
      e->makeParticles(3, 2, 0xFF640000, c.quantity);
    }
    const std::string label = "size " + std::to_string(c.size) + ", quantity " + std::to_string(c.quantity);
    EXPECT_EQ(e->length, c.quantity) << label;
    EXPECT_EQ(e->maxSize, c.quantity) << label;
    EXPECT_EQ(e->countLiving(), 0) << label << ": hidden until launched";
    const FlxParticle* first = e->members.front();
    EXPECT_EQ(first->frameWidth, c.image ? 8 : 3) << label;
    EXPECT_EQ(first->frameHeight, c.image ? 8 : 2) << label;
    // Asks for five more than there are; the burst must launch what it has without growing the
    // group.
    e->start(true, 0, c.quantity + 5);
    e->update(STEP);
    EXPECT_EQ(e->length, c.quantity) << label << ": a burst never adds particles";
  }
}

TEST_F(FlxEmitterTest, LoadingAgainReplacesTheParticlesAndAMissingImageShowsThePlaceholder) {
  testsupport::Harness h;
  auto* e = FlxG::make<Emitter>(0, 0, 10);
  e->loadParticles("assets/images/smoke_Particle.png", 10);
  // A copy of the pointers, because loading again replaces the members. The old particles can
  // still be read below to see that they were destroyed.
  const std::vector<FlxParticle*> old = e->members;
  testing::internal::CaptureStdout();
  e->loadParticles("assets/images/no_such_particle.png", 4);
  const std::string log = testing::internal::GetCapturedStdout();
  const std::size_t said = log.find("placeholder");
  ASSERT_NE(said, std::string::npos) << log;
  // Searches on from just after the first hit, so a warning repeated per particle would be found.
  EXPECT_EQ(log.find("placeholder", said + 1), std::string::npos) << "one line for the whole set: " << log;
  ASSERT_EQ(e->length, 4);
  for (const FlxParticle* p : old) EXPECT_TRUE(p->destroyed);
  EXPECT_EQ(e->members.front()->graphic(), FlxG::bitmap.placeholder(16, 16));
}

TEST_F(FlxEmitterTest, ParticlesAddedOneByOneJoinAnEmitterWithNoLimit) {
  auto* e = FlxG::make<Emitter>();
  for (int i = 0; i < 150; ++i) {
    auto* p = FlxG::make<FlxParticle>();
    p->makeGraphic(16, 5);
    // Has to be cleared by hand here, or the particle would count as out before any launch.
    p->exists = false;
    e->add(p);
  }
  EXPECT_EQ(e->length, 150);
  e->start(false, 0.1);
  // One second at one launch per 0.1 s gives 10, with no quantity passed to start().
  steps(*e, 60);
  EXPECT_EQ(out(*e), 10);
}

TEST_F(FlxEmitterTest, WhenEveryParticleIsOutTheNextOneInTurnIsTakenBack) {
  Emitter& e = emitter(4);
  // Each launch restarts one particle's life; mark the others as aged to tell it apart.
  auto launch = [&e] {
    // After this each age is at least 1, so the one particle found at age 0 is the one just
    // launched.
    for (FlxParticle* p : e.members) p->age += 1;
    e.emitParticle();
    for (FlxParticle* p : e.members) {
      if (p->exists && p->age == 0) return p;
    }
    // The cast gives both return statements the same type, which the lambda's deduced return type
    // requires.
    return static_cast<FlxParticle*>(nullptr);
  };
  const std::vector<FlxParticle*>& m = e.members;
  EXPECT_EQ(launch(), m[0]);
  EXPECT_EQ(launch(), m[1]);
  EXPECT_EQ(launch(), m[2]);
  EXPECT_EQ(launch(), m[3]);
  EXPECT_EQ(launch(), m[0]) << "all out: the first again, though its life goes on";
  EXPECT_EQ(launch(), m[1]);
  // The turn has reached m[2], yet the dead m[3] is preferred. The turn then continues after m[3],
  // so m[0] comes next and m[2] waits until last.
  m[3]->kill();
  EXPECT_EQ(launch(), m[3]) << "a particle that is not out is taken before a living one";
  EXPECT_EQ(launch(), m[0]) << "and on in turn after it";
  EXPECT_EQ(launch(), m[1]);
  EXPECT_EQ(launch(), m[2]);
}

TEST_F(FlxEmitterTest, KillHidesEverythingAndStartBringsBackOnlyTheEmitter) {
  testsupport::Harness h;
  auto* e = FlxG::make<Emitter>(100, 100);
  e->makeParticles(4, 4, 0xFFFF0000, 20);
  e->lifespan.set(1000);
  FlxG::state->add(e);
  e->start(false, 0.1, 0);
  // 18 steps are 0.3 s, three launches.
  h.step(18);
  ASSERT_EQ(out(*e), 3);

  e->kill();
  EXPECT_FALSE(e->exists);
  EXPECT_FALSE(e->emitting);
  EXPECT_EQ(out(*e), 0);
  h.step(30);
  EXPECT_EQ(out(*e), 0) << "a killed emitter is neither updated nor emitting";

  // Brings the emitter itself back to life and starts a fresh interval, so the first new particle
  // needs six whole steps.
  e->start(false, 0.1, 0);
  EXPECT_TRUE(e->exists && e->alive);
  EXPECT_EQ(out(*e), 0) << "the old particles stay dead";
  h.step(6);
  EXPECT_EQ(out(*e), 1);
}

TEST_F(FlxEmitterTest, SpeedIsDrawnBetweenItsBoundsInEitherOrder) {
  struct Case {
    double a, b;
  };
  // Covers falling bounds as well as rising ones, and equal bounds, which must give one fixed
  // speed.
  for (const Case c : {Case{0.01, 0}, Case{5, 25}, Case{25, 5}, Case{20, 20}}) {
    Emitter& e = emitter(200);
    e.speed.set(c.a, c.b);
    e.start(true, 0, 200);
    steps(e, 1);
    std::set<double> seen;
    for (const FlxParticle* p : e.members) {
      const double speed = p->velocity.length();
      ASSERT_GE(speed, std::min(c.a, c.b) - 1e-12) << c.a << ", " << c.b;
      ASSERT_LE(speed, std::max(c.a, c.b) + 1e-12) << c.a << ", " << c.b;
      // Rounded to a millionth, so the tiny errors of computing a length from x and y do not make
      // equal speeds look different.
      seen.insert(std::round(speed * 1e6));
    }
    // More than one speed must appear exactly when the bounds differ.
    EXPECT_EQ(seen.size() > 1, c.a != c.b) << c.a << ", " << c.b;
  }
}

TEST_F(FlxEmitterTest, ParticlesStartCentredOnTheirLaunchPointInTheLaunchDirection) {
  Emitter& point = emitter(50);
  point.launchAngle.set(90);  // straight down the screen
  point.speed.set(10);
  point.start(true, 0, 50);
  steps(point, 1);
  for (const FlxParticle* p : point.members) {
    // The emitter has no size, so its launch area is the single point (10, 20). The midpoint is
    // compared, so a 2 x 2 particle has its corner at (9, 19).
    EXPECT_EQ(p->getMidpoint(), FlxPoint(10, 20));
    EXPECT_NEAR(p->velocity.x, 0, 1e-9);
    EXPECT_NEAR(p->velocity.y, 10, 1e-9);
  }

  Emitter& area = emitter(400);
  area.setSize(800, 600);
  area.setPosition(-5, 7);
  area.start(true, 0, 400);
  steps(area, 1);
  int quadrants[4] = {0, 0, 0, 0};
  for (const FlxParticle* p : area.members) {
    const FlxPoint c = p->getMidpoint();
    EXPECT_TRUE(c.x >= -5 && c.x <= 795 && c.y >= 7 && c.y <= 607) << c.x << ", " << c.y;
    // Index 1 is added for moving left and 2 for moving up. An even spread of 400 puts about 100
    // in each quarter, and the limit of 60 leaves room for chance.
    ++quadrants[(p->velocity.x < 0 ? 1 : 0) + (p->velocity.y < 0 ? 2 : 0)];
  }
  for (const int q : quadrants) EXPECT_GT(q, 60) << "the default launch angle is the full circle";
}

TEST_F(FlxEmitterTest, RangesPassFromStartToEndOverTheLife) {
  Emitter& e = emitter(1);
  e.launchAngle.set(0);
  e.lifespan.set(1);
  // The first four numbers bound the start value and the last four the end value. Here and below
  // both bounds are equal, so nothing is random and the values can be checked exactly.
  e.scale.set(1, 1, 1, 1, 0, 0, 0, 0);
  e.alpha.set(1, 1, 0.5, 0.5);
  e.color.set(0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000);
  e.speed.set(10, 10, 30, 30);
  e.angularVelocity.set(100, 100, 300, 300);
  e.acceleration.set(0, 0, 0, 0, 8, -20, 8, -20);
  e.drag.set(2, 2, 2, 2, 6, 6, 6, 6);
  e.start(true, 0, 1);
  // The launching step does not age the particle, so it still shows its start values.
  steps(e, 1);
  FlxParticle& p = *e.members.front();
  EXPECT_EQ(p.scale, FlxPoint(1, 1));
  EXPECT_EQ(p.alpha, 1);
  EXPECT_EQ(p.color, 0xFFFFFFu);
  EXPECT_EQ(p.velocity, FlxPoint(10, 0));

  steps(e, 30);  // half the life
  EXPECT_NEAR(p.percent, 0.5, 1e-9);
  EXPECT_NEAR(p.scale.x, 0.5, 1e-9);
  EXPECT_NEAR(p.scale.y, 0.5, 1e-9);
  EXPECT_NEAR(p.alpha, 0.75, 1e-9);
  // Halfway between 255 and 0 is 127.5, so either way of rounding passes.
  EXPECT_NEAR(FlxColor(p.color).red(), 128, 1);
  EXPECT_NEAR(p.angularVelocity, 200, 1e-9);
  EXPECT_NEAR(p.acceleration.x, 4, 1e-9);
  EXPECT_NEAR(p.acceleration.y, -10, 1e-9);
  EXPECT_NEAR(p.drag.x, 4, 1e-9);
  // The speed's change rides on the motion: 20 along the launch, plus what the
  // acceleration added.
  EXPECT_GT(p.velocity.x, 20);
  // The acceleration climbs from 0 to 4 during this half second, so it adds less than 4 * 0.5 = 2.
  EXPECT_LT(p.velocity.x, 20 + 4 * 0.5);

  steps(e, 29);
  EXPECT_TRUE(p.exists);
  steps(e, 1);  // the 60th step: one second
  EXPECT_FALSE(p.exists) << "the life is over after exactly one second";
  // The end values are reached on the very step that ends the life, not left one step short.
  EXPECT_EQ(p.scale, FlxPoint(0, 0));
  EXPECT_NEAR(p.alpha, 0.5, 1e-12);
  EXPECT_EQ(p.color, 0u);
}

TEST_F(FlxEmitterTest, AMissingEndKeepsEachParticlesStartValue) {
  Emitter& e = emitter(40);
  e.lifespan.set(2);
  e.angularVelocity.set(50, 400);
  // With three numbers there is no end value: x is drawn between 1 and 4, and y is fixed at -25.
  e.acceleration.set(1, -25, 4);
  e.start(true, 0, 40);
  steps(e, 1);
  std::vector<double> spins;
  std::vector<double> pushes;
  for (const FlxParticle* p : e.members) {
    spins.push_back(p->angularVelocity);
    pushes.push_back(p->acceleration.x);
    EXPECT_GE(p->angularVelocity, 50);
    EXPECT_LE(p->angularVelocity, 400);
    EXPECT_GE(p->acceleration.x, 1);
    EXPECT_LE(p->acceleration.x, 4);
    EXPECT_EQ(p->acceleration.y, -25);
  }
  // Distinct values among 40 particles; the limit leaves room for a few equal draws.
  EXPECT_GT(std::set<double>(spins.begin(), spins.end()).size(), 30u) << "each particle has its own spin";
  steps(e, 100);
  for (std::size_t i = 0; i < spins.size(); ++i) {
    // Compared exactly after 100 more steps, within the 2 s life: without an end value the start
    // value must stay untouched.
    EXPECT_EQ(e.members[i]->angularVelocity, spins[i]);
    EXPECT_EQ(e.members[i]->acceleration.x, pushes[i]);
  }
}

TEST_F(FlxEmitterTest, SettingEmittingAgainResumesTheLastStart) {
  Emitter& e = emitter(100);
  e.start(false, 0.1, 0);
  steps(e, 12);
  ASSERT_EQ(out(e), 2);
  e.emitting = false;
  // Time that passes while switched off must not count towards the interval; otherwise a particle
  // would come out before the sixth step after switching on.
  steps(e, 60);
  EXPECT_EQ(out(e), 2);
  e.emitting = true;
  steps(e, 5);
  EXPECT_EQ(out(e), 2);
  steps(e, 1);
  EXPECT_EQ(out(e), 3) << "the same interval as before";

  Emitter& limited = emitter(100);
  limited.start(false, 0.1, 3);
  steps(limited, 60);
  EXPECT_EQ(out(limited), 3);
  EXPECT_FALSE(limited.emitting) << "a start of 3 ends after the third";
  limited.emitting = true;
  steps(limited, 60);
  // The count of 3 starts over as well, so a second run adds three more.
  EXPECT_EQ(out(limited), 6) << "the finished start runs again";
}

TEST_F(FlxEmitterTest, ManyIntervalsInOneStepLaunchSeveralParticles) {
  Emitter& e = emitter(100);
  e.start(false, 0.01, 0);
  steps(e, 3);
  EXPECT_EQ(out(e), 5);  // 3/60 s holds five whole 1/100 s
}

TEST_F(FlxEmitterTest, DestroyReleasesTheParticles) {
  Emitter& e = emitter(5);
  const std::vector<FlxParticle*> particles = e.members;
  e.destroy();
  EXPECT_TRUE(e.destroyed);
  EXPECT_EQ(e.length, 0);
  for (const FlxParticle* p : particles) EXPECT_TRUE(p->destroyed);
  // An emitter without particles must accept this call and stay empty.
  e.emitParticle();  // nothing left to launch
  EXPECT_TRUE(e.members.empty());
}

// A screen with a title-style emitter over the whole window, left at the defaults but
// for the spin, and particles added one by one.
class AreaScreen : public flixel::FlxState {
 public:
  void create() override {
    emitter = make<Emitter>();
    emitter->setSize(FlxG::width, FlxG::height);
    emitter->angularVelocity.set(50, 400);
    for (int i = 0; i < 100; ++i) {
      auto* p = make<FlxParticle>();
      p->loadGraphic("assets/images/arrow.png");
      p->exists = false;
      emitter->add(p);
    }
    emitter->start(false, 0.1);
    add(emitter);
  }
  Emitter* emitter = nullptr;
};

TEST_F(FlxEmitterTest, AnEmitterOverTheWindowKeepsAFewDozenSpinningParticlesInView) {
  // The harness is given a function that makes the screen, so the emitter is created and updated
  // by the running game like any other object.
  testsupport::Harness h([] { return std::make_unique<AreaScreen>(); });
  Emitter& e = *h.state<AreaScreen>()->emitter;
  EXPECT_EQ(out(e), 0);
  int most = 0;
  // 20 seconds, well past the 3 s a particle lives, so the number out has time to level off. It
  // stays below the 100 particles made, so none is taken back early.
  for (int s = 0; s < 1200; ++s) {
    h.step();
    most = std::max(most, out(e));
    for (const FlxParticle* p : e.members) {
      if (!p->exists) continue;
      ASSERT_GE(p->angularVelocity, 50);
      ASSERT_LE(p->angularVelocity, 400);
    }
  }
  EXPECT_EQ(most, 30) << "3 s of life at one every 0.1 s";
}

TEST_F(FlxEmitterTest, ParticlesAreDrawnCentredAtTheirScale) {
  testsupport::Harness h;
  FlxG::mouse.visible = false;
  auto* e = FlxG::make<Emitter>(400, 300);
  e->makeParticles(8, 8, 0xFFFF0000, 1);
  // Without speed the particle stays centred on (400, 300), and only its scale changes what is
  // drawn.
  e->speed.set(0);
  e->lifespan.set(1);
  e->scale.set(1, 1, 1, 1, 0, 0, 0, 0);
  FlxG::state->add(e);
  e->start(true, 0, 1);
  struct Expect {
    int steps, side;
  };
  // The steps add up: the first launches at full scale, 8 pixels wide, and 30 more reach half of
  // the one-second life, where scale 0.5 gives 4.
  for (const Expect x : {Expect{1, 8}, Expect{30, 4}}) {
    h.step(x.steps);
    h.draw();
    // Starts as an inside-out box that the first red pixel sets right. If none is found the width
    // comes out negative and the checks fail.
    int left = 800, top = 600, right = -1, bottom = -1;
    for (int y = 280; y < 320; ++y) {
      for (int xx = 380; xx < 420; ++xx) {
        if (h.pixel(xx, y) != 0xFF0000) continue;
        left = std::min(left, xx);
        right = std::max(right, xx);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(right - left + 1, x.side) << "after " << x.steps;
    EXPECT_EQ(bottom - top + 1, x.side);
    // Being centred means half the side lies left of 400: the edge is at 396 for 8 pixels and at
    // 398 for 4.
    EXPECT_EQ(left, 400 - x.side / 2);
    EXPECT_EQ(top, 300 - x.side / 2);
  }
}

}  // namespace
