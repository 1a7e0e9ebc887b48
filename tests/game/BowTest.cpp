#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AssetPaths.h"
#include "ArcheryScreen.h"
#include "flixel/FlxAngle.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxSound.h"
#include "support/Harness.h"
#include "support/TestNames.h"
#include "tovrel/Arrow.h"
#include "tovrel/Bow.h"
#include "tovrel/BowAutomatic.h"
#include "tovrel/BowBasic.h"
#include "tovrel/BowShotgun.h"
#include "tovrel/BowTriple.h"
#include "tovrel/Tools.h"

namespace {

using flixel::FlxG;
using testgame::ArcheryScreen;
using testgame::Fighter;
using testsupport::Harness;
using tovrel::Arrow;
using tovrel::Bow;
using tovrel::Team;

constexpr double STEP = 1.0 / 60;

using BowMaker = std::function<Bow*(double maxPower, double chargeTime, double minPower, Team team, int ammo)>;

template <class T>
BowMaker maker() {
  return [](double maxPower, double chargeTime, double minPower, Team team, int ammo) -> Bow* {
    return FlxG::make<T>(maxPower, chargeTime, minPower, team, ammo);
  };
}

// setPosition() with its defaults, which only the variant's own type offers.
template <class T>
void placeWithNoArguments(Bow& bow) {
  dynamic_cast<T&>(bow).setPosition();
}

struct Variant {
  std::string label;
  BowMaker make;
  void (*placeAtDefault)(Bow&);
  const char* picture;
  double scale;
  std::string name;
  // Turn of each arrow from the bow's angle, in firing order; empty: ten random turns.
  std::vector<double> turns;
};

const std::vector<Variant>& variants() {
  static const std::vector<Variant> all = {
      {"Basic", maker<tovrel::BowBasic>(), placeWithNoArguments<tovrel::BowBasic>, AssetPaths::bow_arm__png, 0.65, "Bow", {0}},
      {"Triple", maker<tovrel::BowTriple>(), placeWithNoArguments<tovrel::BowTriple>, AssetPaths::bow_arm_triple__png, 0.7, "Bow Triple", {0, 5, -5}},
      {"Shotgun", maker<tovrel::BowShotgun>(), placeWithNoArguments<tovrel::BowShotgun>, AssetPaths::bow_arm_shotgun__png, 0.8, "Shotbow", {}},
      {"Automatic", maker<tovrel::BowAutomatic>(), placeWithNoArguments<tovrel::BowAutomatic>, AssetPaths::bow_arm_automatic__png, 0.3, "Bowtomatic", {-5}},
  };
  return all;
}

class BowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<Harness>(testgame::archeryScreen());
    screen = harness->state<ArcheryScreen>();
    ASSERT_NE(screen, nullptr);
    archer = screen->addFighter(200, 300);
    archer->ignoreGravity = true;
  }
  void TearDown() override { harness.reset(); }

  // A bow held by the archer (so the screen updates it), aimed to the right: its angle
  // is 90 after the next draw.
  Bow* hold(Bow* bow) {
    archer->pickupArm(bow);
    archer->move(STEP);
    aimRight(*bow);
    return bow;
  }
  static void aimRight(Bow& bow) {
    const flixel::FlxPoint pivot = flixel::FlxAngle::pivot(bow);
    bow.setTarget(pivot.x + 100, pivot.y);
    bow.draw();
  }
  // The arrows of the pool that are in flight, in member order.
  std::vector<Arrow*> flying() const {
    std::vector<Arrow*> out;
    for (Arrow* arrow : screen->pool->members) {
      if (arrow != nullptr && arrow->alive && arrow->exists) out.push_back(arrow);
    }
    return out;
  }
  static bool clickPlaying() {
    return std::any_of(FlxG::sound.list.begin(), FlxG::sound.list.end(), [](const flixel::FlxSound* s) {
      return s->path() == AssetPaths::click__wav && s->playing();
    });
  }

  std::unique_ptr<Harness> harness;
  ArcheryScreen* screen = nullptr;
  Fighter* archer = nullptr;
};

