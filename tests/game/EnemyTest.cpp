// The enemy base, through both kinds of enemy: noticing the player by distance, the
// patrol route, the voices on being hit, and the death that fades the body out before
// it leaves the screen and the enemies group. Also the sound choices where no player is
// known and where the held arm is not the expected one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EnemyScreen.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxEase.h"
#include "flixel/FlxG.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxSound.h"
#include "support/Harness.h"
#include "support/TestNames.h"
#include "tovrel/Arm.h"
#include "tovrel/Bow.h"
#include "tovrel/EnemyArcher.h"
#include "tovrel/EnemySword.h"
#include "tovrel/Sword.h"

namespace {

using enemytest::EnemyScreen;
using enemytest::FLOOR_Y;
using enemytest::Stand;
using flixel::FlxG;
using flixel::FlxPoint;
using testsupport::Harness;
using tovrel::Enemy;
using tovrel::EnemyArcher;
using tovrel::EnemySword;

enum class Kind { SWORD, ARCHER };

const char* kindName(Kind kind) { return kind == Kind::SWORD ? "Sword" : "Archer"; }

// Height of both enemies' frames, pixels.
constexpr double BODY = 30;

class EnemyTest : public ::testing::Test {
 protected:
  // Starts a screen; `floor` false leaves the characters hanging in the air.
  EnemyScreen& start(const EnemyScreen::Setup& setup, bool floor = true) {
    h.switchTo(enemytest::enemyScreen(setup, floor));
    screen = h.state<EnemyScreen>();
    return *screen;
  }

  // An enemy of `kind` made from a map object, so that its body stands at (x, y).
  static Enemy* addEnemy(EnemyScreen& s, Kind kind, double x, double y, const std::string& name = "e") {
    Enemy* e = kind == Kind::SWORD ? static_cast<Enemy*>(s.addEnemy<EnemySword>(name, x, y + 40))
                                   : static_cast<Enemy*>(s.addEnemy<EnemyArcher>(name, x, y + 40));
    e->last.set(e->x, e->y);
    return e;
  }

  // Steps until `done` or `limit` steps; the steps run, or -1 when it never held.
  int stepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      h.step();
      if (done()) return i;
    }
    return -1;
  }

  Harness h;
  EnemyScreen* screen = nullptr;
};

// --- Making -------------------------------------------------------------------------

TEST_F(EnemyTest, AnEnemyStands40PixelsAboveItsMapObjectWithItsSettings) {
  Enemy* sword = nullptr;
  Enemy* archer = nullptr;
  start([&](EnemyScreen& s) {
    Stand* jim = s.addJim(100, 100);
    sword = s.addEnemy<EnemySword>("guard", 300, 200);
    archer = s.addEnemy<EnemyArcher>("bowman", 400, 250);
    EXPECT_EQ(sword->jimPointer, jim);
    EXPECT_EQ(sword->x, 300);
    EXPECT_EQ(sword->y, 160);
    EXPECT_EQ(archer->y, 210);
  });
  EXPECT_EQ(sword->getName(), "guard");
  EXPECT_EQ(archer->getName(), "bowman");
  for (Enemy* e : {sword, archer}) {
    EXPECT_FALSE(e->detected);
    EXPECT_FALSE(e->patrolling);
    EXPECT_TRUE(e->patrolPoints.empty());
    EXPECT_EQ(e->heySound->path(), "assets/sounds/enemy_hey.mp3");
    EXPECT_EQ(e->hitSound1->path(), "assets/sounds/enemy_ugh.wav");
    EXPECT_EQ(e->hitSound2->path(), "assets/sounds/enemy_hu.wav");
    EXPECT_EQ(e->hitSound3->path(), "assets/sounds/enemy_oof.wav");
    EXPECT_EQ(e->frameWidth, 14);
    EXPECT_EQ(e->animation.name(), "idle");
  }
  EXPECT_EQ(sword->health, 2000);
  EXPECT_EQ(sword->healthBar->max, 2000);
  EXPECT_EQ(sword->movementSpeedMax, 100);
  EXPECT_EQ(sword->movementSpeedChange, 2);
  EXPECT_EQ(sword->detectDistance, 70);
  EXPECT_NE(dynamic_cast<tovrel::Sword*>(sword->getArm()), nullptr);
  EXPECT_EQ(archer->health, 1000);
  EXPECT_EQ(archer->healthBar->max, 1000);
  EXPECT_EQ(archer->movementSpeedMax, 60);
  EXPECT_EQ(archer->movementSpeedChange, 10);
  EXPECT_EQ(archer->detectDistance, 200);
  auto* bow = dynamic_cast<tovrel::Bow*>(archer->getArm());
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(bow->getName(), "Bow");
  EXPECT_EQ(bow->maxPower, 1000);
  EXPECT_EQ(bow->chargeTime, 5);
  EXPECT_EQ(bow->minPower, 100);
  EXPECT_EQ(bow->team, tovrel::Team::ENEMY);
  EXPECT_EQ(bow->getAmmo(), 1000);
  // The parts are on the screen before the body.
  for (Enemy* e : {sword, archer}) {
    const auto& m = screen->members;
    const auto at = [&m](const flixel::FlxBasic* o) { return std::find(m.begin(), m.end(), o) - m.begin(); };
    EXPECT_LT(at(e->bloodEmitter), at(e));
    EXPECT_LT(at(e->healthBar), at(e));
    EXPECT_LT(at(e->getArm()), at(e));
  }
}

