// Both enemies in a fight with the real player on a floor, with the rules of play that
// touch them: they patrol, notice the player, the swordsman charges and hops, the archer
// draws and shoots at the player, the player's arrows kill both and they fade out and
// leave. Also a restart (screen switch) in the middle of a fade, and a picture of the
// HUD over a scene with two living enemies and one fading, saved for a person to see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EnemyScreen.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxBitmapText.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxTween.h"
#include "lime/Image.h"
#include "support/AllocationCount.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "tovrel/Arrow.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/Bow.h"
#include "tovrel/EnemyArcher.h"
#include "tovrel/EnemySword.h"
#include "tovrel/Player.h"
#include "tovrel/Team.h"

namespace {

using enemytest::EnemyScreen;
using enemytest::FLOOR_Y;
using flixel::FlxG;
using flixel::FlxKey;
using flixel::FlxPoint;
using testsupport::Harness;
using tovrel::Enemy;
using tovrel::EnemyArcher;
using tovrel::EnemySword;
using tovrel::Player;

constexpr int SECOND = 60;

// The level: the player on the left, a swordsman patrolling 340..470 and an archer
// patrolling 600..720, made and given their patrol points as the level loader does.
struct Level {
  Player* jim = nullptr;
  EnemySword* guard = nullptr;
  EnemyArcher* bowman = nullptr;
};

EnemyScreen::Setup buildLevel(Level& level, double jimX = 100) {
  return [&level, jimX](EnemyScreen& s) {
    level.jim = s.addJim<Player>(jimX, FLOOR_Y - 30);
    level.guard = s.addEnemy<EnemySword>("guard", 400, FLOOR_Y);
    level.bowman = s.addEnemy<EnemyArcher>("bowman", 660, FLOOR_Y);
    for (Enemy* e : s.enemies->members) {
      if (e->getName() == "guard") {
        e->addPatrolPoint(FlxPoint::get(340, FLOOR_Y));
        e->addPatrolPoint(FlxPoint::get(470, FLOOR_Y));
      } else {
        e->addPatrolPoint(FlxPoint::get(600, FLOOR_Y));
        e->addPatrolPoint(FlxPoint::get(720, FLOOR_Y));
      }
    }
  };
}

class EnemyFightTest : public ::testing::Test {
 protected:
  EnemyScreen& start(Level& level, double jimX = 100) {
    h.switchTo(enemytest::enemyScreen(buildLevel(level, jimX)));
    screen = h.state<EnemyScreen>();
    return *screen;
  }

  // Steps until `done` or `limit` steps; the steps run, or -1 when it never held.
  int stepUntil(const std::function<bool()>& done, int limit, const std::function<void()>& each = nullptr) {
    for (int i = 1; i <= limit; ++i) {
      if (each) each();
      h.step();
      if (done()) return i;
    }
    return -1;
  }
  void press(FlxKey key, bool down) { testsupport::sendKey(key, down); }
  // The mouse on the middle of `target` (the camera does not scroll here: world pixels).
  static void aimAt(const flixel::FlxObject& target) {
    testsupport::sendMouseMove(static_cast<float>(target.x + target.width / 2),
                               static_cast<float>(target.y + target.height / 2));
  }
  int enemyArrows() const {
    int n = 0;
    for (const tovrel::Arrow* a : screen->arrows->members) n += a != nullptr && a->getTeam() == tovrel::Team::ENEMY;
    return n;
  }

