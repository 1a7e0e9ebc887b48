/*
 * Checks the life of an arrow from launch to reuse, then whole screens full of arrows and bows.
 * The fixture starts an engine on a small screen whose group is the pool in
 * Character::arrowContainer; shots go through Arrow::fire, which takes arrows from that pool, and
 * the tests step the engine and read the arrow's public state. An arrow leaves flight either
 * through kill(), which fades it before it can be reused, or through finishKill(), which frees it
 * at once. The last part replaces a running fight screen again and again, so that whatever
 * outlives its screen shows up in later steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ArcheryScreen.h"
#include "flixel/FlxEase.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "support/Harness.h"
#include "support/TestNames.h"
#include "tovrel/Arrow.h"
#include "tovrel/BowAutomatic.h"
#include "tovrel/BowBasic.h"
#include "tovrel/BowShotgun.h"
#include "tovrel/BowTriple.h"
#include "tovrel/Character.h"
#include "tovrel/StuckArrow.h"

namespace {

using flixel::FlxG;
using testgame::ArcheryScreen;
using testgame::Fighter;
using testsupport::Harness;
using tovrel::Arrow;
using tovrel::Character;
using tovrel::StuckArrow;
using tovrel::Team;

constexpr double STEP = 1.0 / 60;
// Steps of the five-second fade.
constexpr int FADE_STEPS = 300;

// Owns one engine per test. `screen` and `shooter` are plain pointers into what the harness runs,
// so neither may be used once TearDown() has reset it.
class ArrowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<Harness>(testgame::archeryScreen());
    screen = harness->state<ArcheryScreen>();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use `screen`
    // without checking it.
    ASSERT_NE(screen, nullptr);
    // Made but not added to the screen: it only serves as the arrows' parent and takes no part in
    // updates.
    shooter = screen->make<flixel::FlxObject>();
  }
  void TearDown() override { harness.reset(); }

  // Arrow::fire gets no pool as an argument; it depends on the Character::arrowContainer that
  // ArcheryScreen::create() has set. The result is null when that is null.
  Arrow* fire(double x, double y, double angle, double power, Team team = Team::PLAYER) {
    return Arrow::fire(shooter, x, y, angle, power, team);
  }

  std::unique_ptr<Harness> harness;
  ArcheryScreen* screen = nullptr;
  flixel::FlxObject* shooter = nullptr;
};

// One shot and the velocity it must start with.
struct Launch {
  double angle, power;
  double vx, vy;      // expected within 1e-9, unless exact
  bool exactZeroSide;  // a component that came out exactly 0 and became 0.01
};

class ArrowLaunchTest : public ArrowTest, public ::testing::WithParamInterface<Launch> {};

// Angle 0 shoots straight up, 90 right, 180 down, -90 left, at the power as speed; a
// component that comes out exactly 0 becomes 0.01, so a flying arrow never has one.
TEST_P(ArrowLaunchTest, VelocityFollowsTheBowsAngleConvention) {
  const Launch c = GetParam();
  Arrow* arrow = fire(100, 200, c.angle, c.power, Team::ENEMY);
  ASSERT_NE(arrow, nullptr);
  // The tolerance separates two kinds of zero. At angle 90 the vertical part is a rounding
  // residue, far below 1e-9 but not 0, and passes as 0; a component replaced by 0.01 would fail
  // against an expected 0.
  EXPECT_NEAR(arrow->velocity.x, c.vx, 1e-9);
  EXPECT_NEAR(arrow->velocity.y, c.vy, 1e-9);
  EXPECT_NE(arrow->velocity.x, 0);
  EXPECT_NE(arrow->velocity.y, 0);
  if (c.exactZeroSide) {
    EXPECT_TRUE(arrow->velocity.x == 0.01 || arrow->velocity.y == 0.01);
  }
  EXPECT_EQ(arrow->angle, c.angle);
  EXPECT_EQ(arrow->x, 100);
  EXPECT_EQ(arrow->y, 200);
  EXPECT_EQ(arrow->acceleration.y, 300);
  EXPECT_TRUE(arrow->alive && arrow->exists && arrow->solid());
  EXPECT_EQ(arrow->alpha, 1);
  EXPECT_EQ(arrow->getTeam(), Team::ENEMY);
  EXPECT_EQ(arrow->parent, shooter);
  EXPECT_EQ(arrow->startPos->x, 100);
  EXPECT_EQ(arrow->startPos->y, 200);
  EXPECT_TRUE(arrow->trailEmitter->emitting);
  EXPECT_FALSE(arrow->trailEmitter->explode);
  EXPECT_EQ(arrow->trailEmitter->frequency, 0.1);
  // The trail starts at the arrow's origin point, not at its top-left corner.
  EXPECT_EQ(arrow->trailEmitter->x, 100 + arrow->origin.x);
  EXPECT_EQ(arrow->trailEmitter->y, 200 + arrow->origin.y);
}

// Angles 0, 90 and 180 leave a tiny residue in the side that should be 0, so they expect 0 and no
// replacement. Angle -90 gives an exact 0 and expects 0.01. With power 0 both components are
// exactly 0, so both become 0.01.
INSTANTIATE_TEST_SUITE_P(Angles, ArrowLaunchTest,
                         ::testing::Values(Launch{0, 600, 0, -600, false}, Launch{90, 600, 600, 0, false},
                                           Launch{180, 600, 0, 600, false}, Launch{-90, 600, -600, 0.01, true},
                                           Launch{45, 100, 100 / std::sqrt(2), -100 / std::sqrt(2), false},
                                           Launch{30, 0, 0.01, 0.01, true}),
                         [](const auto& info) {
                           return testsupport::testName("Angle", info.param.angle, "_Power", info.param.power);
                         });

// 150 steps are 2.5 s: the vertical speed goes from -600 to about -600 + 300 * 2.5 = 150, so the
// arrow has passed its peak and is falling, yet is still above the world's top.
TEST_F(ArrowTest, InFlightItFallsTurnsAlongItsPathAndFliesOnAboveTheTop) {
  Arrow* arrow = fire(400, 300, 0, 600);
  for (int i = 0; i < 150; ++i) {
    harness->step();
    ASSERT_TRUE(arrow->alive) << "step " << i;
    // In flight the angle follows atan2, where 0 points right and -90 up, unlike the launch angle,
    // where 0 points up. This arrow is launched at angle 0 and reads about -90 after its first
    // step.
    EXPECT_NEAR(arrow->angle, std::atan2(arrow->velocity.y, arrow->velocity.x) * 180 / std::numbers::pi, 1e-9);
  }
  EXPECT_LT(arrow->y, FlxG::worldBounds.y) << "above the top of the world";
  EXPECT_GT(arrow->velocity.y, 0) << "falling back under 300 px/s^2";
  EXPECT_TRUE(arrow->arrowFlySound->playing());
}

// A start point close to one edge, the launch angle towards it, and whether one step must retire
// the arrow.
struct Edge {
  std::string label;
  double x, y, angle;
  bool retired;
};

class ArrowBoundsTest : public ArrowTest, public ::testing::WithParamInterface<Edge> {};

// Retired in the step it crosses the left, right or bottom edge of the world bounds,
// silently; the top edge is not tested.
TEST_P(ArrowBoundsTest, CrossingAnEdgeOfTheWorld) {
  const Edge& c = GetParam();
  FlxG::worldBounds.set(0, 0, 800, 600);
  Arrow* arrow = fire(c.x, c.y, c.angle, 600);
  // For example, Left goes from x = 5 to -5 and Right from 795 to 805, both retired; Top goes from
  // y = 5 to about -5 and flies on.
  harness->step();  // 10 pixels: across the edge
  EXPECT_EQ(arrow->exists, !c.retired);
  EXPECT_EQ(arrow->alive, !c.retired);
  EXPECT_FALSE(arrow->arrowHitSound->playing());
  if (c.retired) {
    EXPECT_FALSE(arrow->arrowFlySound->playing());
    EXPECT_FALSE(arrow->trailEmitter->exists);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, ArrowBoundsTest,
                         ::testing::Values(Edge{"Left", 5, 300, -90, true}, Edge{"Right", 795, 300, 90, true},
                                           Edge{"Bottom", 400, 595, 180, true}, Edge{"Top", 400, 5, 0, false},
                                           Edge{"Inside", 400, 300, 90, false}),
                         [](const auto& info) { return info.param.label; });

// Hit the level: the hit sound, dead still with its angle, harmless, fading with the
// elastic-in ease over five seconds; only then retired and free for the next shot.
TEST_F(ArrowTest, AnArrowThatHitsTheLevelFadesFiveSecondsBeforeReuse) {
  Arrow* arrow = fire(200, 300, 90, 600);
  harness->step(3);
  // Taken after three steps, when the angle already follows the path, so the later comparison
  // shows that the fade leaves it alone.
  const double angle = arrow->angle;
  const double x = arrow->x;
  arrow->kill();
  EXPECT_TRUE(arrow->arrowHitSound->playing());
  EXPECT_FALSE(arrow->alive);
  EXPECT_TRUE(arrow->exists);
  EXPECT_FALSE(arrow->solid());
  EXPECT_FALSE(arrow->trailEmitter->emitting);
  EXPECT_EQ(arrow->velocity.x, 0);
  EXPECT_EQ(arrow->velocity.y, 0);
  EXPECT_EQ(arrow->acceleration.y, 0);
  // This step is the first of the fade; with the 149 below it makes 150, or 2.5 s, the point where
  // the ease is at 0.5.
  harness->step();
  EXPECT_FALSE(arrow->arrowFlySound->playing());

  harness->step(FADE_STEPS / 2 - 1);
  EXPECT_NEAR(arrow->alpha, 1 - flixel::FlxEase::elasticIn(0.5), 1e-6);
  EXPECT_EQ(arrow->angle, angle);
  EXPECT_EQ(arrow->x, x);
  Arrow* other = fire(100, 100, 90, 100);
  EXPECT_NE(other, arrow) << "a fading arrow is not reused";
  // Frees the second member, so at the end of the test two members are free and the reuse check
  // really depends on their order.
  other->finishKill();

  // 150 + 148 = 298 steps, two short of the full fade; the three after it reach 301, which leaves
  // a step of slack for rounding on either side.
  harness->step(FADE_STEPS / 2 - 2);
  EXPECT_TRUE(arrow->exists) << "still fading just before five seconds";
  harness->step(3);
  EXPECT_FALSE(arrow->exists);
  EXPECT_FALSE(arrow->alive);
  EXPECT_EQ(fire(100, 100, 90, 100), arrow) << "the earliest member that does not exist";
  EXPECT_EQ(arrow->alpha, 1);
}

TEST_F(ArrowTest, ARetiredArrowStopsItsFadeAndItsSounds) {
  // The reused arrow must survive 300 steps without leaving the world: in 5 s it falls about 300 *
  // 25 / 2 = 3750 pixels, which smaller bounds would count as crossing the bottom edge.
  FlxG::worldBounds.set(-10000, -10000, 20000, 20000);
  Arrow* arrow = fire(200, 300, 90, 600);
  harness->step();
  // Without this the later check that the sound has stopped could pass for a sound that never
  // started.
  ASSERT_TRUE(arrow->arrowFlySound->playing());
  arrow->kill();
  harness->step(10);
  arrow->finishKill();
  EXPECT_FALSE(arrow->exists || arrow->alive || arrow->solid());
  EXPECT_FALSE(arrow->arrowFlySound->playing());
  EXPECT_FALSE(arrow->trailEmitter->exists);
  // The tween must be gone along with the arrow: left running, it would go on changing the alpha
  // of the next shot and retire it in mid-flight.
  EXPECT_EQ(arrow->fadeTween.get(), nullptr);
  Arrow* again = fire(100, 100, 90, 100);
  ASSERT_EQ(again, arrow);
  harness->step(FADE_STEPS);
  EXPECT_EQ(arrow->alpha, 1) << "the cancelled fade does not touch the reused arrow";
  EXPECT_TRUE(arrow->alive && arrow->exists) << "nor retires it";
}

// The pool walks its members in order: the first one that does not exist is reused,
// whatever the order they were retired in; with none free it grows at the end.
TEST_F(ArrowTest, ThePoolReusesTheFirstRetiredMemberThenGrows) {
  std::vector<Arrow*> arrows;
  for (int i = 0; i < 3; ++i) arrows.push_back(fire(100, 100 + i, 90, 100));
  ASSERT_EQ(screen->pool->length, 3);
  // Retired last member first, so reuse in order of retirement would return arrows[2] first and
  // fail the next check.
  arrows[2]->finishKill();
  arrows[0]->finishKill();
  EXPECT_EQ(fire(100, 100, 90, 100), arrows[0]);
  EXPECT_EQ(fire(100, 100, 90, 100), arrows[2]);
  Arrow* fresh = fire(100, 100, 90, 100);
  EXPECT_EQ(screen->pool->length, 4);
  EXPECT_EQ(screen->pool->members.back(), fresh);
}

// Volume falls in a straight line to 0 at 500 pixels from the launch point, and pan rises to 1
// over the same distance. The shot starts at x = 0, so x is also the sideways distance: at 250
// pixels straight out, half the master volume and a pan of 0.5. 70 steps carry it about 700
// pixels, well past the limit.
TEST_F(ArrowTest, FlyingSoundFadesWithTheDistanceFromTheLaunchPoint) {
  FlxG::worldBounds.set(-2000, -2000, 6000, 6000);
  Arrow* arrow = fire(0, 300, 90, 600);
  for (int i = 0; i < 70; ++i) {
    harness->step();
    const double distance = std::hypot(arrow->x, arrow->y - 300);
    const double expected = std::max(0.0, 1 - distance / 500) * flixel::FlxSound::masterVolume();
    EXPECT_NEAR(arrow->arrowFlySound->getActualVolume(), expected, 1e-9) << "step " << i;
    EXPECT_NEAR(arrow->arrowFlySound->pan, std::min(arrow->x / 500, 1.0), 1e-9);
  }
  EXPECT_GT(std::hypot(arrow->x, arrow->y - 300), 500);
  EXPECT_EQ(arrow->arrowFlySound->getActualVolume(), 0);
  EXPECT_TRUE(arrow->arrowFlySound->playing()) << "silent but still sounding in flight";
}

TEST_F(ArrowTest, WithNoPoolNothingIsShot) {
  // Clears only the shared pointer; `screen->pool` still names the group, so its length can show
  // that nothing was added.
  Character::arrowContainer = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(fire(100, 100, 90, 100), nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("tovrel/Arrow:"), std::string::npos) << log;
  EXPECT_EQ(screen->pool->length, 0);
}

TEST_F(ArrowTest, AStuckArrowRidesItsCharacterUntilItDies) {
  Fighter* target = screen->addFighter(300, 300);
  target->ignoreGravity = true;
  auto* stuck = screen->make<StuckArrow>(target, 305, 290, 45);
  // Added after its character, so in each step it updates once the character has moved. In the
  // other order it would trail one step behind and the exact comparisons below would fail.
  screen->add(stuck);
  EXPECT_EQ(stuck->offsetX, 5);
  EXPECT_EQ(stuck->offsetY, -10);
  target->velocity.x = 120;
  harness->step(30);
  EXPECT_DOUBLE_EQ(stuck->x, target->x + 5);
  EXPECT_DOUBLE_EQ(stuck->y, target->y - 10);
  EXPECT_EQ(stuck->angle, 45) << "it neither turns nor flips with the character";

  target->alive = false;  // dying: still fading, still existing
  harness->step();
  EXPECT_FALSE(screen->contains(stuck));
  EXPECT_TRUE(stuck->destroyed);
  EXPECT_FALSE(stuck->exists);
  EXPECT_TRUE(target->exists);
  // More steps after the removal, to show that the screen runs on without the destroyed arrow.
  harness->step(10);
}

// The constructor only logs the missing character; the removal waits for the first update, so the
// object can still be added to a screen.
TEST_F(ArrowTest, AStuckArrowWithoutACharacterGoesAtItsFirstUpdate) {
  testing::internal::CaptureStdout();
  auto* stuck = screen->make<StuckArrow>(nullptr, 10, 10, 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("tovrel/StuckArrow:"), std::string::npos) << log;
  screen->add(stuck);
  harness->step();
  EXPECT_FALSE(screen->contains(stuck));
  EXPECT_TRUE(stuck->destroyed);
}

// A fight, as the play screen will run it, left in every state an arrow and a bow can be
// in: arrows in flight, fading (with their tween running), retired, stuck in living and
// dying characters, bows drawn in mid-charge. Each switch must free it all without any
// pointer into it being read again: under AddressSanitizer a stale read fails the run.
class FightScreen : public ArcheryScreen {
 public:
  void create() override {
    // Must come first: it makes the pool and publishes it before any bow is drawn.
    ArcheryScreen::create();
    for (int i = 0; i < 4; ++i) {
      Fighter* fighter = addFighter(100 + 150 * i, 300);
      // There is no floor on this screen, so gravity would carry the fighters away.
      fighter->ignoreGravity = true;
      fighters.push_back(fighter);
    }
    bows = {make<tovrel::BowBasic>(600, 3, 100, Team::PLAYER, 1000),
            make<tovrel::BowTriple>(600, 5, 100, Team::PLAYER, 20),
            make<tovrel::BowShotgun>(400, 9, 20, Team::PLAYER, 10),
            make<tovrel::BowAutomatic>(400, 0.2, 100, Team::ENEMY, 50)};
    // Bow i goes to fighter i, so there must be at least as many fighters as bows.
    for (std::size_t i = 0; i < bows.size(); ++i) {
      fighters[i]->pickupArm(bows[i]);
      fighters[i]->move(STEP);
      bows[i]->setTarget(fighters[i]->x + 400, fighters[i]->y - 100);
      bows[i]->pullBack();
    }
  }
  void update(double elapsed) override {
    ArcheryScreen::update(elapsed);
    ++steps;
    // Each bow is drawn again right after its release, so a switch at any later step finds it
    // charging.
    if (steps % 40 == 0) {
      for (tovrel::Bow* bow : bows) {
        bow->release();
        bow->pullBack();
      }
    }
    // Runs after the release, so when both fall on one step (200, for example) the new arrows can
    // be hit as well.
    if (steps % 25 == 0) hitSomething();
  }
  // What the rules of play do on hits: one arrow hits the level, one a character.
  void hitSomething() {
    int hits = 0;
    for (Arrow* arrow : pool->members) {
      if (!arrow->alive) continue;
      if (hits == 0) {
        arrow->kill();
      } else {
        Fighter* target = fighters[static_cast<std::size_t>(hits) % fighters.size()];
        add(make<StuckArrow>(target, arrow->x, arrow->y, arrow->angle));
        arrow->finishKill();
      }
      if (++hits == 3) break;
    }
  }

  // Stuck arrows on the screen riding `fighter`.
  int stuckIn(const Fighter* fighter) const {
    int n = 0;
    for (const flixel::FlxBasic* member : members) {
      // The cast gives null for empty slots and for other kinds of member, so both are skipped.
      const auto* stuck = dynamic_cast<const StuckArrow*>(member);
      if (stuck != nullptr && stuck->parent == fighter) ++n;
    }
    return n;
  }

  std::vector<Fighter*> fighters;
  std::vector<tovrel::Bow*> bows;
  int steps = 0;
};

TEST(ArrowScreens, TenSwitchesInMidFightFreeEverythingCleanly) {
  Harness h([] { return std::make_unique<FightScreen>(); });
  for (int round = 0; round < 10; ++round) {
    auto* fight = h.state<FightScreen>();
    ASSERT_NE(fight, nullptr);
    // From 100 steps in round 0 to 163 in round 9, so the switches fall at different points of the
    // 40-step shots and 25-step hits. All are shorter than the 300-step fade, so a fade once begun
    // is still running at the switch.
    h.step(100 + 7 * round);
    h.draw();
    bool fading = false;
    for (Arrow* arrow : fight->pool->members) fading = fading || (arrow->exists && !arrow->alive);
    EXPECT_TRUE(fading) << "round " << round << ": a fade tween is running at the switch";
    EXPECT_GT(testgame::arrowsInFlight(*fight->pool), 0);
    // Rounds 1, 4 and 7 also kill a character before the switch. It is fighters[1] because
    // hitSomething() gives it the second arrow of each hit.
    if (round % 3 == 1) {
      Fighter* dying = fight->fighters[1];
      ASSERT_GT(fight->stuckIn(dying), 0);
      dying->alive = false;  // dying: its stuck arrows leave the screen
      h.step();
      EXPECT_EQ(fight->stuckIn(dying), 0);
    }
    h.switchTo([] { return std::make_unique<FightScreen>(); });
    auto* next = h.state<FightScreen>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, fight);
    // The shared pointer must name the new screen's pool, whichever way the old screen's teardown
    // and the new create() are ordered.
    EXPECT_EQ(Character::getArrows(), next->pool);
  }
  // A plain state makes no pool, so the pointer must have been cleared when the last fight went,
  // and a shot now returns null.
  h.switchTo([] { return std::make_unique<flixel::FlxState>(); });
  EXPECT_EQ(Character::getArrows(), nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Arrow::fire(nullptr, 0, 0, 0, 100, Team::PLAYER), nullptr);
  testing::internal::GetCapturedStdout();
  h.step(400);  // any tween or timer left from the fights would fire into freed memory here
}

}  // namespace
