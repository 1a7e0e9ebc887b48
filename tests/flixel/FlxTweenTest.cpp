/*
 * Checks the values a tween writes and the state it reports, from its first run to completion,
 * cancelling, looping or restarting. Tweens start on the global manager and move only when run()
 * updates it, so expected values follow from step counts. A tween writes straight into the test's
 * own variables, and tests change those between steps to show when the start value is read and
 * when writing stops. The last tests cover pooling: which tweens a later start may take over, and
 * what an old handle can still do.
 */
#include "flixel/FlxTween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flixel/FlxTweenManager.h"

namespace flixel {
namespace {

// Tweens on the global manager hold pointers to test locals, and callbacks capture them by
// reference. Clearing before and after each test keeps a tween left running from writing to them
// in a later one.
class FlxTweenTest : public testing::Test {
 protected:
  void SetUp() override { FlxTween::globalManager().clear(); }
  void TearDown() override { FlxTween::globalManager().clear(); }

  static void run(int steps, double elapsed) {
    for (int i = 0; i < steps; ++i) FlxTween::globalManager().update(elapsed);
  }
};

// 0.7 + (0.1 - 0.7) * 1 is not 0.1 in doubles, so the last step must place the target itself.
TEST_F(FlxTweenTest, ReachesTheTargetExactlyOnTheLastStepAndCompletesOnce) {
  double x = 0.7;
  int completions = 0;
  const FlxTween::Handle tween = FlxTween::tween(&x, 0.1, 0.5, {.onComplete = [&](FlxTween&) { ++completions; }});
  run(1, 0.1);
  EXPECT_NEAR(x, 0.58, 1e-12);
  EXPECT_NEAR(tween->percent, 0.2, 1e-12);
  run(3, 0.1);
  EXPECT_NEAR(x, 0.22, 1e-12);
  EXPECT_FALSE(tween->finished);
  EXPECT_EQ(completions, 0);
  run(1, 0.1);
  EXPECT_EQ(x, 0.1);
  EXPECT_TRUE(tween->finished);
  EXPECT_FALSE(tween->active);
  EXPECT_FALSE(tween->cancelled);
  EXPECT_EQ(completions, 1);
  // A completed tween must leave its field alone, so a value set from outside has to survive
  // further updates.
  x = 7;
  run(5, 0.1);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(completions, 1);
}

// 180 steps of 1/60 s add up to a little less than 3 s in doubles.
TEST_F(FlxTweenTest, FrameStepsEndOnTheStepThatMakesTheDuration) {
  double alpha = 1;
  int completions = 0;
  FlxTween::tween(&alpha, 0, 3, {.onComplete = [&](FlxTween&) { ++completions; }});
  run(179, 1.0 / 60);
  EXPECT_GT(alpha, 0);
  EXPECT_EQ(completions, 0);
  run(1, 1.0 / 60);
  EXPECT_EQ(alpha, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(FlxTweenTest, EaseShapesTheValues) {
  double x = 10;
  FlxTween::tween(&x, 20, 1, {.ease = FlxEase::quadIn});
  run(1, 0.5);
  // quadIn squares the progress: 10 + 10 * 0.5 * 0.5 = 12.5, and at 0.75 it gives 10 + 10 * 0.5625
  // = 15.625.
  EXPECT_DOUBLE_EQ(x, 12.5);
  run(1, 0.25);
  EXPECT_DOUBLE_EQ(x, 15.625);
}

TEST_F(FlxTweenTest, StartValueIsReadAtTheFirstRun) {
  double x = 0;
  FlxTween::tween(&x, 10, 1);
  x = 6;
  run(1, 0.5);
  // Halfway from 6 to 10. A start value read when the tween was made would give 5.
  EXPECT_DOUBLE_EQ(x, 8);

  double y = 0;
  FlxTween::tween(&y, 10, 1, {.startDelay = 0.5});
  run(1, 0.25);
  EXPECT_EQ(y, 0);
  y = 2;
  run(1, 0.5);  // the delay ends a quarter of the way through this step
  // The first 0.25 s of the step uses up the delay and the other 0.25 s runs the tween. It starts
  // from the 2 set during the delay: 2 + (10 - 2) * 0.25 = 4.
  EXPECT_DOUBLE_EQ(y, 4);
}

TEST_F(FlxTweenTest, ZeroOrNegativeDurationFinishesOnTheNextUpdate) {
  for (const double duration : {0.0, -1.0}) {
    double x = 1;
    int completions = 0;
    const FlxTween::Handle tween = FlxTween::tween(&x, 5, duration, {.onComplete = [&](FlxTween&) { ++completions; }});
    // Making the tween writes nothing, even with no duration; the target is placed by the next
    // update.
    EXPECT_EQ(x, 1);
    run(1, 1.0 / 60);
    EXPECT_EQ(x, 5) << duration;
    EXPECT_TRUE(tween->finished);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(FlxTweenTest, CancelStopsWhereItIsWithoutCallback) {
  double x = 0;
  bool completed = false;
  const FlxTween::Handle tween = FlxTween::tween(&x, 100, 1, {.onComplete = [&](FlxTween&) { completed = true; }});
  run(1, 0.25);
  tween->cancel();
  run(10, 0.25);
  EXPECT_DOUBLE_EQ(x, 25);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tween->cancelled);
  EXPECT_TRUE(tween->finished);
  EXPECT_FALSE(tween->active);
  tween->cancel();
  EXPECT_TRUE(tween->cancelled);

  // The first handle is not read after this line, since a cancelled one-shot tween may be handed
  // to this new start. Cancelling a tween that has already completed does not mark it cancelled.
  const FlxTween::Handle done = FlxTween::tween(&x, 0, 0);
  run(1, 0.1);
  done->cancel();
  EXPECT_FALSE(done->cancelled);
  EXPECT_EQ(x, 0);
}

TEST_F(FlxTweenTest, PausedTweenWaits) {
  double x = 0;
  const FlxTween::Handle tween = FlxTween::tween(&x, 4, 1);
  run(1, 0.25);
  tween->active = false;
  run(4, 0.25);
  EXPECT_DOUBLE_EQ(x, 1);
  tween->active = true;
  run(1, 0.25);
  EXPECT_DOUBLE_EQ(x, 2);
}

TEST_F(FlxTweenTest, SeveralFieldsMoveTogether) {
  struct {
    double x = 0, y = 10, alpha = 1;
  } s;
  FlxTween::tween({{&s.x, 100}, {&s.y, 0}, {&s.alpha, 0}}, 2);
  run(1, 1);
  EXPECT_DOUBLE_EQ(s.x, 50);
  EXPECT_DOUBLE_EQ(s.y, 5);
  EXPECT_DOUBLE_EQ(s.alpha, 0.5);
  run(1, 1);
  EXPECT_EQ(s.x, 100);
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(s.alpha, 0);
}

TEST_F(FlxTweenTest, CallbackStartsTheNextTween) {
  double x = 0, y = 0;
  FlxTween::tween(&x, 1, 0.5, {.onComplete = [&](FlxTween&) {
    // The second tween starts in the step that completes the first, yet y is still 0 after it: a
    // new tween waits for the next update.
    FlxTween::tween(&y, 2, 0.5, {.onComplete = [&](FlxTween&) { x = -1; }});
  }});
  run(2, 0.25);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  run(1, 0.25);
  EXPECT_DOUBLE_EQ(y, 1);
  run(1, 0.25);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(x, -1);
}

TEST_F(FlxTweenTest, CallbackMayCancelAnotherOrItself) {
  double a = 0, b = 0, c = 0;
  int bDone = 0, cDone = 0;
  // Declared early so that the callback of a can reach it by reference. a and b are due in the
  // same step, and a runs first, so b is cancelled before it can complete.
  FlxTween::Handle tb;
  FlxTween::tween(&a, 1, 1, {.onComplete = [&](FlxTween&) { tb->cancel(); }});
  tb = FlxTween::tween(&b, 1, 1, {.onComplete = [&](FlxTween&) { ++bDone; }});
  const FlxTween::Handle tc = FlxTween::tween(&c, 1, 1, {.onComplete = [&](FlxTween& self) {
                                                   ++cDone;
                                                   self.cancel();
                                                 },
                                                 .type = TweenType::LOOPING});
  // 4 s would be four rounds of the looping tween; cancelling itself in the first callback leaves
  // one, with c still at its target.
  run(8, 0.5);
  EXPECT_EQ(bDone, 0);
  EXPECT_TRUE(tb->cancelled);
  EXPECT_EQ(cDone, 1);
  EXPECT_TRUE(tc->cancelled);
  EXPECT_EQ(c, 1);
}

TEST_F(FlxTweenTest, CallbackMayReplaceItself) {
  double x = 0;
  std::vector<std::string> seen;
  const std::string first(64, 'a');  // a capture this large puts the callback on the heap
  FlxTween::tween(&x, 1, 0.5, {.onComplete = [&seen, first](FlxTween& self) {
                                 // The running callback replaces the function it was called from,
                                 // so its captures must outlive the assignment: the next line
                                 // still reads them. The new callback takes over from the second
                                 // round.
                                 self.options.onComplete = [&seen](FlxTween&) { seen.push_back("second"); };
                                 seen.push_back(first);
                               },
                               .type = TweenType::LOOPING});
  run(4, 0.25);
  EXPECT_EQ(seen, (std::vector<std::string>{first, "second"}));
}

TEST_F(FlxTweenTest, LoopingAndPingPong) {
  double loop = 0, pong = 0;
  int loops = 0, pongs = 0;
  FlxTween::tween(&loop, 4, 1, {.onComplete = [&](FlxTween&) { ++loops; }, .type = TweenType::LOOPING});
  const FlxTween::Handle p =
      FlxTween::tween(&pong, 4, 1, {.onComplete = [&](FlxTween&) { ++pongs; }, .type = TweenType::PINGPONG});
  run(4, 0.25);
  EXPECT_EQ(loop, 4);
  EXPECT_EQ(pong, 4);
  run(1, 0.25);
  // Both fields rest on the target at the end of a round and move again with the next step. The
  // looping one starts over from 0 and reaches 1, while the other turns back from 4 to 3.
  EXPECT_DOUBLE_EQ(loop, 1);
  EXPECT_DOUBLE_EQ(pong, 3);
  EXPECT_TRUE(p->backward);
  run(3, 0.25);
  EXPECT_EQ(pong, 0);
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(pongs, 2);
  // Each direction counts as one execution, so going there and back makes two.
  EXPECT_EQ(p->executions, 2);
  EXPECT_FALSE(p->finished);
}

TEST_F(FlxTweenTest, LoopDelayWaitsBetweenRuns) {
  double x = 0;
  FlxTween::tween(&x, 2, 1, {.loopDelay = 0.5, .type = TweenType::LOOPING});
  run(4, 0.25);
  EXPECT_EQ(x, 2);
  run(1, 0.25);
  EXPECT_EQ(x, 2);
  run(2, 0.25);  // the delay ends with the first of these steps
  // Only the second of the two steps runs the tween, from its original start value: 0 + 2 * 0.25 =
  // 0.5.
  EXPECT_DOUBLE_EQ(x, 0.5);
}

TEST_F(FlxTweenTest, StartRunsAFinishedTweenAgainFromTheCurrentValue) {
  double x = 0;
  int completions = 0;
  const FlxTween::Handle tween = FlxTween::tween(&x, 10, 1, {.onComplete = [&](FlxTween&) { ++completions; },
                                                       .type = TweenType::PERSIST});
  run(2, 0.5);
  ASSERT_TRUE(tween->finished);
  x = 6;
  tween->start();
  EXPECT_TRUE(tween->active);
  run(1, 0.5);
  // start() reads the field afresh: halfway from 6 to 10 is 8, where the old start value of 0
  // would give 5.
  EXPECT_DOUBLE_EQ(x, 8);
  run(1, 0.5);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(completions, 2);
}

TEST_F(FlxTweenTest, NullFieldIsLoggedAndSkipped) {
  double x = 0;
  testing::internal::CaptureStdout();
  const FlxTween::Handle tween = FlxTween::tween({{nullptr, 5}, {&x, 3}}, 1);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("flixel/FlxTweenManager:"), std::string::npos) << log;
  run(2, 0.5);
  EXPECT_EQ(x, 3);
  EXPECT_TRUE(tween->finished);
}

// As an arrow does: it keeps its fade tween and cancels it later, after the fade completed
// and another arrow's fade took the pooled tween over.
TEST_F(FlxTweenTest, CancelThroughAStaleHandleLeavesTheNewUsersTweenRunning) {
  double alphaA = 1, alphaB = 1;
  int bDone = 0;
  const FlxTween::Handle fadeA = FlxTween::tween(&alphaA, 0, 0.5, {.ease = FlxEase::elasticIn});
  // Kept to compare with the next tween's address, which shows that the pooled object was really
  // taken over.
  FlxTween* const slot = fadeA.get();
  run(2, 0.25);
  ASSERT_EQ(alphaA, 0);
  const FlxTween::Handle fadeB = FlxTween::tween(&alphaB, 0, 1, {.onComplete = [&bDone](FlxTween&) { ++bDone; }});
  ASSERT_EQ(fadeB.get(), slot) << "the finished tween is reused";
  EXPECT_FALSE(fadeA);
  fadeA->cancel();
  fadeA->start();
  fadeA->active = true;
  run(2, 0.25);
  // Half of a plain linear fade. The elasticIn ease of the previous user would give another value
  // here, so its options must not carry over.
  EXPECT_DOUBLE_EQ(alphaB, 0.5);
  EXPECT_FALSE(fadeB->cancelled);
  run(2, 0.25);
  EXPECT_EQ(alphaB, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(alphaA, 0);
}

// Reuse takes only tweens that nobody may run again: a finished PERSIST tween is kept
// for its holder.
TEST_F(FlxTweenTest, OnlyTweensNobodyRunsAgainAreReused) {
  const struct {
    TweenType type;
    bool cancel;
    bool reused;
  } table[] = {{TweenType::ONESHOT, false, true},
               {TweenType::ONESHOT, true, true},
               {TweenType::PERSIST, false, false},
               {TweenType::PERSIST, true, true},
               {TweenType::LOOPING, true, true},
               {TweenType::PINGPONG, false, false}};
  for (const auto& row : table) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(row.type) << " cancel " << row.cancel);
    double x = 0, y = 0;
    const FlxTween::Handle first = FlxTween::tween(&x, 1, 0.5, {.type = row.type});
    run(1, 0.25);
    if (row.cancel) first->cancel();
    run(2, 0.25);
    FlxTween* const slot = first.get();
    const FlxTween::Handle second = FlxTween::tween(&y, 1, 0.5);
    EXPECT_EQ(second.get() == slot, row.reused);
    EXPECT_EQ(static_cast<bool>(first), !row.reused);
    // x and y end with this row, so tweens that still point at them have to go first.
    FlxTween::globalManager().clear();
  }
  // A kept PERSIST tween runs again on its holder's word.
  double z = 0;
  const FlxTween::Handle kept = FlxTween::tween(&z, 1, 0.25, {.type = TweenType::PERSIST});
  run(1, 0.25);
  // This start must not take over the finished PERSIST tween. Both tweens end in the last step,
  // and z ends at 1 because the restarted one writes after this one has placed its 5.
  FlxTween::tween(&z, 5, 0);
  z = 0;
  kept->start();
  run(1, 0.25);
  EXPECT_EQ(z, 1);
}

}  // namespace
}  // namespace flixel
