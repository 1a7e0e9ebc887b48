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
  FlxTimer* const timer = manager.start(0.1, nullptr);
  for (int i = 0; i < 10; ++i) manager.update(0.1);
  EXPECT_TRUE(timer->finished);
  EXPECT_EQ(timer->elapsedLoops, 1);
  timer->cancel();
  EXPECT_EQ(manager.activeCount(), 0u);
}

}  // namespace
}  // namespace flixel
