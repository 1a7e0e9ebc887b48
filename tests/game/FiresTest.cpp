/*
 * Runs each kind of fire on a small screen and checks its two particle emitters, one for smoke and
 * one for flames. A table holds the expected numbers for each kind, and the tests loop over it,
 * starting a new game for each kind. The screen builds the fire and records what the constructor
 * added. The tests then step the game at 60 steps a second and look at the particles after each
 * step, the longer ones through a watcher that compares each particle with its state one step
 * earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTypedEmitter.h"
#include "support/Harness.h"
#include "tovrel/Campfire.h"
#include "tovrel/Fire.h"
#include "tovrel/Tirefire.h"

namespace {

using flixel::FlxBasic;
using flixel::FlxG;
using flixel::FlxParticle;
using flixel::FlxPoint;
using testsupport::Harness;
using tovrel::Fire;

constexpr double STEP = 1.0 / 60;

// A small screen that makes one fire, as the play screen does while loading a level:
// something already on the screen, the fire's constructor, then the fire added.
class FireScreen : public flixel::FlxState {
 public:
  using Maker = std::function<Fire*(double, double)>;
  FireScreen(Maker maker, double x, double y) : maker_(std::move(maker)), x_(x), y_(y) {}

  // The order matters: the member list is copied after the constructor ran but before the fire is
  // added, so the copy shows what the constructor itself put on the screen.
  void create() override {
    before = add(make<flixel::FlxSprite>(0, 0));
    fire = maker_(x_, y_);
    membersAfterConstructor = members;
    add(fire);
  }

  FlxBasic* before = nullptr;
  Fire* fire = nullptr;
  std::vector<FlxBasic*> membersAfterConstructor;

 private:
  Maker maker_;
  double x_, y_;
};

struct Kind {
  std::string name;
  FireScreen::Maker make;
  // Measured from the fire's x and y. (8, 8) is the middle of the 16 by 16 campfire frame; (32,
  // 22) is centred across the 64 by 32 tyre fire frame but six pixels below its middle.
  FlxPoint emitterOffset;
  // The least sideways push a puff may get; the most is 4 for both kinds.
  double smokeAccelerationX;
  double smokeLifespan;
  // Counts over 600 steps, so 100 means a launch every 0.1 s, and 333 one about every 0.03 s.
  int smokePerTenSeconds;
  int flamesPerTenSeconds;
};

const std::vector<Kind>& kinds() {
  // Static, so the references that the screen factories and tests hold to its entries stay valid.
  static const std::vector<Kind> all = {
      {"Campfire", [](double x, double y) -> Fire* { return FlxG::make<tovrel::Campfire>(x, y); }, {8, 8}, 0, 10,
       100, 250},
      {"Tirefire", [](double x, double y) -> Fire* { return FlxG::make<tovrel::Tirefire>(x, y); }, {32, 22}, 3, 15,
       200, 333},
  };
  return all;
}

Harness::StateFactory screenWith(const Kind& kind, double x, double y) {
  // The kind is captured by reference, so it must outlive the factory; entries of kinds() do.
  return [&kind, x, y] { return std::make_unique<FireScreen>(kind.make, x, y); };
}

// Watches every particle of an emitter from step to step: a launch restarts a particle
// at age 0; a life ends when it dies or is taken back for a new launch.
class Watch {
 public:
  // The snapshots are sized here, once, so the emitter must already hold its particles and must
  // not grow later.
  explicit Watch(const Fire::Emitter& e) : e_(e), before_(e.members.size()) {}

  struct Snapshot {
    bool exists = false;
    double age = 0;
    FlxPoint scale;
  };
  // Call after every step; `onLaunch(particle, previous)` and `onDeath(particle, previous)`.
  void check(const std::function<void(const FlxParticle&, const Snapshot&)>& onLaunch,
             const std::function<void(const FlxParticle&, const Snapshot&)>& onDeath) {
    // Age 0 lasts a single step, so a skipped check would miss launches. The old snapshot is
    // overwritten only after both callbacks have seen it.
    for (std::size_t i = 0; i < e_.members.size(); ++i) {
      const FlxParticle& p = *e_.members[i];
      if (p.exists && p.age == 0) onLaunch(p, before_[i]);
      if (!p.exists && before_[i].exists) onDeath(p, before_[i]);
      before_[i] = {p.exists, p.age, p.scale};
    }
  }

 private:
  const Fire::Emitter& e_;
  std::vector<Snapshot> before_;
};

TEST(FiresTest, EmittersSitAtTheFiresPointAndParticlesLeaveFromIt) {
  for (const Kind& kind : kinds()) {
    // These coordinates and the offsets are exact in binary, so the sums can be compared with
    // plain equality, as in -20.5 + 8 = -12.5.
    for (const FlxPoint at : {FlxPoint(100, 50), FlxPoint(-20.5, 300.25)}) {
      Harness h(screenWith(kind, at.x, at.y));
      const Fire& fire = *h.state<FireScreen>()->fire;
      const FlxPoint point = at + kind.emitterOffset;
      EXPECT_EQ(fire.x, at.x) << kind.name;
      EXPECT_EQ(fire.y, at.y) << kind.name;
      for (const Fire::Emitter* e : {fire.trailEmitter, fire.fireParticle}) {
        EXPECT_EQ(FlxPoint(e->x, e->y), point) << kind.name;
        EXPECT_EQ(e->width, 0);
        EXPECT_EQ(e->height, 0);
      }
      int launches = 0;
      for (int s = 0; s < 60; ++s) {
        h.step();
        for (const Fire::Emitter* e : {fire.trailEmitter, fire.fireParticle}) {
          for (const FlxParticle* p : e->members) {
            // Only particles launched in this step still lie at the emitter's point; older ones
            // have moved away.
            if (!p->exists || p->age != 0) continue;
            ++launches;
            ASSERT_EQ(p->getMidpoint(), point) << kind.name << " at step " << s;
          }
        }
      }
      // Proves that the loop compared something: one second gives about 10 puffs and 25 flames for
      // the campfire, and more for the tyre fire.
      EXPECT_GT(launches, 20) << kind.name;
    }
  }
}

TEST(FiresTest, TheTwoEmittersAreTheNewestMembersSmokeFirstThenTheFire) {
  for (const Kind& kind : kinds()) {
    Harness h(screenWith(kind, 10, 10));
    const FireScreen& screen = *h.state<FireScreen>();
    const Fire& fire = *screen.fire;
    EXPECT_EQ(screen.membersAfterConstructor,
              (std::vector<FlxBasic*>{screen.before, fire.trailEmitter, fire.fireParticle}))
        << kind.name;
    EXPECT_EQ(screen.members.back(), screen.fire) << kind.name;
    EXPECT_EQ(fire.frameWidth, kind.name == "Campfire" ? 16 : 64);
    EXPECT_EQ(fire.frameHeight, kind.name == "Campfire" ? 16 : 32);
    EXPECT_EQ(fire.animation.frameIndex, 0);
  }
}

TEST(FiresTest, EachEmitterHoldsAHundredParticlesWhateverItWasMadeWith) {
  for (const Kind& kind : kinds()) {
    Harness h(screenWith(kind, 10, 10));
    const Fire& fire = *h.state<FireScreen>()->fire;
    for (const Fire::Emitter* e : {fire.trailEmitter, fire.fireParticle}) {
      EXPECT_EQ(e->length, 100) << kind.name;
      EXPECT_EQ(e->maxSize, 100) << kind.name;
    }
    EXPECT_EQ(fire.trailEmitter->members.front()->graphic()->key(), "assets/images/smoke_Particle.png");
    EXPECT_EQ(fire.fireParticle->members.front()->graphic()->key(), "assets/images/flame_particle.png");
  }
}

// Over ten seconds: the number of launches (the intervals), and every particle as it
// leaves (full size, its speed, push and lifespan).
TEST(FiresTest, SmokeAndFlamesLeaveAtTheirIntervalsWithTheirValues) {
  for (const Kind& kind : kinds()) {
    Harness h(screenWith(kind, 200, 200));
    const Fire& fire = *h.state<FireScreen>()->fire;
    Watch smoke(*fire.trailEmitter), flames(*fire.fireParticle);
    int smokeLaunches = 0, flameLaunches = 0;
    // Both start outside the possible pushes, so the first puff replaces them.
    double leastPush = 100, mostPush = -100;
    const auto none = [](const FlxParticle&, const Watch::Snapshot&) {};
    for (int s = 0; s < 600; ++s) {
      h.step();
      smoke.check(
          [&](const FlxParticle& p, const Watch::Snapshot&) {
            ++smokeLaunches;
            leastPush = std::min(leastPush, p.acceleration.x);
            mostPush = std::max(mostPush, p.acceleration.x);
            EXPECT_EQ(p.scale, FlxPoint(1, 1));
            EXPECT_NEAR(p.velocity.length(), 5, 1e-9);
            EXPECT_GE(p.acceleration.x, kind.smokeAccelerationX);
            EXPECT_LE(p.acceleration.x, 4);
            EXPECT_EQ(p.acceleration.y, -25);
            EXPECT_EQ(p.lifespan, kind.smokeLifespan);
          },
          none);
      flames.check(
          [&](const FlxParticle& p, const Watch::Snapshot&) {
            ++flameLaunches;
            EXPECT_EQ(p.scale, FlxPoint(1, 1));
            EXPECT_GE(p.velocity.length(), 5 - 1e-9);
            EXPECT_LE(p.velocity.length(), 25 + 1e-9);
            EXPECT_EQ(p.acceleration, FlxPoint(0, -20));
            EXPECT_EQ(p.lifespan, 1);
          },
          none);
      // The checks inside the callbacks can't end the test, so it stops here at the first bad step
      // instead of repeating the failure for hundreds more.
      if (testing::Test::HasFailure()) FAIL() << kind.name << " at step " << s;
    }
    EXPECT_EQ(smokeLaunches, kind.smokePerTenSeconds) << kind.name;
    EXPECT_LT(leastPush, kind.smokeAccelerationX + 0.2) << kind.name << ": pushes spread over the whole range";
    EXPECT_GT(mostPush, 3.8) << kind.name;
    EXPECT_EQ(flameLaunches, kind.flamesPerTenSeconds) << kind.name;
  }
}

// A campfire's puffs live their whole 10 s, each followed at once by the next launch;
// a tyre fire's are taken back, still alive, after 5 s of their 15. Flames die after
// their second and rest. Every life ends shrunk to nothing.
TEST(FiresTest, SmokeLivesItsLifeOrIsTakenBackAndEveryParticleShrinksToNothing) {
  for (const Kind& kind : kinds()) {
    Harness h(screenWith(kind, 300, 300));
    const Fire& fire = *h.state<FireScreen>()->fire;
    Watch smoke(*fire.trailEmitter), flames(*fire.fireParticle);
    // A hundred puffs at 10 a second last 10 s, just the campfire's lifespan; at 20 a second the
    // tyre fire needs its oldest puff back after 5 s.
    const double smokeLife = kind.name == "Campfire" ? 10 : 5;
    int smokeEnds = 0, flameDeaths = 0;
    for (int s = 0; s < 30 * 60; ++s) {
      h.step();
      // A campfire puff dies and is launched again within one step, so the watcher sees a launch
      // over a living particle and the death callback must stay silent.
      smoke.check(
          [&](const FlxParticle&, const Watch::Snapshot& before) {
            if (!before.exists) return;  // a first launch
            ++smokeEnds;
            // The snapshot is one step old, hence the added step: 299/60 + 1/60 = 5 s for the tyre
            // fire.
            EXPECT_NEAR(before.age + STEP, smokeLife, 1e-6) << kind.name;
            // Scale falls evenly over the lifespan, so a tyre fire puff taken back at 5 s of 15 is
            // still about 0.67 of full size.
            EXPECT_NEAR(before.scale.x, 1 - before.age / kind.smokeLifespan, 1e-9) << kind.name;
          },
          [&](const FlxParticle&, const Watch::Snapshot&) { ADD_FAILURE() << kind.name << ": a puff left unused"; });
      flames.check(
          [&](const FlxParticle&, const Watch::Snapshot& before) {
            // With a one-second life only some 25 or 33 of the hundred flames are alive at once,
            // so a resting one is available for each launch.
            EXPECT_FALSE(before.exists) << kind.name << ": flames are never taken back alive";
          },
          [&](const FlxParticle& p, const Watch::Snapshot& before) {
            ++flameDeaths;
            EXPECT_NEAR(before.age + STEP, 1, 1e-6);
            EXPECT_EQ(p.scale, FlxPoint(0, 0)) << kind.name;
          });
      if (testing::Test::HasFailure()) FAIL() << kind.name << " at step " << s;
    }
    // Thirty seconds bring 300 campfire launches, of which the first 100 end no earlier life,
    // leaving about 200 ends.
    EXPECT_GT(smokeEnds, 100) << kind.name;
    EXPECT_GT(flameDeaths, 500) << kind.name;
  }
}

}  // namespace