// --- Detection ----------------------------------------------------------------------

struct Sight {
  Kind kind;
  double dx;  // player's top-left minus the enemy's, pixels
  double dy;
  bool noticed;
};

class EnemyDetection : public EnemyTest, public ::testing::WithParamInterface<Sight> {};

// Corner to corner, strictly closer than detectDistance notices; there is no test of
// sight and the player's state does not matter.
TEST_P(EnemyDetection, NoticesOnlyStrictlyInsideTheDistance) {
  const Sight c = GetParam();
  Enemy* e = nullptr;
  start(
      [&](EnemyScreen& s) {
        Stand* jim = s.addJim(300 + c.dx, 300 + c.dy);
        jim->acceleration.y = 0;
        e = addEnemy(s, c.kind, 300, 300);
        e->acceleration.y = 0;
      },
      false);
  h.step();
  EXPECT_EQ(e->detected, c.noticed);
  EXPECT_EQ(e->heySound->playing(), c.noticed) << "the shout";
  EXPECT_FALSE(e->patrolling);
  h.step(30);
  EXPECT_EQ(e->detected, c.noticed) << "later steps decide the same";
}

INSTANTIATE_TEST_SUITE_P(
    Distances, EnemyDetection,
    testing::Values(Sight{Kind::SWORD, 70, 0, false}, Sight{Kind::SWORD, 69, 0, true},
                    Sight{Kind::SWORD, -70, 0, false}, Sight{Kind::SWORD, 0, 69, true},
                    Sight{Kind::SWORD, 42, -56, false}, Sight{Kind::SWORD, 41, -56, true},
                    Sight{Kind::ARCHER, 200, 0, false}, Sight{Kind::ARCHER, 199, 0, true},
                    Sight{Kind::ARCHER, -120, 160, false}, Sight{Kind::ARCHER, -120, 159, true}),
    [](const testing::TestParamInfo<Sight>& i) {
      return testsupport::testName(kindName(i.param.kind), "_dx", i.param.dx, "_dy", i.param.dy);
    });

class EnemyKinds : public EnemyTest, public ::testing::WithParamInterface<Kind> {};

const auto kindNames = [](const testing::TestParamInfo<Kind>& i) { return std::string(kindName(i.param)); };

TEST_P(EnemyKinds, AnEnemyWithNoHealthLeftNoticesNobody) {
  Enemy* e = nullptr;
  start(
      [&](EnemyScreen& s) {
        s.addJim(310, 300)->acceleration.y = 0;
        e = addEnemy(s, GetParam(), 300, 300);
        e->acceleration.y = 0;
        e->health = 0;
      },
      false);
  h.step();
  EXPECT_FALSE(e->detected);
  EXPECT_FALSE(e->heySound->playing());
  EXPECT_FALSE(e->alive) << "killed in the same update";
}

