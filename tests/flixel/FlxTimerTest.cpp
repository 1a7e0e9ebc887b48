/*
 * Checks when a timer's callback runs, how often, and what its state reads afterwards. Timers
 * start on the global manager, and time moves only when a test calls run() or update(), so due
 * moments are counted in steps and nothing waits on a clock. Several callbacks cancel, reset,
 * replace or start timers in the middle of a step. The last tests use handles whose timer was
 * taken over by a later start, or that never had one.
 */
#include "flixel/FlxTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flixel/FlxTimerManager.h"

namespace flixel {
namespace {

// The global manager outlives a single test, and callbacks here capture test locals by reference.
// Clearing on both sides drops a leftover timer, without calling it, before a later update could
// reach locals that are gone.
class FlxTimerTest : public testing::Test {
 protected:
  void SetUp() override { FlxTimer::globalManager().clear(); }
  void TearDown() override { FlxTimer::globalManager().clear(); }

  static void run(int steps, double elapsed) {
    for (int i = 0; i < steps; ++i) FlxTimer::globalManager().update(elapsed);
  }
};

TEST_F(FlxTimerTest, LoopCounts) {
  // Twenty steps of 0.25 s make 5 s: limits of 1 and 3 are used up, while 0 means no limit, gives
  // five calls and keeps loopsLeft() at -1.
  const struct {
    int loops, expectedCalls, loopsLeft;
    bool finished;
  } table[] = {{1, 1, 0, true}, {3, 3, 0, true}, {0, 5, -1, false}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.loops);
    int calls = 0;
    const FlxTimer::Handle timer = FlxTimer::start(1, [&](FlxTimer&) { ++calls; }, row.loops);
    run(3, 0.25);
    EXPECT_EQ(calls, 0);
    run(1, 0.25);
    EXPECT_EQ(calls, 1);
    run(16, 0.25);
    EXPECT_EQ(calls, row.expectedCalls);
    EXPECT_EQ(timer->elapsedLoops, row.expectedCalls);
    EXPECT_EQ(timer->finished, row.finished);
    EXPECT_EQ(timer->active, !row.finished);
    EXPECT_EQ(timer->loopsLeft(), row.loopsLeft);
    FlxTimer::globalManager().clear();
  }
}

// One-second ticks counted from frame steps: the third comes on step 180, not later.
TEST_F(FlxTimerTest, FrameStepsTickOnTime) {
  int ticks = 0;
  FlxTimer::start(1.0, [&](FlxTimer&) { ++ticks; }, 0);
  int step = 0;
  while (ticks < 3 && step < 1000) {
    FlxTimer::globalManager().update(1.0 / 60);
    ++step;
  }
  EXPECT_EQ(step, 180);

  bool rang = false;
  FlxTimer::start(3.0, [&](FlxTimer&) { rang = true; });
  run(179, 1.0 / 60);
  EXPECT_FALSE(rang);
  run(1, 1.0 / 60);
  EXPECT_TRUE(rang);
}

TEST_F(FlxTimerTest, ABigStepRunsEveryDueLoop) {
  int capped = 0, endless = 0, zero = 0;
  const FlxTimer::Handle three = FlxTimer::start(1, [&](FlxTimer&) { ++capped; }, 3);
  const FlxTimer::Handle forever = FlxTimer::start(1, [&](FlxTimer&) { ++endless; }, 0);
  // A zero-length endless timer is due again right after each call, so it is held to one call per
  // update; otherwise the 10 s step would never end.
  FlxTimer::start(0, [&](FlxTimer&) { ++zero; }, 0);
  run(1, 10);
  EXPECT_EQ(capped, 3);
  EXPECT_TRUE(three->finished);
  EXPECT_EQ(endless, 10);
  EXPECT_EQ(zero, 1);
  run(1, 0.5);
  EXPECT_EQ(endless, 10);
  EXPECT_NEAR(forever->progress, 0.5, 1e-12);
  EXPECT_NEAR(forever->timeLeft(), 0.5, 1e-12);
  EXPECT_EQ(zero, 2);
}

TEST_F(FlxTimerTest, ProgressAndTimeLeft) {
  const FlxTimer::Handle timer = FlxTimer::start(2, nullptr, 2);
  run(1, 0.5);
  EXPECT_NEAR(timer->progress, 0.25, 1e-12);
  EXPECT_NEAR(timer->timeLeft(), 1.5, 1e-12);
  EXPECT_EQ(timer->loopsLeft(), 2);
  // This makes 2.5 s in total: one 2 s loop is done and the 0.5 s left over counts toward the
  // next, so progress is 0.25 again.
  run(1, 2);
  EXPECT_EQ(timer->loopsLeft(), 1);
  EXPECT_NEAR(timer->progress, 0.25, 1e-12);
  run(1, 2);
  EXPECT_TRUE(timer->finished);
  EXPECT_EQ(timer->progress, 1);
  EXPECT_EQ(timer->timeLeft(), 0);
}

TEST_F(FlxTimerTest, CancelInsideItsOwnCallback) {
  int calls = 0;
  const FlxTimer::Handle timer = FlxTimer::start(1, [&](FlxTimer& self) {
    if (++calls == 2) self.cancel();
  }, 0);
  // Ten loops are due in this step; the cancel in the second call drops the other eight.
  run(1, 10);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(timer->finished);
  run(5, 1);
  EXPECT_EQ(calls, 2);
  timer->cancel();
  EXPECT_FALSE(timer->active);
}

TEST_F(FlxTimerTest, CallbackMayCancelAnotherTimer) {
  int second = 0;
  // Declared before the first timer, whose callback reaches it by reference, because the timer to
  // cancel is started second. Both are due in the same step, so the cancel has to work within it.
  FlxTimer::Handle other;
  FlxTimer::start(1, [&](FlxTimer&) { other->cancel(); });
  other = FlxTimer::start(1, [&](FlxTimer&) { ++second; });
  run(1, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(other->finished);
}

TEST_F(FlxTimerTest, ResetInsideTheCallbackStartsOver) {
  int calls = 0;
  const FlxTimer::Handle timer = FlxTimer::start(1, [&](FlxTimer& self) {
    if (++calls == 1) self.reset(2);
  }, 2);
  run(1, 5);  // the reset drops what is left of this step
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timer->time, 2);
  EXPECT_EQ(timer->elapsedLoops, 0);
  run(1, 1.5);
  EXPECT_EQ(calls, 1);
  // With the 1.5 s before it this makes 4 s, two loops of the new 2 s length: calls goes from 1 to
  // 3 and the limit of 2 is reached.
  run(1, 2.5);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(timer->finished);
}

TEST_F(FlxTimerTest, CallbackMayReplaceItself) {
  std::vector<std::string> seen;
  const std::string first(64, 'a');  // a capture this large puts the callback on the heap
  FlxTimer::start(1, [&seen, first](FlxTimer& self) {
    // Assigning onComplete must not destroy the lambda that is running, since its captures are
    // read on the next line. The second loop of the same 2 s step already uses the new callback.
    self.onComplete = [&seen](FlxTimer&) { seen.push_back("second"); };
    seen.push_back(first);
  }, 2);
  run(1, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{first, "second"}));
}

