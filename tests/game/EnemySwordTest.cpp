// The sword enemy and its sword: the sound interval and the sounds' placement, the stop
// and the hop on noticing or being hit, the spin by direction and speed, and the frozen
// body of a dying sword enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyScreen.h"
#include "flixel/FlxG.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxSound.h"
#include "support/Harness.h"
#include "support/TestNames.h"
#include "tovrel/EnemySword.h"
#include "tovrel/Sword.h"

namespace {

using enemytest::EnemyScreen;
using enemytest::FLOOR_Y;
using enemytest::Stand;
using flixel::FlxPoint;
using flixel::FlxSound;
using testsupport::Harness;
using tovrel::EnemySword;
using tovrel::Sword;

constexpr double BODY = 30;
constexpr double STEP = 1.0 / 60;

class EnemySwordTest : public ::testing::Test {
 protected:
  // A sword enemy standing on the floor at x, and a stand-in player hanging at (px, py).
  EnemySword& start(double x, double px, double py, bool floor = true) {
    h.switchTo(enemytest::enemyScreen(
        [=, this](EnemyScreen& s) {
          jim = s.addJim(px, py);
          jim->acceleration.y = 0;
          sword = s.addEnemy<EnemySword>("s", x, (floor ? FLOOR_Y - BODY : 300) + 40);
          sword->last.set(sword->x, sword->y);
          if (!floor) sword->acceleration.y = 0;
        },
        floor));
    screen = h.state<EnemyScreen>();
    return *sword;
  }
  Sword& blade() const { return *dynamic_cast<Sword*>(sword->getArm()); }

  // The three sounds that are playing now.
  std::vector<FlxSound*> playing() const {
    std::vector<FlxSound*> on;
    for (FlxSound* s : {sword->chainSaw, sword->chainSaw2, sword->woosh}) {
      if (s->playing()) on.push_back(s);
    }
    return on;
  }