// A map that lists an enemy before the player gives it no player: it never notices
// anyone by distance, pursues no one, and a hit still alerts it.
TEST_P(EnemyKinds, WithNoPlayerItSkipsDetectionAndPursuit) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    e = addEnemy(s, GetParam(), 300, FLOOR_Y - BODY);
    s.addJim(310, FLOOR_Y - BODY);
  });
  ASSERT_EQ(e->jimPointer, nullptr);
  h.step(60);
  EXPECT_FALSE(e->detected);
  EXPECT_EQ(e->x, 300);
  e->takeDamage(10, 0);
  EXPECT_TRUE(e->detected);
  h.step(120);
  EXPECT_NEAR(e->x, 300, 1e-9) << "no one to walk after";
  EXPECT_EQ(e->animation.name(), "idle");
  if (auto* bow = dynamic_cast<tovrel::Bow*>(e->getArm())) {
    EXPECT_FALSE(bow->charging) << "no one to shoot at";
    EXPECT_EQ(screen->arrows->countLiving(), -1) << "no arrow was ever shot";
  }
  if (auto* sword = dynamic_cast<EnemySword*>(e)) {
    // Its saws still sound every 10 steps, unplaced: at their own volume, centred.
    const flixel::FlxSound* saw = sword->chainSaw->playing() ? sword->chainSaw : sword->chainSaw2;
    ASSERT_TRUE(saw->playing());
    const double master = flixel::FlxSound::masterMuted() ? 0 : flixel::FlxSound::masterVolume();
    EXPECT_DOUBLE_EQ(saw->getActualVolume(), master);
    EXPECT_EQ(saw->pan, 0);
  }
}

// --- Patrol -------------------------------------------------------------------------

// Without patrol points an enemy stands and idles until it notices the player.
TEST_P(EnemyKinds, WithoutPatrolPointsItStandsIdleUntilItNotices) {
  Enemy* e = nullptr;
  Stand* jim = nullptr;
  start([&](EnemyScreen& s) {
    jim = s.addJim(600, FLOOR_Y - BODY);
    e = addEnemy(s, GetParam(), 300, FLOOR_Y - BODY);
  });
  h.step(180);
  EXPECT_FALSE(e->detected);
  EXPECT_EQ(e->x, 300);
  EXPECT_EQ(e->velocity.x, 0);
  EXPECT_EQ(e->animation.name(), "idle");
  enemytest::place(*jim, 350, FLOOR_Y - BODY);
  h.step(30);
  EXPECT_TRUE(e->detected);
  EXPECT_GT(e->x, 301) << "walks after the player once noticed";
}

// The route runs through the points in the order they were added and starts again at
// the first; each point is passed when the enemy's x comes within 4 pixels of it.
TEST_P(EnemyKinds, WalksTheRouteInOrderAndStartsAgain) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(760, FLOOR_Y - BODY);
    e = addEnemy(s, GetParam(), 250, FLOOR_Y - BODY);
    e->addPatrolPoint(FlxPoint(200, 0));
    e->addPatrolPoint(FlxPoint(320, 999));  // the y of a point is never used
  });
  EXPECT_TRUE(e->patrolling);
  std::vector<int> route;
  double left = e->x;
  double right = e->x;
  int index = e->patrolPointIndex;
  for (int i = 0; i < 60 * 30 && route.size() < 5; ++i) {
    h.step();
    left = std::min(left, e->x);
    right = std::max(right, e->x);
    if (e->patrolPointIndex != index) {
      const FlxPoint& passed = e->patrolPoints[static_cast<std::size_t>(index)];
      EXPECT_LT(std::abs(e->x - passed.x), 4) << "passed point " << index << " at x " << e->x;
      route.push_back(index);
      index = e->patrolPointIndex;
    }
  }
  EXPECT_EQ(route, (std::vector<int>{0, 1, 0, 1, 0}));
  EXPECT_LT(left, 204);
  EXPECT_GT(right, 316);
  EXPECT_GT(left, 150) << "turns back near the point";
  EXPECT_LT(right, 370);
  // The rules collide before the members move, so a step ends a little into the floor.
  EXPECT_NEAR(e->y, FLOOR_Y - BODY, 0.2) << "stays on the floor";
  EXPECT_FALSE(e->detected);
}

// With one point the index wraps back to the same point, so the enemy walks to it and
// then to and fro across it.
TEST_P(EnemyKinds, WithOnePointItWalksToAndFroAcrossIt) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(760, FLOOR_Y - BODY);
    e = addEnemy(s, GetParam(), 200, FLOOR_Y - BODY);
    e->addPatrolPoint(FlxPoint(300, 0));
  });
  int crossings = 0;
  double side = e->x - 300;
  double far = 0;
  bool reached = false;
  for (int i = 0; i < 60 * 20; ++i) {
    h.step();
    EXPECT_EQ(e->patrolPointIndex, 0);
    const double now = e->x - 300;
    if (now * side < 0) ++crossings;
    if (now != 0) side = now;
    reached = reached || std::abs(now) < 4;
    if (reached) far = std::max(far, std::abs(now));
  }
  EXPECT_TRUE(reached);
  EXPECT_GE(crossings, 4);
  EXPECT_LT(far, 60) << "it stays about the point";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyKinds, testing::Values(Kind::SWORD, Kind::ARCHER), kindNames);