class BowVariantTest : public BowFixture, public ::testing::WithParamInterface<Variant> {};

TEST_P(BowVariantTest, PictureNameAndRotationPoint) {
  const Variant& v = GetParam();
  Bow* bow = v.make(600, 3, 100, Team::PLAYER, 10);
  EXPECT_EQ(bow->getName(), v.name);
  ASSERT_NE(bow->graphic(), nullptr);
  EXPECT_EQ(bow->graphic()->key(), v.picture);
  EXPECT_EQ(bow->frameWidth, 47);
  EXPECT_EQ(bow->frameHeight, 24);
  EXPECT_EQ(bow->width, 47) << "the scale leaves the hitbox alone";
  EXPECT_EQ(bow->height, 24);
  EXPECT_EQ(bow->scale.x, v.scale);
  EXPECT_EQ(bow->scale.y, v.scale);
  EXPECT_EQ(bow->origin.x, 23.5);
  EXPECT_EQ(bow->origin.y, 15);
  EXPECT_EQ(bow->animation.name(), "drawback");
  EXPECT_EQ(bow->numFrames, 16);
  EXPECT_EQ(bow->getAmmo(), 10);
}

TEST_P(BowVariantTest, SetPositionPutsTheBowTenLeftAndFiveAbove) {
  Bow* bow = GetParam().make(600, 3, 100, Team::PLAYER, 10);
  bow->setPosition(100, 50);
  EXPECT_EQ(bow->x, 90);
  EXPECT_EQ(bow->y, 45);
  GetParam().placeAtDefault(*bow);
  EXPECT_EQ(bow->x, -10);
  EXPECT_EQ(bow->y, -5);
}

// A full-charge release fires the whole volley from the rotation point at the bow's
// power and team, sounds once, spends one volley and leaves the bow idle.
TEST_P(BowVariantTest, ReleaseFiresTheVolleyAndSpendsOneVolley) {
  const Variant& v = GetParam();
  Bow* bow = hold(v.make(600, 3, 100, Team::ENEMY, 5));
  bow->pullBack();
  bow->power = 600;
  const double pivotX = bow->x + bow->origin.x;
  const double pivotY = bow->y + bow->origin.y;
  ASSERT_DOUBLE_EQ(bow->angle, 90);
  bow->release();

  const std::vector<Arrow*> arrows = flying();
  const std::size_t expected = v.turns.empty() ? 10 : v.turns.size();
  ASSERT_EQ(arrows.size(), expected);
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    const Arrow& arrow = *arrows[i];
    EXPECT_EQ(arrow.x, pivotX);
    EXPECT_EQ(arrow.y, pivotY);
    EXPECT_NEAR(arrow.velocity.length(), 600, 1e-9);
    EXPECT_EQ(arrow.getTeam(), Team::ENEMY);
    EXPECT_EQ(arrow.parent, bow);
    const double turn = arrow.angle - 90;
    if (v.turns.empty()) {
      EXPECT_EQ(turn, std::round(turn)) << "whole degrees";
      EXPECT_GE(turn, -10);
      EXPECT_LE(turn, 10);
    } else {
      EXPECT_DOUBLE_EQ(turn, v.turns[i]) << "arrow " << i;
    }
  }
  EXPECT_EQ(bow->getAmmo(), 4);
  EXPECT_TRUE(bow->bowReleaseSound->playing());
  EXPECT_FALSE(bow->charging);
  EXPECT_EQ(bow->power, 0);
  EXPECT_EQ(bow->animation.frameIndex, 0);
}

TEST_P(BowVariantTest, AReleaseAtOrBelowMinPowerShootsNothing) {
  Bow* bow = hold(GetParam().make(600, 3, 100, Team::PLAYER, 5));
  bow->release();  // never drawn
  bow->pullBack();
  bow->power = 100;  // exactly minPower
  bow->release();
  EXPECT_TRUE(flying().empty());
  EXPECT_EQ(bow->getAmmo(), 5);
  EXPECT_FALSE(bow->bowReleaseSound->playing());
  EXPECT_FALSE(bow->charging);
}

