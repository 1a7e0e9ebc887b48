// Once a level runs and its pools are warm, its steps and draws allocate nothing: the
// player's automatic bow firing at a sword enemy that charges it, hits that burst blood
// and stick arrows in the enemy, contact damage bleeding the player, misses stopping on
// the level and fading out, the camera following. The one exception is the step that
// adds a cloud, a new object by the rule that makes it (1 step in 1001 on average).
#include <gtest/gtest.h>

#include <string>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "game/PlayScreen.h"
#include "support/AllocationCount.h"
#include "tovrel/Arrow.h"
#include "tovrel/Bow.h"
#include "tovrel/Cloud.h"
#include "tovrel/Enemy.h"
#include "tovrel/Player.h"
#include "tovrel/StuckArrow.h"

namespace {

using flixel::FlxBasic;
using flixel::FlxG;
using testsupport::allocationCount;
using testsupport::allocationCounting;

// Members of `group` that are T and exist.
template <class T, class Group>
int existing(const Group& group) {
  int n = 0;
  for (const FlxBasic* m : group.members) {
    const auto* t = dynamic_cast<const T*>(m);
    if (t != nullptr && t->exists) ++n;
  }
  return n;
}

int fadingArrows(const tovrel::Character::ArrowGroup& arrows) {
  int n = 0;
  for (const tovrel::Arrow* a : arrows.members) n += a != nullptr && a->exists && !a->alive ? 1 : 0;
  return n;
}

class PlayAllocation : public playscreen::PlayTest {
 protected:
  // Half a second aimed at the enemy, half a second at the ground, drawn every step. Returns
  // the steps that allocated (when counting) and were not a cloud's arrival.
  int fight(tovrel::Enemy& enemy, double seconds, int* cloudSteps = nullptr) {
    int allocating = 0;
    for (int half = 0; half < static_cast<int>(seconds * 2); ++half) {
      const double dy = half % 2 == 0 ? 10 : 60;  // at the enemy, then at the ground before it
      testsupport::sendMouseMove(static_cast<float>(enemy.x + 7 - FlxG::camera->scroll.x),
                                 static_cast<float>(enemy.y + dy - FlxG::camera->scroll.y));
      for (int i = 0; i < 30; ++i) {
        const int clouds = existing<tovrel::Cloud>(*FlxG::state);
        const long before = allocationCount.load();
        h.game().step();
        h.draw();
        if (allocationCount.load() == before) continue;
        if (existing<tovrel::Cloud>(*FlxG::state) > clouds) {
          if (cloudSteps != nullptr) ++*cloudSteps;
        } else {
          ++allocating;
        }
      }
    }
    return allocating;
  }
};

TEST_F(PlayAllocation, AWarmLevelWithShotsHitsAndBloodAllocatesNothing) {
  PlayState& screen = play(1);
  tovrel::Player& jim = *screen.jim;
  tovrel::Enemy& enemy = *screen.enemies->members.at(0);
  // Both last the whole fight. The enemy patrols columns 40 to 54 and charges once hit.
  jim.health = 1e12;
  enemy.health = 1e12;
  jim.setPosition(880, jim.y);
  jim.last.set(jim.x, jim.y);
  h.step(30);
  hold({flixel::FlxKey::THREE});
  h.step();
  releaseAll();
  auto* bow = dynamic_cast<tovrel::Bow*>(jim.getArm());
  ASSERT_NE(bow, nullptr);
  bow->setAmmo(100000);
  testsupport::sendMouseButton(true);
  fight(enemy, 8);  // the arrow pool grows to the arrows in flight and fading at once

  const tovrel::Character::ArrowGroup* arrows = tovrel::Character::getArrows();
  const std::size_t poolBefore = arrows->members.size();
  const int ammoBefore = bow->getAmmo();
  const double enemyHealth = enemy.health;
  const double jimHealth = jim.health;
  const int stuckBefore = existing<tovrel::StuckArrow>(screen);
  int cloudSteps = 0;
  allocationCount = 0;
  allocationCounting = true;
  const int allocating = fight(enemy, 4, &cloudSteps);
  allocationCounting = false;
  EXPECT_EQ(allocating, 0) << allocationCount.load() << " allocations, " << cloudSteps << " of the steps added a cloud";

  EXPECT_EQ(arrows->members.size(), poolBefore) << "the pool was warm";
  EXPECT_GE(ammoBefore - bow->getAmmo(), 15) << "shots were fired while counted";
  EXPECT_LT(enemy.health, enemyHealth) << "arrows hit the enemy while counted";
  EXPECT_GT(existing<tovrel::StuckArrow>(screen), stuckBefore);
  EXPECT_LT(jim.health, jimHealth) << "the enemy's contact bled the player while counted";
  EXPECT_GT(fadingArrows(*arrows), 0) << "misses fading on the level";
  testsupport::sendMouseButton(false);
}

}  // namespace
