// Once a fight runs and the arrow pool is warm, its steps and draws allocate nothing:
// the automatic bow drawing and firing with its star trail, arrows with their trails
// and flying sounds, hits that burst blood and stick arrows in the target, and misses
// that stop on the wall and fade out through pooled tweens.
#include <gtest/gtest.h>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxKey.h"
#include "game/Arena.h"
#include "support/AllocationCounter.h"
#include "tovrel/Bow.h"

namespace {

using arena::Arena;

class FightAllocationTest : public testing::Test, public arena::ArenaTest {
 protected:
  // Half a second at the target, half a second over it at the wall, drawn every step.
  void fight(double seconds) {
    for (int half = 0; half < static_cast<int>(seconds * 2); ++half) {
      testsupport::sendMouseMove(half % 2 == 0 ? 258 : 700, half % 2 == 0 ? 556 : 300);
      for (int i = 0; i < 30; ++i) {
        h.game().step();
        h.draw();
      }
    }
  }
};

TEST_F(FightAllocationTest, AWarmFightAllocatesNothing) {
  arena::Setup setup;
  setup.player = flixel::FlxPoint(100, arena::FLOOR_Y - 30);
  setup.target = flixel::FlxPoint(250, arena::FLOOR_Y - 30);
  // NOTE: a hit makes a new StuckArrow (one object in the screen's store per hit);
  // here stuck arrows come from a pool made at load, which the play screen will need
  // as well to keep a level's frames free of allocation.
  setup.stuckArrowPool = 40;
  Arena& a = start(setup);
  h.step(3);
  tap(flixel::FlxKey::THREE);
  auto* bow = dynamic_cast<tovrel::Bow*>(a.player->getArm());
  ASSERT_NE(bow, nullptr);
  bow->setAmmo(100000);
  fireDown();
  fight(8);  // the pool grows to the arrows in flight and fading at once

  const int poolBefore = a.shot();
  const int hitsBefore = a.hits;
  const int wallHitsBefore = a.wallHits;
  const int ammoBefore = bow->getAmmo();
  const double healthBefore = a.target->health;
  EXPECT_EQ(testsupport::allocationsDuring([&] { fight(4); }), 0);

  EXPECT_EQ(a.shot(), poolBefore) << "the pool was warm";
  EXPECT_GE(ammoBefore - bow->getAmmo(), 15) << "shots were fired while counted";
  EXPECT_GT(a.hits - hitsBefore, 3) << "arrows hit the target while counted";
  EXPECT_GT(a.wallHits - wallHitsBefore, 3) << "arrows stopped on the wall while counted";
  EXPECT_LT(a.target->health, healthBefore);
  EXPECT_GT(a.fading(), 0);
}

}  // namespace