// --- Hits ---------------------------------------------------------------------------

// The first hit on an unaware enemy shouts instead of groaning; every later hit plays
// the voice drawn (each of the three comes up) and never the shout again.
TEST_F(EnemyTest, TheFirstHitShoutsAndLaterHitsPickOneOfThreeVoices) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(700, FLOOR_Y - BODY);
    e = addEnemy(s, Kind::ARCHER, 300, FLOOR_Y - BODY);
  });
  const std::array<flixel::FlxSound*, 3> voices = {e->hitSound1, e->hitSound2, e->hitSound3};
  const auto quiet = [&] {
    e->heySound->stop();
    for (flixel::FlxSound* v : voices) v->stop();
  };
  ASSERT_FALSE(e->detected);
  e->takeDamage(1, 0);
  EXPECT_TRUE(e->detected);
  EXPECT_TRUE(e->heySound->playing());
  for (flixel::FlxSound* v : voices) EXPECT_FALSE(v->playing());
  EXPECT_EQ(e->health, 999);
  EXPECT_TRUE(e->hitSound->playing()) << "the flesh hit of every character";

  std::array<int, 3> seen{};
  for (int hit = 0; hit < 90; ++hit) {
    quiet();
    e->takeDamage(1, 0);
    ASSERT_GE(e->hitSoundRand, 0);
    ASSERT_LE(e->hitSoundRand, 2);
    for (int v = 0; v < 3; ++v) {
      EXPECT_EQ(voices[static_cast<std::size_t>(v)]->playing(), v == e->hitSoundRand) << "hit " << hit;
    }
    EXPECT_FALSE(e->heySound->playing()) << "the shout comes once";
    ++seen[static_cast<std::size_t>(e->hitSoundRand)];
  }
  for (int v = 0; v < 3; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 10) << "voice " << v;
}

// A hit ends patrolling at once and the enemy turns on the player.
TEST_F(EnemyTest, AHitEndsThePatrol) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(700, FLOOR_Y - BODY);
    e = addEnemy(s, Kind::SWORD, 300, FLOOR_Y - BODY);
    e->addPatrolPoint(FlxPoint(100, 0));
  });
  h.step(30);
  EXPECT_LT(e->velocity.x, 0) << "walking its route";
  e->takeDamage(1, 0);
  EXPECT_FALSE(e->patrolling);
  h.step(60);
  EXPECT_GT(e->velocity.x, 0) << "now after the player, the other way";
}

// --- Death --------------------------------------------------------------------------

// A lethal hit kills in the enemy's next update, once: the fade that starts then is
// never restarted, so it ends 2 seconds later whatever else hits the body.
TEST_P(EnemyKinds, ALethalHitKillsOnTheNextUpdateOnlyOnce) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(700, FLOOR_Y - BODY);
    e = addEnemy(s, GetParam(), 300, FLOOR_Y - BODY);
  });
  h.step();
  e->takeDamage(e->health + 50, 0);
  EXPECT_TRUE(e->alive) << "not at once";
  EXPECT_TRUE(e->healthBar->exists);
  h.step();
  ASSERT_FALSE(e->alive);
  EXPECT_TRUE(e->exists);
  ASSERT_NE(e->fadeTween.get(), nullptr);
  h.step(30);
  e->takeDamage(100, 0);  // hits on the body during the fade change nothing about it
  h.step(30);
  const int rest = stepUntil([e] { return !e->exists; }, 200);
  EXPECT_GE(rest, 58) << "the fade ends 2 s after the kill, not later, not earlier";
  EXPECT_LE(rest, 62);
}

