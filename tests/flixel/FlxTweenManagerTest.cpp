/*
 * Drives separate FlxTweenManager objects by hand to check what a manager does with its whole set
 * of tweens: clearing, starting from callbacks, cancelling by field or object, and pooling. One
 * test uses the global manager instead, through the static functions of FlxTween, and clears it
 * before and after because it is shared. Tweens write through raw pointers to test locals, so the
 * numbers left in those locals show which tweens ran.
 */
#include "flixel/FlxTweenManager.h"

#include <gtest/gtest.h>

namespace flixel {
namespace {

TEST(FlxTweenManagerTest, ClearDropsEveryTweenWithoutCallbacks) {
  FlxTweenManager manager;
  double x = 0, y = 0;
  int completions = 0;
  manager.tween(&x, 10, 1, {.onComplete = [&](FlxTween&) { ++completions; }});
  manager.tween(&y, 10, 0, {.onComplete = [&](FlxTween&) { ++completions; }});
  manager.update(0.5);
  manager.tween(&y, -10, 1, {.onComplete = [&](FlxTween&) { ++completions; }});
  EXPECT_EQ(manager.activeCount(), 2u);
  manager.clear();
  EXPECT_EQ(manager.activeCount(), 0u);
  manager.update(5);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(completions, 1);
}

// Tweens run in the order they were started. The first one's callback clears the list, so b, due
// in the same step, never moves, and the tween on c begins only with the next update.
TEST(FlxTweenManagerTest, ClearInsideACallbackStopsTheStepSafely) {
  FlxTweenManager manager;
  double a = 0, b = 0, c = 0;
  FlxTween::Handle started;
  manager.tween(&a, 1, 1, {.onComplete = [&](FlxTween& self) {
    manager.clear();
    self.cancel();  // still alive until update() returns
    started = manager.tween(&c, 1, 1);
  }});
  manager.tween(&b, 1, 1);
  manager.update(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  ASSERT_NE(started, nullptr);
  manager.update(0.5);
  EXPECT_DOUBLE_EQ(c, 0.5);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(manager.activeCount(), 1u);
}

// Every completion starts two more tweens, so the list grows many times while it is walked.
TEST(FlxTweenManagerTest, TweensMadeInCallbacksWaitForTheNextStep) {
  FlxTweenManager manager;
  // Sized up front, because tweens keep pointers to the elements and a growing vector would move
  // them.
  std::vector<double> fields(2000, 0);
  std::size_t next = 0;
  int completions = 0;
  std::function<void(FlxTween&)> spawn = [&](FlxTween&) {
    ++completions;
    for (int i = 0; i < 2 && next < fields.size(); ++i) manager.tween(&fields[next++], 1, 0, {.onComplete = spawn});
  };
  manager.tween(&fields[next++], 1, 0, {.onComplete = spawn});
  for (int step = 1; step <= 5; ++step) {
    manager.update(0.1);
    EXPECT_EQ(completions, (1 << step) - 1) << "step " << step;
  }
  // Five steps complete 1 + 2 + 4 + 8 + 16 = 31 tweens, fields 0 to 30. Field 31 belongs to a
  // tween started during the fifth step, which has not run yet.
  EXPECT_EQ(fields[30], 1);
  EXPECT_EQ(fields[31], 0);
}

TEST(FlxTweenManagerTest, CancelTweensOfTouchesOnlyTweensOfThatField) {
  FlxTweenManager manager;
  struct Thing {
    double x = 0, y = 0;
  } one, two;
  const FlxTween::Handle both = manager.tween({{&one.x, 1}, {&one.y, 1}}, 1);
  const FlxTween::Handle onlyY = manager.tween(&one.y, 5, 1);
  const FlxTween::Handle other = manager.tween(&two.x, 1, 1);
  manager.update(0.5);
  // A tween is cancelled as a whole: naming one.x also stops the part of it that moves one.y,
  // while the separate tween on one.y goes on.
  manager.cancelTweensOf(&one.x);
  EXPECT_TRUE(both->cancelled);
  EXPECT_FALSE(onlyY->cancelled);
  EXPECT_FALSE(other->cancelled);
  manager.cancelTweensOfObject(one);
  EXPECT_TRUE(onlyY->cancelled);
  EXPECT_FALSE(other->cancelled);
  manager.update(0.5);
  EXPECT_EQ(two.x, 1);
  EXPECT_DOUBLE_EQ(one.x, 0.5);
}

TEST(FlxTweenManagerTest, GlobalCancelTweensOf) {
  FlxTween::globalManager().clear();
  double x = 0;
  const FlxTween::Handle tween = FlxTween::tween(&x, 1, 1);
  FlxTween::cancelTweensOf(&x);
  FlxTween::globalManager().update(1);
  EXPECT_TRUE(tween->cancelled);
  EXPECT_EQ(x, 0);
  FlxTween::globalManager().clear();
}

// A fade per hit, each 0.3 s, one hit per 0.1 s step: three run at once, so three are ever made.
TEST(FlxTweenManagerTest, AFadePerHitReusesFinishedTweens) {
  FlxTweenManager manager;
  double alpha[4] = {};
  int completions = 0;
  for (int hit = 0; hit < 200; ++hit) {
    alpha[hit % 4] = 1;
    manager.tween(&alpha[hit % 4], 0, 0.3, {.onComplete = [&completions](FlxTween&) { ++completions; }});
    manager.update(0.1);
  }
  // A fade ends in the update two hits after its own, so those of hits 198 and 199 are still
  // running. With four fields and three fades at once, no two running fades share a field.
  EXPECT_EQ(completions, 198);
  EXPECT_EQ(manager.pooled(), 3u);
  EXPECT_EQ(alpha[1], 0) << "hit 197's fade is done";
  EXPECT_GT(alpha[3], 0) << "hit 199's fade is under way";
}

TEST(FlxTweenManagerTest, ClearLeavesEveryHandleStale) {
  FlxTweenManager manager;
  double x = 0;
  const FlxTween::Handle tween = manager.tween(&x, 1, 1, {.type = TweenType::PERSIST});
  manager.clear();
  EXPECT_FALSE(tween);
  // start() would run a finished PERSIST tween again, but after clear() the handle no longer
  // reaches it.
  tween->start();
  manager.update(0.5);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(manager.activeCount(), 0u);
}

}  // namespace
}  // namespace flixel