// A bow of no pool (no level running): the volley stops, nothing is spent, a log line.
TEST_P(BowVariantTest, WithNoArrowPoolAReleaseShootsAndSpendsNothing) {
  Bow* bow = hold(GetParam().make(600, 3, 100, Team::PLAYER, 5));
  tovrel::Character::arrowContainer = nullptr;
  bow->pullBack();
  bow->power = 600;
  testing::internal::CaptureStdout();
  bow->release();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("No arrow pool"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line per release, not per arrow";
  EXPECT_EQ(bow->getAmmo(), 5);
  EXPECT_FALSE(bow->charging);
  EXPECT_TRUE(flying().empty());
}

// Switching arms in mid-draw: the old bow is put away (charge lost, sounds stopped,
// trail off) and stays so; the new one is idle until it is drawn.
TEST_P(BowVariantTest, SwitchingBowsInMidDrawPutsTheOldOneAway) {
  const Variant& v = GetParam();
  Bow* old = hold(v.make(1000, 1, 100, Team::PLAYER, 5));
  Bow* next = v.make(1000, 1, 100, Team::PLAYER, 5);
  old->pullBack();
  harness->step(21);  // 35 %: first charge band
  ASSERT_TRUE(old->charging);
  ASSERT_TRUE(old->trailEmitter->emitting);
  ASSERT_TRUE(old->charge1->playing());
  archer->pickupArm(next);
  EXPECT_FALSE(old->exists);
  EXPECT_FALSE(old->charging);
  EXPECT_EQ(old->power, 0);
  EXPECT_FALSE(old->charge1->playing());
  EXPECT_FALSE(old->trailEmitter->emitting);
  EXPECT_FALSE(next->charging);
  harness->step(30);
  EXPECT_EQ(old->power, 0);
  EXPECT_EQ(next->power, 0);
  EXPECT_TRUE(flying().empty());
  EXPECT_EQ(old->getAmmo(), 5);
}

// The owner loses control of a drawn bow (drone sent out, death with fire held):
// resetDraw ends the draw as if the bow were put away, but it stays held and shown.
TEST_P(BowVariantTest, ResetDrawEndsADrawWithoutAShot) {
  const Variant& v = GetParam();
  Bow* bow = hold(v.make(1000, 1, 100, Team::PLAYER, 5));
  bow->pullBack();
  harness->step(57);  // 95 %: third band
  ASSERT_TRUE(bow->charge3->playing());
  ASSERT_TRUE(bow->trailEmitter->emitting);
  ASSERT_GT(bow->animation.frameIndex, 0);
  bow->resetDraw();
  EXPECT_FALSE(bow->charging);
  EXPECT_EQ(bow->power, 0);
  EXPECT_FALSE(bow->charge3->playing());
  EXPECT_FALSE(bow->trailEmitter->emitting);
  EXPECT_TRUE(bow->alive && bow->exists);
  harness->step(120);  // long past a full charge: it does not draw by itself
  EXPECT_EQ(bow->power, 0);
  EXPECT_EQ(bow->animation.frameIndex, 0);
  EXPECT_TRUE(flying().empty());
  EXPECT_EQ(bow->getAmmo(), 5);
  EXPECT_FALSE(bow->bowReleaseSound->playing());
}

// A release uses the angle of the last draw: a new aim point turns the bow only when
// it is next drawn.
TEST_P(BowVariantTest, AReleaseUsesTheAngleOfTheLastDraw) {
  const Variant& v = GetParam();
  Bow* bow = hold(v.make(600, 3, 100, Team::PLAYER, 5));
  bow->pullBack();
  bow->power = 600;
  bow->setTarget(bow->x - 500, bow->y + bow->origin.y);
  bow->release();
  const std::vector<Arrow*> arrows = flying();
  ASSERT_FALSE(arrows.empty());
  const double first = v.turns.empty() ? 0 : v.turns.front();
  if (!v.turns.empty()) {
    EXPECT_DOUBLE_EQ(arrows.front()->angle, 90 + first);
  }
  EXPECT_GT(arrows.front()->velocity.x, 0) << "still shot to the right";
  bow->draw();
  EXPECT_DOUBLE_EQ(bow->angle, 270) << "straight left: 180 from the pivot, + 90";
}

INSTANTIATE_TEST_SUITE_P(Variants, BowVariantTest, ::testing::ValuesIn(variants()),
                         [](const auto& info) { return info.param.label; });

struct Band {
  double power;  // of maxPower 1000
  int sound;     // 0: none, else charge1..charge3
};

class BowBandTest : public BowFixture, public ::testing::WithParamInterface<Band> {};

// The strict bands 0.3-0.4, 0.6-0.7 and above 0.9 of maxPower run the trail and their
// sound for the player's side; the edges lie outside; the enemy's side never does.
TEST_P(BowBandTest, ChargeBandsRunTheTrailAndTheirSound) {
  const Band c = GetParam();
  for (const Team team : {Team::PLAYER, Team::ENEMY}) {
    Bow* bow = FlxG::make<tovrel::BowBasic>(1000, 10, 100, team, 5);
    bow->charging = true;
    bow->power = c.power;
    bow->charge(0);
    flixel::FlxSound* sounds[] = {bow->charge1, bow->charge2, bow->charge3};
    const bool player = team == Team::PLAYER;
    EXPECT_EQ(bow->trailEmitter->emitting, player && c.sound != 0) << (player ? "player" : "enemy");
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(sounds[i]->playing(), player && c.sound == i + 1) << "charge" << i + 1 << (player ? "" : " enemy");
    }
    EXPECT_EQ(bow->power, std::min(c.power, 1000.0)) << "capped after the band test";
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, BowBandTest,
                         ::testing::Values(Band{0, 0}, Band{290, 0}, Band{300, 0}, Band{301, 1}, Band{350, 1},
                                           Band{399, 1}, Band{400, 0}, Band{500, 0}, Band{600, 0}, Band{650, 2},
                                           Band{700, 0}, Band{800, 0}, Band{900, 0}, Band{901, 3},
                                           Band{1000, 3}, Band{1200, 3}),
                         [](const auto& info) { return testsupport::testName("Power", info.param.power); });

TEST_F(BowFixture, LeavingABandDoesNotStopItsSound) {
  Bow* bow = FlxG::make<tovrel::BowBasic>(1000, 10, 100, Team::PLAYER, 5);
  bow->power = 350;
  bow->charge(0);
  bow->power = 450;
  bow->charge(0);
  EXPECT_FALSE(bow->trailEmitter->emitting);
  EXPECT_TRUE(bow->charge1->playing());
}

// Drawn in the screen's updates: the power grows by elapsed / chargeTime * maxPower a
// step, the frame shows the charge, and a step past full is capped at exactly maxPower
// showing frame 15, in the third band.
TEST_F(BowFixture, DrawingChargesLinearlyToACapAndShowsTheFrame) {
  Bow* bow = hold(FlxG::make<tovrel::BowBasic>(600, 3, 100, Team::PLAYER, 5));
  bow->pullBack();
  harness->step(90);  // 1.5 s of 3
  EXPECT_NEAR(bow->power, 300, 1e-9);
  EXPECT_EQ(bow->animation.frameIndex, 7);
  EXPECT_NEAR(bow->trailEmitter->x, bow->x + 47 / 2.0, 1e-9);
  EXPECT_NEAR(bow->trailEmitter->y, bow->y + 12, 1e-9);
  harness->step(100);
  EXPECT_EQ(bow->power, 600);
  EXPECT_EQ(bow->getPower(), 100);
  EXPECT_EQ(bow->animation.frameIndex, 15);
  EXPECT_TRUE(bow->trailEmitter->emitting);
  EXPECT_TRUE(bow->charge3->playing());
  bow->release();
  EXPECT_FALSE(bow->trailEmitter->emitting);
  EXPECT_FALSE(bow->charge3->playing());
}

struct Percent {
  double maxPower, power;
  int percent;
};

class BowPowerTest : public ::testing::TestWithParam<Percent> {
 protected:
  void TearDown() override { FlxG::reset(); }
};

TEST_P(BowPowerTest, GetPowerIsAWholePercentRoundedHalfUp) {
  const Percent c = GetParam();
  testing::internal::CaptureStdout();  // a bow made with no screen says so
  Bow* bow = FlxG::make<tovrel::BowBasic>(c.maxPower, 1, 0, Team::ENEMY, 1);
  testing::internal::GetCapturedStdout();
  bow->power = c.power;
  EXPECT_EQ(bow->getPower(), c.percent);
}

INSTANTIATE_TEST_SUITE_P(Values, BowPowerTest,
                         ::testing::Values(Percent{1000, 705, 71}, Percent{1000, 704.9, 70}, Percent{1000, 1000, 100},
                                           Percent{1000, 0, 0}, Percent{600, 3, 1}, Percent{600, 2.9, 0},
                                           Percent{0, 0, 0}, Percent{-10, 0, 0}),
                         [](const auto& info) {
                           return testsupport::testName("Max", info.param.maxPower, "_Power", info.param.power);
                         });

TEST_F(BowFixture, PullBackWithNoAmmunitionClicksAndStaysIdle) {
  Bow* bow = hold(FlxG::make<tovrel::BowBasic>(600, 3, 100, Team::PLAYER, 1));
  bow->pullBack();
  harness->step(60);
  bow->release();
  EXPECT_EQ(flying().size(), 1u);
  EXPECT_EQ(bow->getAmmo(), 0);
  ASSERT_FALSE(clickPlaying());
  bow->pullBack();
  EXPECT_TRUE(clickPlaying());
  EXPECT_FALSE(bow->charging);
  harness->step(60);
  EXPECT_EQ(bow->power, 0);
  bow->release();
  EXPECT_EQ(flying().size(), 1u);
  EXPECT_EQ(bow->getAmmo(), 0);
  bow->setAmmo(1);  // the drone's refill
  bow->pullBack();
  EXPECT_TRUE(bow->charging);
}

struct Threshold {
  std::string label;
  BowMaker make;
  double maxPower, chargeTime, minPower;
  int stepsTooShort;  // the longest draw, in steps, that shoots nothing
};

class BowThresholdTest : public BowFixture, public ::testing::WithParamInterface<Threshold> {};

// The player's bows shoot only after more than minPower / maxPower * chargeTime of
// drawing: 0.5 s for the basic bow, 5/6 s for the triple, 0.45 s for the shotgun and
// 0.05 s for the automatic bow (a step or two around the exact edge, since summed
// steps round).
TEST_P(BowThresholdTest, ShortestDrawThatShoots) {
  const Threshold& c = GetParam();
  for (const int extra : {0, 3}) {
    Bow* bow = hold(c.make(c.maxPower, c.chargeTime, c.minPower, Team::PLAYER, 10));
    bow->pullBack();
    harness->step(c.stepsTooShort + extra);
    bow->release();
    const bool shot = !flying().empty();
    EXPECT_EQ(shot, extra > 0) << c.stepsTooShort + extra << " steps";
    EXPECT_EQ(bow->getAmmo(), extra > 0 ? 9 : 10);
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerBows, BowThresholdTest,
                         ::testing::Values(Threshold{"Basic", maker<tovrel::BowBasic>(), 600, 3, 100, 29},
                                           Threshold{"Triple", maker<tovrel::BowTriple>(), 600, 5, 100, 49},
                                           Threshold{"Shotgun", maker<tovrel::BowShotgun>(), 400, 9, 20, 26},
                                           Threshold{"Automatic", maker<tovrel::BowAutomatic>(), 400, 0.2, 100, 2}),
                         [](const auto& info) { return info.param.label; });

TEST_F(BowFixture, TheTripleBowShootsSixtyArrowsInTwentyVolleys) {
  Bow* bow = hold(FlxG::make<tovrel::BowTriple>(600, 5, 100, Team::PLAYER, 20));
  for (int volley = 0; volley < 20; ++volley) {
    bow->pullBack();
    bow->power = 600;
    bow->release();
  }
  EXPECT_EQ(flying().size(), 60u);
  EXPECT_EQ(bow->getAmmo(), 0);
  bow->pullBack();
  EXPECT_FALSE(bow->charging);
  EXPECT_TRUE(clickPlaying());
}

// The ten turns are drawn from the shared generator in firing order, one per arrow:
// replaying the generator from the same seed gives the same turns.
TEST_F(BowFixture, ShotgunTurnsAreDrawnOnePerArrowInFiringOrder) {
  Bow* bow = hold(FlxG::make<tovrel::BowShotgun>(400, 9, 20, Team::PLAYER, 10));
  bow->pullBack();
  bow->power = 400;
  FlxG::random.setSeed(1234);
  bow->release();
  FlxG::random.setSeed(1234);
  const std::vector<Arrow*> arrows = flying();
  ASSERT_EQ(arrows.size(), 10u);
  for (const Arrow* arrow : arrows) EXPECT_EQ(arrow->angle, 90 + tovrel::Tools::myRandom(-10, 10));
  EXPECT_EQ(bow->getAmmo(), 9);
}

// The player's automatic bow with fire held: a 400 px/s arrow 5 degrees above a
// rightward aim at the first update after each full charge. 0.2 s of 1/60 s steps is
// 12 steps, which sum to just under 400, so the 13th caps and the next fires: the first
// arrow leaves at update 14 and then one every 13 updates, until the volleys run out.
TEST_F(BowFixture, AutomaticBowFiresByItselfEveryThirteenSteps) {
  Bow* bow = hold(FlxG::make<tovrel::BowAutomatic>(400, 0.2, 100, Team::PLAYER, 4));
  bow->pullBack();
  std::vector<int> shots;
  for (int update = 1; update <= 100; ++update) {
    const int before = bow->getAmmo();
    harness->step();
    if (bow->getAmmo() == before) continue;
    shots.push_back(update);
    Arrow* arrow = nullptr;
    for (Arrow* a : screen->pool->members) {
      if (a->alive && a->exists && a->ID != 1) arrow = a;
    }
    ASSERT_NE(arrow, nullptr);
    arrow->ID = 1;  // seen
    EXPECT_NEAR(arrow->velocity.length(), 400, 1);  // one step of gravity and motion later
    EXPECT_EQ(arrow->parent, bow);
    EXPECT_LT(arrow->velocity.y, 0) << "5 degrees above the aim when shooting right";
  }
  EXPECT_EQ(shots, (std::vector<int>{14, 27, 40, 53}));
  EXPECT_FALSE(bow->charging) << "no volley left: idle although fire is still held";
  EXPECT_EQ(bow->getAmmo(), 0);
}

TEST_F(BowFixture, AutomaticBowLaunchesFiveDegreesOffTheAim) {
  Bow* bow = hold(FlxG::make<tovrel::BowAutomatic>(400, 0.2, 100, Team::PLAYER, 4));
  bow->pullBack();
  bow->power = 400;
  bow->update(STEP);  // full charge: fires in this update, then draws again
  const std::vector<Arrow*> arrows = flying();
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_DOUBLE_EQ(arrows.front()->angle, 85);
  EXPECT_NEAR(arrows.front()->velocity.length(), 400, 1e-9);
  EXPECT_TRUE(bow->charging);
  EXPECT_NEAR(bow->power, STEP / 0.2 * 400, 1e-9) << "the redraw charges in the same update";
  bow->release();  // the owner lets go: a last, weaker arrow above minPower only
  EXPECT_EQ(flying().size(), 1u);
  EXPECT_EQ(bow->getAmmo(), 3);
}

struct BadCharge {
  std::string label;
  double maxPower, chargeTime;
  bool shoots;
  const char* logged;
};

class BowBadChargeTest : public BowFixture, public ::testing::WithParamInterface<BadCharge> {};

// chargeTime <= 0 charges to full in the first step; maxPower <= 0 never shoots (its
// power would otherwise be NaN). Each is logged once, at construction.
TEST_P(BowBadChargeTest, LoggedOnceAndNeverNaN) {
  const BadCharge& c = GetParam();
  for (const Variant& v : variants()) {
    testing::internal::CaptureStdout();
    Bow* bow = hold(v.make(c.maxPower, c.chargeTime, 0, Team::PLAYER, 3));
    const std::string made = testing::internal::GetCapturedStdout();
    EXPECT_NE(made.find(c.logged), std::string::npos) << v.label << ": " << made;
    testing::internal::CaptureStdout();
    bow->pullBack();
    harness->step();
    const bool automaticFired = bow->getAmmo() < 3;
    EXPECT_FALSE(std::isnan(bow->power)) << v.label;
    EXPECT_EQ(bow->getPower(), c.shoots ? 100 : 0) << v.label;
    EXPECT_EQ(bow->animation.frameIndex, c.shoots ? 15 : 0) << v.label;
    if (!automaticFired) bow->release();
    const std::string later = testing::internal::GetCapturedStdout();
    EXPECT_EQ(later.find(c.logged), std::string::npos) << "logged again: " << later;
    EXPECT_EQ(bow->getAmmo(), c.shoots ? 2 : 3) << v.label;
    if (c.shoots) {
      ASSERT_FALSE(flying().empty()) << v.label;
      EXPECT_NEAR(flying().back()->velocity.length(), c.maxPower, 1e-9) << v.label;
    } else {
      EXPECT_TRUE(flying().empty()) << v.label;
    }
    for (Arrow* arrow : screen->pool->members) arrow->finishKill();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BowBadChargeTest,
                         ::testing::Values(BadCharge{"ZeroChargeTime", 600, 0, true, "chargeTime of 0 or less"},
                                           BadCharge{"NegativeChargeTime", 600, -2, true, "chargeTime of 0 or less"},
                                           BadCharge{"ZeroMaxPower", 0, 3, false, "maxPower of 0 or less"},
                                           BadCharge{"NegativeMaxPower", -600, 3, false, "maxPower of 0 or less"}),
                         [](const auto& info) { return info.param.label; });

TEST_F(BowFixture, KillStopsTheDrawAndReviveLeavesItIdle) {
  Bow* bow = hold(FlxG::make<tovrel::BowBasic>(600, 3, 100, Team::PLAYER, 5));
  bow->pullBack();
  harness->step(170);
  ASSERT_TRUE(bow->trailEmitter->emitting);
  const int frame = bow->animation.frameIndex;
  bow->kill();
  EXPECT_FALSE(bow->alive || bow->exists);
  EXPECT_FALSE(bow->charging);
  EXPECT_EQ(bow->power, 0);
  EXPECT_FALSE(bow->trailEmitter->emitting);
  EXPECT_FALSE(bow->charge3->playing());
  EXPECT_EQ(bow->animation.frameIndex, frame) << "the frame resets at the next update";
  bow->revive();
  EXPECT_TRUE(bow->alive && bow->exists);
  EXPECT_FALSE(bow->charging);
  harness->step();
  EXPECT_EQ(bow->animation.frameIndex, 0);
}

TEST(BowOutsideAScreen, LogsAndDoesNotCrash) {
  FlxG::reset();
  testing::internal::CaptureStdout();
  Bow* bow = FlxG::make<tovrel::BowTriple>(600, 3, 100, Team::PLAYER, 2);
  bow->pullBack();
  bow->update(1);
  bow->release();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("no current screen"), std::string::npos) << log;
  EXPECT_NE(log.find("No arrow pool"), std::string::npos) << log;
  EXPECT_EQ(bow->getAmmo(), 2);
  FlxG::reset();
}

}  // namespace