  Harness h;
  EnemyScreen* screen = nullptr;
  EnemySword* sword = nullptr;
  Stand* jim = nullptr;
};

// --- The sound step -----------------------------------------------------------------

struct Interval {
  const char* name;
  bool alerted;
  bool fullSpeed;
  double timer;  // steps, 1000 or 10000 / (|vx| + 100)
  double tolerance;
};

class SwordSoundInterval : public EnemySwordTest, public ::testing::WithParamInterface<Interval> {};

// The interval is re-read every step from the speed; a sound starts in the first step
// whose counter has reached it, so sounds come ceil(interval) steps apart. Calm it is the
// woosh; alerted one of the two saws as drawn; a new sound stops all three first.
TEST_P(SwordSoundInterval, SoundsComeEveryIntervalOfSteps) {
  const Interval c = GetParam();
  // Calm at full speed: a long patrol with the player far above. Alerted at full speed:
  // a charge across the floor at a player far to the right. At rest: no route, and when
  // alerted the player right above (equal x), so it stands.
  const double x = c.fullSpeed ? 40 : 300;
  const double px = !c.fullSpeed ? 300 : (c.alerted ? 780 : 400);
  EnemySword& e = start(x, px, 100);
  if (c.fullSpeed && !c.alerted) e.addPatrolPoint(FlxPoint(790, 0));
  if (c.alerted) e.takeDamage(1, 0);
  // About three seconds to reach the speed (hops slow it), then up to five more of sounds.
  h.step(200);
  std::vector<int> starts;
  int previous = e.chainSawCount;
  for (int i = 0; i < 3 * 101; ++i) {
    h.step();
    if (previous >= 1 && e.chainSawCount == 1) {
      starts.push_back(i);
      const std::vector<FlxSound*> on = playing();
      ASSERT_EQ(on.size(), 1u) << "one sound at a time";
      if (c.alerted) {
        EXPECT_EQ(on[0], e.chainSawRand == 0 ? e.chainSaw : e.chainSaw2);
      } else {
        EXPECT_EQ(on[0], e.woosh);
      }
    }
    previous = e.chainSawCount;
    if (starts.size() >= 3) break;
  }
  EXPECT_NEAR(e.chainSawTimer, c.timer, c.tolerance);
  ASSERT_GE(starts.size(), 3u);
  const int gap = starts.back() - starts[starts.size() - 2];
  EXPECT_EQ(gap, static_cast<int>(std::ceil(e.chainSawTimer))) << "steps between the last two sounds";
  EXPECT_EQ(e.detected, c.alerted);
}

INSTANTIATE_TEST_SUITE_P(States, SwordSoundInterval,
                         testing::Values(Interval{"CalmAtRest", false, false, 100, 1e-9},
                                         Interval{"CalmAtFullSpeed", false, true, 50, 0.3},
                                         Interval{"AlertedAtRest", true, false, 10, 1e-9},
                                         Interval{"AlertedAtFullSpeed", true, true, 2.94, 0.1}),
                         [](const testing::TestParamInfo<Interval>& i) { return std::string(i.param.name); });

// The interval formula itself, at the speeds that bound it.
TEST_F(EnemySwordTest, TheIntervalFollowsTheSpeedAtTheStartOfTheStep) {
  EnemySword& e = start(300, 700, 300, false);
  struct Row {
    bool alerted;
    double vx;
    double timer;
  };
  for (const Row r : {Row{false, 0, 100}, Row{false, 100, 50}, Row{false, -100, 50}, Row{true, 0, 10},
                      Row{true, 240, 1000.0 / 340}, Row{true, -240, 1000.0 / 340}}) {
    e.detected = r.alerted;
    e.velocity.x = r.vx;
    e.move(STEP);
    EXPECT_DOUBLE_EQ(e.chainSawTimer, r.timer) << r.alerted << " " << r.vx;
  }
}

struct Placement {
  double dx;  // the player's top-left minus the enemy's, pixels
  double dy;
};

class SwordSoundPlacement : public EnemySwordTest, public ::testing::WithParamInterface<Placement> {};

// A sound is placed from the player's top-left corner (not its middle) when it starts:
// loudness 1 - d / 500, pan (enemy x - player x) / 500, both clamped. The sound keeps a
// copy of that point, so a player that moves on does not change it.
TEST_P(SwordSoundPlacement, TheSoundIsPlacedFromThePlayersCorner) {
  const Placement c = GetParam();
  EnemySword& e = start(300, 0, 0);
  h.step();
  enemytest::place(*jim, e.x + c.dx, e.y + c.dy);
  ASSERT_GT([&] {
    for (int i = 1; i <= 110; ++i) {
      h.step();
      if (e.woosh->playing()) return i;
    }
    return -1;
  }(), 0);
  ASSERT_FALSE(e.detected);
  const double d = std::hypot(jim->x - e.x, jim->y - e.y);
  const double loudness = 1 - std::clamp(d / 500, 0.0, 1.0);
  const double pan = std::clamp((e.x - jim->x) / 500, -1.0, 1.0);
  const double master = FlxSound::masterMuted() ? 0 : FlxSound::masterVolume();
  EXPECT_NEAR(e.woosh->getActualVolume(), loudness * master, 1e-9);
  EXPECT_NEAR(e.woosh->pan, pan, 1e-9);
  enemytest::place(*jim, e.x, e.y - 80);
  e.woosh->update(STEP);
  EXPECT_NEAR(e.woosh->getActualVolume(), loudness * master, 1e-9) << "the listener was copied";
}

INSTANTIATE_TEST_SUITE_P(Offsets, SwordSoundPlacement,
                         testing::Values(Placement{300, -40}, Placement{-120, -90}, Placement{90, 0},
                                         Placement{-450, -300}, Placement{600, -10}),
                         [](const testing::TestParamInfo<Placement>& i) {
                           return testsupport::testName("dx", i.param.dx, "_dy", i.param.dy);
                         });

// --- Noticing, hits and hops --------------------------------------------------------

// Noticing the player stops the walk dead and raises the top speed to 240, so the next
// step finds it nearly still and it hops at once; every hit does the same again.
TEST_F(EnemySwordTest, NoticingStopsItDeadAndItHopsThenEveryHitStopsItAgain) {
  EnemySword& e = start(300, 430, FLOOR_Y - BODY);
  e.addPatrolPoint(FlxPoint(700, 0));
  int noticed = -1;
  for (int i = 0; i < 300 && noticed < 0; ++i) {
    h.step();
    if (e.detected) noticed = i;
  }
  ASSERT_GE(noticed, 0);
  EXPECT_GT(e.x, 430 - 70) << "noticed only inside 70 pixels";
  EXPECT_EQ(e.velocity.x, 0);
  EXPECT_EQ(e.movementSpeedMax, 240);
  EXPECT_FALSE(e.jumping);
  h.step();
  EXPECT_TRUE(e.jumping);
  EXPECT_LT(e.velocity.y, -200) << "a hop of 250";

  // Off to the right at speed, then hit: stopped dead, whatever it was doing.
  enemytest::place(*jim, 780, FLOOR_Y - BODY);
  ASSERT_GT([&] {
    for (int i = 1; i <= 240; ++i) {
      h.step();
      if (e.velocity.x > 120) return i;
    }
    return -1;
  }(), 0);
  e.takeDamage(1, 0);
  EXPECT_EQ(e.velocity.x, 0);
  EXPECT_EQ(e.movementSpeedMax, 240);
}

// An alerted sword enemy at the player's x stands and idles but keeps hopping, since its
// speed stays under 15.
TEST_F(EnemySwordTest, AtThePlayersXItStandsIdleButKeepsHopping) {
  EnemySword& e = start(300, 300, 400);
  e.takeDamage(1, 0);
  int hops = 0;
  for (int i = 0; i < 180; ++i) {
    h.step();
    // A landing and the next hop fall in one step, so a hop shows as the jump speed.
    if (e.velocity.y <= -249.9) ++hops;
    ASSERT_EQ(e.x, 300);
    ASSERT_EQ(e.animation.name(), "idle");
  }
  EXPECT_GE(hops, 2);
  EXPECT_EQ(blade().spinDir, "none");
}

// --- The spin -----------------------------------------------------------------------

struct Spin {
  const char* name;
  bool alerted;
  bool right;   // the player (alerted) or the patrol point (calm) is to the right
  double vx;    // the horizontal velocity at the start of the step
  const char* dir;
  double speed;
};

class SwordSpin : public EnemySwordTest, public ::testing::WithParamInterface<Spin> {};

// The spin takes its direction from where the enemy walks and its speed from the
// velocity it has (so just after a turn it spins the old way), with divisors 40 and 3
// to the right, 25 and 5 to the left.
TEST_P(SwordSpin, SpinsByDirectionAndSpeed) {
  const Spin c = GetParam();
  EnemySword& e = start(300, c.right ? 500 : 100, 300, false);
  if (c.alerted) {
    e.detectPlayer();
  } else {
    e.addPatrolPoint(FlxPoint(c.right ? 400 : 200, 0));
  }
  e.velocity.x = c.vx;
  e.move(STEP);
  EXPECT_EQ(blade().spinDir, c.dir);
  EXPECT_DOUBLE_EQ(blade().spinSpeed, c.speed);
  EXPECT_EQ(e.acceleration.x > 0, c.right) << "walks that way";
  blade().angle = 30;
  blade().update(STEP);
  EXPECT_DOUBLE_EQ(blade().angle, 30 + c.speed);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwordSpin,
    testing::Values(Spin{"CalmRight", false, true, 40, "right", 1},
                    Spin{"CalmRightJustTurned", false, true, -30, "right", -0.75},
                    Spin{"AlertedRight", true, true, 120, "right", 40}, Spin{"CalmLeft", false, false, -50, "left", -2},
                    Spin{"AlertedLeft", true, false, -100, "left", -20},
                    Spin{"AlertedLeftJustTurned", true, false, 60, "left", 12}),
    [](const testing::TestParamInfo<Spin>& i) { return std::string(i.param.name); });

TEST_F(EnemySwordTest, StandingStopsTheSpinAndLeavesTheAngle) {
  EnemySword& e = start(300, 700, 300, false);
  e.velocity.x = 0;
  blade().setSpinDir("right", 7);
  e.move(STEP);
  EXPECT_EQ(blade().spinDir, "none");
  EXPECT_EQ(blade().spinSpeed, 0);
  EXPECT_EQ(e.animation.name(), "idle");
  blade().angle = 33;
  h.step(10);
  EXPECT_EQ(blade().angle, 33) << "nothing turns it back upright";
}

TEST(SwordArm, NamedSwordPlacedOffTheBearerAndSpunOnlyRightOrLeft) {
  Harness h;
  auto* s = flixel::FlxG::make<Sword>();
  EXPECT_EQ(s->getName(), "Sword");
  EXPECT_EQ(s->frameWidth, 24);
  EXPECT_EQ(s->spinDir, "none");
  s->setPosition(100, 50);
  EXPECT_EQ(s->x, 105);
  EXPECT_EQ(s->y, 42);
  s->setPosition();
  EXPECT_EQ(s->x, 5);
  EXPECT_EQ(s->y, -8);
  for (const char* dir : {"up", "Right", "", "none"}) {
    s->angle = 10;
    s->setSpinDir(dir, 4);
    s->update(STEP);
    EXPECT_EQ(s->angle, 10) << '"' << dir << '"';
  }
  s->setSpinDir("left", -4);
  s->update(STEP);
  s->update(STEP);
  EXPECT_EQ(s->angle, 2);
}

// --- Death --------------------------------------------------------------------------

// From the kill on the sword enemy's update does nothing: the body, its animation and
// its sound counter freeze, and no new sound starts, while the fade runs to its end.
TEST_F(EnemySwordTest, ADyingSwordEnemyIsStillAndSilent) {
  EnemySword& e = start(300, 700, FLOOR_Y - BODY);
  e.takeDamage(1, 0);
  h.step(20);
  e.takeDamage(e.health, 0);
  h.step();
  ASSERT_FALSE(e.alive);
  for (FlxSound* s : {e.chainSaw, e.chainSaw2, e.woosh}) s->stop();
  const double x = e.x;
  const double y = e.y;
  const int frame = e.animation.frameIndex;
  const int count = e.chainSawCount;
  for (int i = 0; i < 100; ++i) {
    h.step();
    ASSERT_EQ(e.x, x);
    ASSERT_EQ(e.y, y);
    ASSERT_EQ(e.animation.frameIndex, frame);
    ASSERT_EQ(e.chainSawCount, count);
    ASSERT_TRUE(playing().empty());
  }
  EXPECT_TRUE(e.exists) << "still fading";
  EXPECT_LT(e.alpha, 0.2);
}

}  // namespace
