#include "flixel/FlxTimerManager.h"

#include <gtest/gtest.h>

namespace flixel {
namespace {

TEST(FlxTimerManagerTest, ClearDropsEveryTimerWithoutCallbacks) {
  FlxTimerManager manager;
  int calls = 0;
  manager.start(1, [&](FlxTimer&) { ++calls; }, 0);
  manager.start(0.5, [&](FlxTimer&) { ++calls; });
  manager.update(0.75);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager.activeCount(), 1u);
  manager.clear();
  EXPECT_EQ(manager.activeCount(), 0u);
  manager.update(10);
  EXPECT_EQ(calls, 1);
}

TEST(FlxTimerManagerTest, ClearInsideACallbackStopsTheStepSafely) {
  FlxTimerManager manager;
  int later = 0, fresh = 0;
  manager.start(1, [&](FlxTimer& self) {
    manager.clear();
    self.reset();  // still alive until update() returns
    manager.start(1, [&](FlxTimer&) { ++fresh; });
  }, 0);
  manager.start(1, [&](FlxTimer&) { ++later; });
  manager.update(3);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(fresh, 0);
  manager.update(1);
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(later, 0);
}

// Each callback starts two timers while the list is walked and grows.
TEST(FlxTimerManagerTest, ManyTimersStartedInCallbacks) {
  FlxTimerManager manager;
  int calls = 0;
  std::function<void(FlxTimer&)> spawn = [&](FlxTimer&) {
    if (++calls < 500) {
      manager.start(0, spawn);
      manager.start(0, spawn);
    }
  };
  manager.start(0, spawn);
  for (int step = 1; step <= 4; ++step) {
    manager.update(0.1);
    EXPECT_EQ(calls, (1 << step) - 1) << "step " << step;
  }
}

TEST(FlxTimerManagerTest, FinishedTimersStayReadable) {
  FlxTimerManager manager;
  const FlxTimer::Handle timer = manager.start(0.1, nullptr);
  for (int i = 0; i < 10; ++i) manager.update(0.1);
  EXPECT_TRUE(timer->finished);
  EXPECT_EQ(timer->elapsedLoops, 1);
  timer->cancel();
  EXPECT_EQ(manager.activeCount(), 0u);
}

// Timers of 0.3 s started one per 0.1 s step: three run at once, so three are ever made.
TEST(FlxTimerManagerTest, TimersStartedOneAfterAnotherReuseFinishedOnes) {
  FlxTimerManager manager;
  int calls = 0;
  for (int i = 0; i < 200; ++i) {
    manager.start(0.3, [&calls](FlxTimer&) { ++calls; });
    manager.update(0.1);
  }
  EXPECT_EQ(calls, 198);
  EXPECT_EQ(manager.pooled(), 3u);

  // Cancelled ones too, once an update has seen them.
  const FlxTimer::Handle a = manager.start(5, nullptr);
  const FlxTimer::Handle b = manager.start(5, nullptr);
  const std::size_t made = manager.pooled();
  a->cancel();
  b->cancel();
  manager.update(0.1);
  manager.start(5, nullptr);
  manager.start(5, nullptr);
  EXPECT_EQ(manager.pooled(), made);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

// A timer's callback starts another: it must not get the timer whose callback is running,
// which is still to be read and dropped by this update.
TEST(FlxTimerManagerTest, ATimerFinishingInAStepIsNotReusedInThatStep) {
  FlxTimerManager manager;
  FlxTimer::Handle inner;
  const FlxTimer::Handle outer = manager.start(1, [&](FlxTimer&) { inner = manager.start(1, nullptr); });
  manager.update(1);
  ASSERT_TRUE(inner);
  EXPECT_NE(inner.get(), outer.get());
  EXPECT_TRUE(outer);
  EXPECT_TRUE(outer->finished);
  EXPECT_EQ(outer->elapsedLoops, 1);
}

TEST(FlxTimerManagerTest, ClearLeavesEveryHandleStale) {
  FlxTimerManager manager;
  int calls = 0;
  const FlxTimer::Handle timer = manager.start(1, [&calls](FlxTimer&) { ++calls; }, 0);
  manager.clear();
  EXPECT_FALSE(timer);
  timer->reset();
  manager.update(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager.activeCount(), 0u);
}

}  // namespace
}  // namespace flixel
