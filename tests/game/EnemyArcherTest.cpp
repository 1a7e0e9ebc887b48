// The archer: its aim at the player's corner, the draw that starts on noticing, the shot
// that never leaves below a rounded draw of 71 percent and then at a random step, the
// clicks once its arrows are spent, and the fading body that keeps walking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "EnemyScreen.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "support/Harness.h"
#include "tovrel/Arrow.h"
#include "tovrel/Bow.h"
#include "tovrel/EnemyArcher.h"
#include "tovrel/Team.h"

namespace {

using enemytest::EnemyScreen;
using enemytest::FLOOR_Y;
using enemytest::Stand;
using flixel::FlxG;
using testsupport::Harness;
using tovrel::Bow;
using tovrel::EnemyArcher;

constexpr double BODY = 30;
// Power a step of drawing adds to the archer's bow: 1000 over 5 seconds.
constexpr double POWER_PER_STEP = 1000.0 / 5 / 60;

class EnemyArcherTest : public ::testing::Test {
 protected:
  // An archer on the floor at x and a stand-in player hanging at (px, py).
  EnemyArcher& start(double x, double px, double py) {
    h.switchTo(enemytest::enemyScreen([=, this](EnemyScreen& s) {
      jim = s.addJim(px, py);
      jim->acceleration.y = 0;
      archer = s.addEnemy<EnemyArcher>("a", x, FLOOR_Y - BODY + 40);
      archer->last.set(archer->x, archer->y);
    }));
    screen = h.state<EnemyScreen>();
    return *archer;
  }
  Bow& bow() const { return *dynamic_cast<Bow*>(archer->getArm()); }
  int enemyArrowsLaunched() const {
    int n = 0;
    for (const tovrel::Arrow* a : screen->arrows->members) n += a != nullptr && a->getTeam() == tovrel::Team::ENEMY;
    return n;
  }

  Harness h;
  EnemyScreen* screen = nullptr;
  EnemyArcher* archer = nullptr;
  Stand* jim = nullptr;
};

// Noticed or not, the bow turns to the player's top-left corner (not its middle) every
// step; an unaware archer does not draw.
TEST_F(EnemyArcherTest, TheBowAimsAtThePlayersCornerEveryStepEvenUnaware) {
  EnemyArcher& a = start(300, 600, 380);
  for (const auto& [px, py] : {std::pair{600.0, 380.0}, std::pair{650.5, 300.25}, std::pair{40.0, 200.0}}) {
    enemytest::place(*jim, px, py);
    h.step();
    EXPECT_EQ(bow().target.x, px);
    EXPECT_EQ(bow().target.y, py);
  }
  EXPECT_FALSE(a.detected);
  EXPECT_FALSE(bow().charging);
  EXPECT_EQ(enemyArrowsLaunched(), 0);
}

// The draw starts in the update that notices the player, since the shooting step comes
// after the enemy's update.
TEST_F(EnemyArcherTest, TheDrawStartsInTheUpdateThatNotices) {
  EnemyArcher& a = start(300, 520, FLOOR_Y - BODY);
  h.step(10);
  ASSERT_FALSE(a.detected);
  enemytest::place(*jim, 499, FLOOR_Y - BODY);
  h.step();
  EXPECT_TRUE(a.detected);
  EXPECT_TRUE(bow().charging);
}

// No shot leaves before the draw rounds to 71 percent (705 of 1000 power, 212 steps of
// drawing); past it the moment is random, one chance in ten a step; the next draw starts
// in the step after the shot.
TEST_F(EnemyArcherTest, NoShotBeforeARoundedDrawOf71ThenAtARandomStep) {
  EnemyArcher& a = start(300, 450, FLOOR_Y - BODY);
  h.step();
  ASSERT_TRUE(a.detected);
  ASSERT_TRUE(bow().charging);
  std::vector<int> waits;
  int ready = 0;  // steps of this draw at which a shot could have left and did not
  for (int i = 0; i < 60 * 60 && waits.size() < 14; ++i) {
    const double before = bow().power;
    const int ammo = bow().getAmmo();
    h.step();
    // The bow updates before the archer, so the archer sees this step's charge.
    const double seen = std::min(before + POWER_PER_STEP, 1000.0);
    if (bow().getAmmo() == ammo - 1) {
      EXPECT_GE(seen, 705) << "shot " << waits.size();
      EXPECT_GE(std::lround(before / POWER_PER_STEP) + 1, 212) << "steps of drawing";
      EXPECT_EQ(bow().power, 0);
      EXPECT_FALSE(bow().charging);
      waits.push_back(ready);
      ready = 0;
      h.step();
      EXPECT_TRUE(bow().charging) << "the next draw starts in the next step";
      continue;
    }
    ASSERT_EQ(bow().getAmmo(), ammo);
    if (std::floor(seen / 10 + 0.5) > 70) ++ready;
  }
  ASSERT_EQ(waits.size(), 14u);
  EXPECT_GT(enemyArrowsLaunched(), 0);
  const double mean = std::accumulate(waits.begin(), waits.end(), 0.0) / static_cast<double>(waits.size());
  EXPECT_GT(mean, 3) << "one chance in ten a step waits about nine steps";
  EXPECT_LT(mean, 20);
  EXPECT_LE(*std::min_element(waits.begin(), waits.end()), 3);
  EXPECT_GE(*std::max_element(waits.begin(), waits.end()), 8);
  EXPECT_LT(jim->health, Stand::HEALTH) << "its arrows hit the player";
}

// With its arrows spent an alerted archer asks for a draw every step and only clicks.
TEST_F(EnemyArcherTest, WithNoArrowsLeftItOnlyClicks) {
  EnemyArcher& a = start(300, 700, FLOOR_Y - BODY);
  bow().setAmmo(0);
  enemytest::place(*jim, 400, FLOOR_Y - BODY);
  h.step();
  ASSERT_TRUE(a.detected);
  for (int i = 0; i < 30; ++i) {
    h.step();
    ASSERT_FALSE(bow().charging);
    ASSERT_EQ(bow().power, 0);
    const auto& list = FlxG::sound.list;
    ASSERT_TRUE(std::any_of(list.begin(), list.end(), [](const flixel::FlxSound* s) {
      return s != nullptr && s->path() == "assets/sounds/click.wav" && s->playing();
    })) << "step " << i;
  }
  EXPECT_EQ(enemyArrowsLaunched(), 0);
}

// While the body fades the archer keeps walking after the player's x (it no longer
// falls); its bow, killed with it, neither draws nor shoots.
TEST_F(EnemyArcherTest, AFadingArcherKeepsWalkingButNeverShoots) {
  EnemyArcher& a = start(200, 380, FLOOR_Y - BODY);
  h.step(230);
  ASSERT_TRUE(a.detected);
  enemytest::place(*jim, 780, FLOOR_Y - BODY);
  h.step(30);
  a.takeDamage(a.health, 0);
  h.step(2);
  ASSERT_FALSE(a.alive);
  const double x = a.x;
  const double y = a.y;
  const int ammo = bow().getAmmo();
  h.step(90);
  EXPECT_GT(a.x, x + 30) << "still walking right";
  EXPECT_EQ(a.y, y);
  EXPECT_EQ(a.animation.name(), "walk");
  EXPECT_FALSE(bow().exists);
  EXPECT_FALSE(bow().charging);
  EXPECT_EQ(bow().getAmmo(), ammo);
  EXPECT_TRUE(a.exists) << "still fading";
}

}  // namespace