  Harness h;
  enemytest::PlayerInput input;
  EnemyScreen* screen = nullptr;
};

// Follows one patrolling enemy: the points it passes, and that it never notices.
struct Route {
  explicit Route(const Enemy& e) : enemy(e), index(e.patrolPointIndex) {}
  void look() {
    if (enemy.patrolPointIndex != index) {
      ++passed;
      index = enemy.patrolPointIndex;
    }
  }
  const Enemy& enemy;
  int index;
  int passed = 0;
};

TEST_F(EnemyFightTest, EnemiesPatrolNoticeAttackAndDieByThePlayersArrows) {
  Level level;
  start(level);
  Player& jim = *level.jim;
  EnemySword& guard = *level.guard;
  EnemyArcher& bowman = *level.bowman;

  // Patrol: each walks its route through both points, unaware of the player.
  Route guardRoute(guard);
  Route bowmanRoute(bowman);
  for (int i = 0; i < 8 * SECOND; ++i) {
    h.step();
    guardRoute.look();
    bowmanRoute.look();
  }
  EXPECT_GE(guardRoute.passed, 2);
  EXPECT_GE(bowmanRoute.passed, 2);
  EXPECT_FALSE(guard.detected);
  EXPECT_FALSE(bowman.detected);
  EXPECT_EQ(guard.animation.name(), "walk");

  // The player walks in; the swordsman notices, stops dead, hops and charges.
  press(FlxKey::D, true);
  ASSERT_GT(stepUntil([&] { return guard.detected; }, 4 * SECOND), 0);
  press(FlxKey::D, false);
  EXPECT_LT(std::hypot(jim.x - guard.x, jim.y - guard.y), 70 + 6);
  EXPECT_FALSE(bowman.detected) << "the archer is still too far";
  bool hopped = false;
  double fastest = 0;
  ASSERT_GT(stepUntil(
                [&] {
                  hopped = hopped || guard.velocity.y < -200;
                  fastest = std::max(fastest, std::abs(guard.velocity.x));
                  return std::abs(guard.x - jim.x) < 8;
                },
                3 * SECOND),
            0)
      << "it closes on the player";
  EXPECT_TRUE(hopped);
  EXPECT_GT(fastest, 30);
  EXPECT_EQ(guard.movementSpeedMax, 240);

  // The automatic bow, held on the swordsman until he dies.
  press(FlxKey::THREE, true);
  h.step();
  press(FlxKey::THREE, false);
  ASSERT_EQ(jim.getArm()->getName(), "Bowtomatic");
  aimAt(guard);
  h.step();
  testsupport::sendMouseButton(true);
  ASSERT_GT(stepUntil([&] { return !guard.alive; }, 8 * SECOND, [&] { aimAt(guard); }), 0) << "killed by arrows";
  testsupport::sendMouseButton(false);
  h.step();
  EXPECT_GE(screen->stuck.size(), 5u) << "2000 health takes five arrows of about 400";
  EXPECT_FALSE(guard.getArm()->exists);
  EXPECT_FALSE(guard.healthBar->exists);
  EXPECT_TRUE(guard.exists) << "fading";

  // Towards the archer, who notices from 200 pixels, draws and shoots at the player.
  press(FlxKey::D, true);
  ASSERT_GT(stepUntil([&] { return bowman.detected; }, 4 * SECOND), 0);
  press(FlxKey::D, false);
  EXPECT_LT(std::hypot(jim.x - bowman.x, jim.y - bowman.y), 200 + 6);
  auto* bowmansBow = dynamic_cast<tovrel::Bow*>(bowman.getArm());
  ASSERT_NE(bowmansBow, nullptr);
  EXPECT_TRUE(bowmansBow->charging);
  const double health = jim.health;
  ASSERT_GT(stepUntil([&] { return jim.health < health; }, 8 * SECOND), 0) << "an arrow hits the player";
  EXPECT_GT(enemyArrows(), 0);
  EXPECT_EQ(bowmansBow->target, FlxPoint(jim.x, jim.y)) << "aimed at the player's corner";
  ASSERT_GT(stepUntil([&] { return !guard.exists; }, 2 * SECOND), 0);
  h.step();
  EXPECT_FALSE(screen->onScreen(&guard)) << "the swordsman has faded out";
  EXPECT_FALSE(screen->enemies->contains(&guard));

  // The basic bow, fully drawn, until the archer dies.
  press(FlxKey::ONE, true);
  h.step();
  press(FlxKey::ONE, false);
  for (int shot = 0; shot < 6 && bowman.alive; ++shot) {
    aimAt(bowman);
    h.step();
    testsupport::sendMouseButton(true);
    for (int i = 0; i < 3 * SECOND; ++i) {
      aimAt(bowman);
      h.step();
    }
    testsupport::sendMouseButton(false);
    stepUntil([&] { return !bowman.alive; }, SECOND);
  }
  ASSERT_FALSE(bowman.alive) << "killed by arrows";
  const double x = bowman.x;
  ASSERT_GT(stepUntil([&] { return !bowman.exists; }, 3 * SECOND), 0);
  EXPECT_NE(bowman.x, x) << "an archer walks on while it fades";
  h.step();
  EXPECT_FALSE(screen->onScreen(&bowman));
  EXPECT_EQ(screen->dropped, (std::vector<Enemy*>{&guard, &bowman}));
  int onEnemies = 0;
  for (const tovrel::StuckArrow* s : screen->stuck) {
    if (s->parent == &jim) continue;
    ++onEnemies;
    EXPECT_FALSE(s->exists) << "gone with the enemy it was stuck in";
  }
  EXPECT_GE(onEnemies, 7);
  EXPECT_FALSE(jim.dead);
}

// A restart (a screen switch) while enemies fade, with arrows stuck in them, their fade
// tweens running and their sounds playing, leaves nothing that reaches the old screen's
// objects after it is freed: the sanitised build reports any such access.
TEST_F(EnemyFightTest, ARestartInTheMiddleOfAFadeLeavesNothingBehind) {
  for (const int into : {0, 1, 59, 119}) {
    Level level;
    EnemyScreen& s = start(level, 300);
    EXPECT_EQ(tovrel::Character::getArrows(), s.arrows) << "the new level's pool";
    h.step(30);
    for (Enemy* e : {static_cast<Enemy*>(level.guard), static_cast<Enemy*>(level.bowman)}) {
      ASSERT_NE(tovrel::Arrow::fire(level.jim->getArm(), e->x + 2, e->y + 10, 90, 300, tovrel::Team::PLAYER), nullptr);
    }
    h.step();
    ASSERT_EQ(s.stuck.size(), 2u);
    level.guard->takeDamage(level.guard->health, 0);
    level.bowman->takeDamage(level.bowman->health, 0);
    level.bowman->heySound->play();
    level.guard->chainSaw->play();
    h.step(1 + into);
    ASSERT_FALSE(level.guard->alive);
    ASSERT_FALSE(level.bowman->alive);
    ASSERT_TRUE(level.guard->exists) << into;
    ASSERT_TRUE(level.bowman->exists) << into;
    ASSERT_NE(level.guard->fadeTween.get(), nullptr);
  }
  Level level;
  EnemyScreen& s = start(level);
  h.step(3 * SECOND);
  EXPECT_TRUE(level.guard->alive);
  EXPECT_TRUE(level.bowman->alive);
  EXPECT_TRUE(s.dropped.empty());
  EXPECT_GE(std::abs(level.guard->x - 400), 1) << "the new level's enemies patrol";
}

// The HUD over a scene with both enemies alive and one fading, saved as a picture.
TEST_F(EnemyFightTest, TheHudOverLivingAndFadingEnemiesIsDrawnAndSaved) {
  Level level;
  EnemySword* ghost = nullptr;
  h.switchTo(enemytest::enemyScreen([&](EnemyScreen& s) {
    buildLevel(level, 120)(s);
    ghost = s.addEnemy<EnemySword>("ghost", 240, FLOOR_Y);
  }));
  screen = h.state<EnemyScreen>();
  press(FlxKey::TWO, true);
  h.step();
  press(FlxKey::TWO, false);
  h.step(2 * SECOND);  // the follower bird flies over to the player, the enemies walk
  ASSERT_NE(tovrel::Arrow::fire(level.jim->getArm(), ghost->x + 2, ghost->y + 8, 90, 300, tovrel::Team::PLAYER),
            nullptr);
  h.step();
  ASSERT_EQ(screen->stuck.size(), 1u);
  ghost->takeDamage(ghost->health, 0);
  h.step(16);
  ASSERT_FALSE(ghost->alive);
  ASSERT_TRUE(level.guard->alive);
  ASSERT_TRUE(level.bowman->alive);
  ASSERT_FALSE(level.guard->detected);
  ASSERT_GT(ghost->alpha, 0.3);
  ASSERT_LT(ghost->alpha, 0.7);
  h.frame();
  const std::vector<std::uint32_t> shot = h.screenshot();

  const std::string file = std::string(TALVESH_BUILD_DIR) + "enemies-hud.png";
  {
    const std::vector<std::uint8_t> png = lime::encodePng({Harness::WIDTH, Harness::HEIGHT, shot});
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    ASSERT_TRUE(out.good()) << file;
  }

  const auto litIn = [this](double x, double y, double w, double hgt) {
    int lit = 0;
    for (int j = static_cast<int>(y); j < static_cast<int>(y + hgt); ++j) {
      for (int i = static_cast<int>(x); i < static_cast<int>(x + w); ++i) lit += h.pixel(i, j) != 0;
    }
    return lit;
  };
  const auto white = [this](double x, double y, double w, double hgt) {
    int n = 0;
    for (int j = static_cast<int>(y); j < static_cast<int>(y + hgt); ++j) {
      for (int i = static_cast<int>(x); i < static_cast<int>(x + w); ++i) n += h.pixel(i, j) == 0xFFFFFF;
    }
    return n;
  };
  tovrel::ArrowUi& hud = *screen->hud;
  EXPECT_EQ(hud.bowText->text(), "Bow Triple");
  EXPECT_EQ(hud.ammoText->text(), "Arrows: 20");
  for (int i = 0; i < 4; ++i) EXPECT_GT(litIn(10 + 50 * i, 10, 40, 40), 200) << "tile " << i;
  EXPECT_GT(white(10, 62, hud.bowText->width, hud.bowText->height), 80) << "the bow's name";
  EXPECT_GT(white(10, 80, hud.ammoText->width, hud.ammoText->height), 100) << "the arrow count";
  EXPECT_EQ(litIn(10, 100, 200, 40), 0) << "nothing else in the corner";
  // The highlighted tile is drawn brighter than when dimmed.
  const auto brightness = [this](double x, double y) {
    long sum = 0;
    for (int j = static_cast<int>(y); j < static_cast<int>(y) + 40; ++j) {
      for (int i = static_cast<int>(x); i < static_cast<int>(x) + 40; ++i) {
        const std::uint32_t p = h.pixel(i, j);
        sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
      }
    }
    return sum;
  };
  const long highlighted = brightness(60, 10);
  for (const Enemy* e : {static_cast<const Enemy*>(level.guard), static_cast<const Enemy*>(level.bowman)}) {
    EXPECT_GT(litIn(e->x, e->y, e->width, e->height), 60) << e->getName() << " is drawn";
  }
  // The fading body is drawn fainter than it would be at full opacity.
  const long faded = brightness(ghost->x - 13, ghost->y - 5);
  const double alpha = ghost->alpha;
  ghost->alpha = 1;
  hud.bowTiles[1]->alpha = tovrel::ArrowUi::DIM_ALPHA;
  h.draw();
  EXPECT_GT(brightness(ghost->x - 13, ghost->y - 5), faded + 1000) << "fading, alpha " << alpha;
  EXPECT_GT(faded, 1000) << "but still seen";
  EXPECT_LT(brightness(60, 10), highlighted) << "dimmed tile";
}

// Once a fight with both enemies runs warm, its steps and draws allocate nothing: patrols,
// the swordsman's hops, spin and saw sounds, the archer's draws and arrows (stopping on the
// floor and fading), the HUD's changing count, and an enemy's death, fade and removal.
TEST_F(EnemyFightTest, AWarmFightWithEnemiesAndTheHudAllocatesNothing) {
  Level level;
  EnemySword* ghost = nullptr;
  h.switchTo(enemytest::enemyScreen([&](EnemyScreen& s) {
    buildLevel(level, 560)(s);
    ghost = s.addEnemy<EnemySword>("ghost", 200, FLOOR_Y);
  }));
  screen = h.state<EnemyScreen>();
  screen->jimTakesHits = false;
  level.guard->takeDamage(1, 0);
  const auto run = [this](int steps) {
    for (int i = 0; i < steps; ++i) {
      h.game().step();
      h.draw();
    }
  };
  run(12 * SECOND);  // the arrow pool grows to what the fight needs
  // The tween pool: room for more fades at once than this fight has (arrows fade for 5 s,
  // bodies for 2 s), as a level's load would leave it.
  {
    double unused = 0;
    std::vector<flixel::FlxTween::Handle> spare;
    for (int i = 0; i < 8; ++i) spare.push_back(flixel::FlxTween::tween(&unused, 1, 1));
    for (flixel::FlxTween::Handle& t : spare) t->cancel();
    run(1);
  }
  ASSERT_TRUE(level.bowman->detected);
  ASSERT_GT(enemyArrows(), 0);
  const int pool = static_cast<int>(screen->arrows->members.size());
  const int arrowsLeft = dynamic_cast<tovrel::Bow*>(level.bowman->getArm())->getAmmo();
  const int sounds = level.guard->chainSawCount;

  EXPECT_EQ(testsupport::allocationsDuring([&] {
              for (int i = 0; i < 4 * SECOND; ++i) {
                level.jim->bows[0]->setAmmo(1000 - i);  // a new count on the HUD every step
                if (i == SECOND) ghost->takeDamage(ghost->health, 0);
                h.game().step();
                h.draw();
              }
            }),
            0);

  EXPECT_EQ(static_cast<int>(screen->arrows->members.size()), pool) << "the pool was warm";
  EXPECT_LT(dynamic_cast<tovrel::Bow*>(level.bowman->getArm())->getAmmo(), arrowsLeft) << "shots while counted";
  EXPECT_NE(level.guard->chainSawCount, sounds);
  EXPECT_EQ(screen->hud->ammoText->text(), "Arrows: 761");
  EXPECT_FALSE(ghost->exists) << "died, faded and left while counted";
  EXPECT_EQ(screen->dropped, (std::vector<Enemy*>{ghost}));
}

}  // namespace