// The arm, the bar and the blood go at once; the body, stopped where it was (even in
// the air), fades with circOut over 2 s and then leaves the screen together with them;
// the rules drop it from the enemies group. Its memory stays: the group, arrows and
// stuck arrows may still point at it.
TEST_P(EnemyKinds, AfterTheKillThePartsGoAtOnceAndTheBodyFadesThenLeaves) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(700, FLOOR_Y - BODY);
    e = addEnemy(s, GetParam(), 300, 300);  // high above the floor
  });
  h.step(10);
  ASSERT_GT(e->velocity.y, 0) << "falling";
  e->takeDamage(e->health, 0);
  h.step();
  ASSERT_FALSE(e->alive);
  const double height = e->y;
  flixel::FlxBasic* const parts[] = {e->getArm(), e->healthBar, e->bloodEmitter};
  for (flixel::FlxBasic* part : parts) EXPECT_FALSE(part->exists);
  EXPECT_EQ(e->velocity.y, 0);
  EXPECT_EQ(e->acceleration.y, 0);
  EXPECT_TRUE(screen->onScreen(e));
  EXPECT_TRUE(screen->enemies->contains(e));

  h.step(60);
  const double expected = 1 - flixel::FlxEase::circOut(0.5);
  EXPECT_NEAR(e->alpha, expected, 0.03) << "half way through the circOut fade";
  EXPECT_TRUE(e->exists);
  EXPECT_NEAR(e->y, height, 1e-9) << "killed in the air, it stays at its height";
  for (flixel::FlxBasic* part : parts) EXPECT_TRUE(screen->onScreen(part)) << "still listed until the end";

  ASSERT_GT(stepUntil([e] { return !e->exists; }, 80), 0);
  EXPECT_NEAR(e->alpha, 0, 1e-9);
  EXPECT_FALSE(screen->onScreen(e));
  for (flixel::FlxBasic* part : parts) EXPECT_FALSE(screen->onScreen(part));
  h.step();
  EXPECT_FALSE(screen->enemies->contains(e)) << "dropped by the rules";
  EXPECT_EQ(screen->dropped, (std::vector<Enemy*>{e}));
  EXPECT_EQ(e->getName(), "e") << "not freed";
  EXPECT_FALSE(e->destroyed);
}

// An arrow stuck in an enemy vanishes when the enemy dies, though the body still fades.
TEST_F(EnemyTest, StuckArrowsGoWhenTheEnemyDies) {
  Enemy* e = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(700, FLOOR_Y - BODY);
    e = addEnemy(s, Kind::SWORD, 300, FLOOR_Y - BODY);
  });
  h.step();
  tovrel::Arrow* arrow = tovrel::Arrow::fire(nullptr, e->x + 2, e->y + 10, 90, 1900, tovrel::Team::PLAYER);
  ASSERT_NE(arrow, nullptr);
  h.step();
  ASSERT_EQ(screen->stuck.size(), 1u);
  EXPECT_FALSE(arrow->exists) << "retired by the hit";
  EXPECT_LT(e->health, 2000 - 1800);
  tovrel::StuckArrow* stuck = screen->stuck[0];
  e->takeDamage(e->health, 0);
  h.step(2);
  EXPECT_FALSE(stuck->exists);
  EXPECT_FALSE(screen->onScreen(stuck));
  EXPECT_TRUE(e->exists) << "still fading";
  // A dying enemy takes no arrow hits.
  tovrel::Arrow* second = tovrel::Arrow::fire(nullptr, e->x + 2, e->y + 10, 90, 300, tovrel::Team::PLAYER);
  const double health = e->health;
  h.step();
  EXPECT_TRUE(second->alive);
  EXPECT_EQ(e->health, health);
  EXPECT_EQ(screen->stuck.size(), 1u);
}

// --- Arms of another kind -----------------------------------------------------------

// A sword enemy holding something that is not a sword walks without spinning it; an
// archer holding something that is not a bow neither draws nor shoots. Neither casts it.
TEST_F(EnemyTest, AnArmOfAnotherKindSkipsTheSpinOrTheShot) {
  Enemy* sword = nullptr;
  Enemy* archer = nullptr;
  tovrel::Arm* stick = nullptr;
  tovrel::Sword* blade = nullptr;
  start([&](EnemyScreen& s) {
    s.addJim(400, FLOOR_Y - BODY);
    sword = addEnemy(s, Kind::SWORD, 340, FLOOR_Y - BODY);
    archer = addEnemy(s, Kind::ARCHER, 250, FLOOR_Y - BODY);
    stick = s.make<tovrel::Arm>();
    blade = s.make<tovrel::Sword>();
    sword->pickupArm(stick);
    archer->pickupArm(blade);
  });
  h.step(120);
  EXPECT_TRUE(sword->detected);
  EXPECT_TRUE(archer->detected);
  EXPECT_EQ(stick->angle, 0) << "a plain arm is not spun";
  EXPECT_EQ(blade->spinDir, "none") << "the archer does not use a sword";
  EXPECT_EQ(screen->arrows->countLiving(), -1) << "no arrow shot";
  EXPECT_GT(archer->x, 251) << "the archer still walks after the player";
  EXPECT_NEAR(stick->x, sword->x, 1e-9) << "the arm still follows its bearer";
}

}  // namespace