TEST_F(FlxTimerTest, ResetBringsAFinishedTimerBack) {
  int calls = 0;
  const FlxTimer::Handle timer = FlxTimer::start(1, [&](FlxTimer&) { ++calls; });
  run(1, 1);
  ASSERT_TRUE(timer->finished);
  run(3, 1);
  timer->reset();
  EXPECT_TRUE(timer->active);
  run(1, 0.5);
  EXPECT_EQ(calls, 1);
  run(1, 0.5);
  EXPECT_EQ(calls, 2);
}

TEST_F(FlxTimerTest, TimerStartedInACallbackCountsFromTheNextStep) {
  int inner = 0;
  // If the inner timer also counted the step that started it, it would ring during the 0.75 s
  // step.
  FlxTimer::start(1, [&](FlxTimer&) { FlxTimer::start(1, [&](FlxTimer&) { ++inner; }); });
  run(1, 1);
  run(1, 0.75);
  EXPECT_EQ(inner, 0);
  run(1, 0.25);
  EXPECT_EQ(inner, 1);
}

TEST_F(FlxTimerTest, PausedTimerDoesNotCount) {
  int calls = 0;
  const FlxTimer::Handle timer = FlxTimer::start(1, [&](FlxTimer&) { ++calls; });
  run(1, 0.5);
  timer->active = false;
  run(4, 0.5);
  EXPECT_EQ(calls, 0);
  timer->active = true;
  run(1, 0.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(FlxTimerTest, BadArgumentsAreLoggedAndMadeSafe) {
  int calls = 0;
  testing::internal::CaptureStdout();
  const FlxTimer::Handle negativeTime = FlxTimer::start(-3, [&](FlxTimer&) { ++calls; });
  const FlxTimer::Handle negativeLoops = FlxTimer::start(1, [&](FlxTimer&) { ++calls; }, -2);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("flixel/FlxTimerManager:"), std::string::npos) << log;
  EXPECT_EQ(negativeTime->time, 0);
  run(1, 1);
  // One call each: the time of -3 became 0, and a loop count of -2 ends after a single call.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(negativeLoops->finished);
}

// A finished timer goes to the next start; the old handle then reaches nothing of it.
TEST_F(FlxTimerTest, AStaleHandleNeverTouchesTheTimerThatReusedItsSlot) {
  int firstCalls = 0, secondCalls = 0;
  const FlxTimer::Handle first = FlxTimer::start(1, [&](FlxTimer&) { ++firstCalls; });
  FlxTimer* const slot = first.get();
  run(1, 1);
  ASSERT_TRUE(first->finished);
  EXPECT_TRUE(first) << "finished but not yet reused";
  const FlxTimer::Handle second = FlxTimer::start(1, [&](FlxTimer&) { ++secondCalls; }, 3);
  ASSERT_EQ(second.get(), slot) << "the finished timer is reused";
  EXPECT_FALSE(first);
  EXPECT_EQ(first, nullptr);
  EXPECT_TRUE(first->finished);
  EXPECT_FALSE(first->active);
  EXPECT_EQ(first->loopsLeft(), 0);
  first->cancel();
  first->reset(5);
  first->active = false;
  run(3, 1);
  EXPECT_EQ(secondCalls, 3);
  EXPECT_EQ(firstCalls, 1);
  // Still 1, not 5: the reset through the old handle did not reach the new timer.
  EXPECT_EQ(second->time, 1);
  EXPECT_EQ(second->elapsedLoops, 3);
}

TEST_F(FlxTimerTest, AnEmptyHandleIsSafeToUse) {
  FlxTimer::Handle none;
  EXPECT_FALSE(none);
  none->cancel();
  none->reset(1);
  EXPECT_TRUE(none->finished);
  EXPECT_EQ(FlxTimer::globalManager().activeCount(), 0u);
}

}  // namespace
}  // namespace flixel
