/*
 * Steps a sprite's animation by fixed time slices and compares the frame numbers it shows with
 * lists worked out by hand. The fixture cuts a numbered sheet into eight frames, each test adds
 * animations by name and plays them, and a helper updates the sprite and records the frame after
 * each step. The sheet goes through the engine's global bitmap cache, so the engine is reset after
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "openfl/BitmapData.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;

// One update at 60 steps a second: an animation at rate 60 moves one frame per step, one at rate
// 30 every second step.
constexpr double STEP = 1.0 / 60;

// A sprite on a 4x2 sheet of 4x4 frames (frame n filled with colour n), no harness:
// animations need no drawing.
class FlxAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sheet = std::make_shared<openfl::BitmapData>(16, 8, true, 0);
    // Frame 5 lies in column 5 % 4 = 1 and row 5 / 4 = 1, so its corner is (4, 4).
    for (int n = 0; n < 8; ++n) sheet->fillRect(openfl::Rectangle((n % 4) * 4, (n / 4) * 4, 4, 4), 0xFF000000u | n);
    sprite.loadGraphic(FlxG::bitmap.add(sheet, false, "sheet"), true, 4, 4);
  }
  // The cache is global and keeps the entry of a key it already has, so without the reset the next
  // test would be given this test's sheet. The sprite itself is destroyed later, with the fixture.
  void TearDown() override { FlxG::reset(); }

  // frameIndex after each of `steps` update steps.
  std::vector<int> shown(int steps) {
    std::vector<int> seen;
    // The frame shown before the first update is not recorded: {4, 5, 6} at rate 60 starts on 4,
    // but the list begins with 5.
    for (int i = 0; i < steps; ++i) {
      sprite.update(STEP);
      seen.push_back(sprite.animation.frameIndex);
    }
    return seen;
  }

  FlxSprite sprite;
};

TEST_F(FlxAnimationTest, TheSheetIsCutRowByRow) {
  EXPECT_EQ(sprite.numFrames, 8);
  EXPECT_EQ(sprite.frames[5].frame, flixel::FlxRect(4, 4, 4, 4));
  EXPECT_EQ(sprite.width, 4);
  EXPECT_EQ(sprite.origin, flixel::FlxPoint(2, 2));
}

TEST_F(FlxAnimationTest, FramesAdvanceAtTheFrameRate) {
  struct Case {
    const char* what;
    std::vector<int> frames;
    double rate;
    bool looped;
    bool reversed;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"looped", {4, 5, 6}, 60, true, false, {5, 6, 4, 5, 6}},
      {"half rate", {1, 2}, 30, true, false, {1, 2, 2, 1, 1}},
      {"once", {1, 2, 3}, 60, false, false, {2, 3, 3, 3, 3}},
      {"reversed", {1, 2, 3}, 60, true, true, {2, 1, 3, 2, 1}},
      {"reversed once", {1, 2, 3}, 60, false, true, {2, 1, 1, 1, 1}},
      {"rate 0 holds", {7, 6}, 0, true, false, {7, 7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    sprite.animation.add(c.what, c.frames, c.rate, c.looped);
    // The cases share one sprite, so each play takes over from the case before. Reversed play
    // starts on the last frame: {1, 2, 3} begins on 3 and the first step shows 2.
    sprite.animation.play(c.what, true, c.reversed);
    EXPECT_EQ(shown(5), c.expected) << c.what;
  }
}

TEST_F(FlxAnimationTest, PlayingTheRunningAnimationWithoutForceLeavesItRunning) {
  sprite.animation.add("walk", {0, 1, 2, 3}, 60);
  sprite.animation.play("walk");
  shown(2);
  ASSERT_EQ(sprite.animation.frameIndex, 2);
  sprite.animation.play("walk");
  EXPECT_EQ(sprite.animation.frameIndex, 2);
  EXPECT_EQ(shown(1), std::vector<int>{3});
  sprite.animation.play("walk", true);
  EXPECT_EQ(sprite.animation.frameIndex, 0);
  sprite.animation.play("walk", true, false, 2);
  EXPECT_EQ(sprite.animation.frameIndex, 2) << "start frame";
}

TEST_F(FlxAnimationTest, ANonLoopedAnimationFinishesOnceAndCanBePlayedAgain) {
  std::vector<std::string> finished;
  sprite.animation.finishCallback = [&](const std::string& name) { finished.push_back(name); };
  sprite.animation.add("shoot", {4, 5}, 60, false);
  sprite.animation.play("shoot");
  // The first step moves from 4 to 5, the last frame, which is not yet the end. The second step
  // finds no further frame and finishes. The five steps after it must neither call the callback
  // again nor move the frame.
  shown(1);
  EXPECT_FALSE(sprite.animation.finished());
  shown(1);
  EXPECT_TRUE(sprite.animation.finished());
  shown(5);
  EXPECT_EQ(finished, std::vector<std::string>{"shoot"});
  EXPECT_EQ(sprite.animation.frameIndex, 5);

  sprite.animation.play("shoot");
  EXPECT_FALSE(sprite.animation.finished()) << "a finished animation starts over without force";
  EXPECT_EQ(sprite.animation.frameIndex, 4);
}

TEST_F(FlxAnimationTest, SwitchingStopsTheOldAnimation) {
  sprite.animation.add("a", {0, 1}, 60);
  sprite.animation.add("b", {6, 7}, 60);
  sprite.animation.play("a");
  sprite.animation.play("b");
  EXPECT_EQ(sprite.animation.name(), "b");
  EXPECT_TRUE(sprite.animation.getByName("a")->finished);
  EXPECT_EQ(sprite.animation.frameIndex, 6);
}

TEST_F(FlxAnimationTest, FrameIndexCanBeSetToShowAFrame) {
  sprite.animation.frameIndex = 6;
  ASSERT_NE(sprite.frame(), nullptr);
  EXPECT_EQ(sprite.frame()->frame, flixel::FlxRect(8, 4, 4, 4));
  // There are 8 frames, so 13 wraps to 13 - 8 = 5, the frame at (4, 4).
  sprite.animation.frameIndex = 13;
  EXPECT_EQ(sprite.frame()->frame, flixel::FlxRect(4, 4, 4, 4)) << "wrapped into the sheet";

  sprite.animation.add("walk", {0, 1, 2}, 60);
  sprite.animation.play("walk");
  // Setting the index changes the picture but not the animation's own place: "walk" is still on
  // its first entry, so the next step shows 1.
  sprite.animation.frameIndex = 7;
  EXPECT_EQ(shown(1), std::vector<int>{1}) << "the running animation moves on at its next frame";
}

TEST_F(FlxAnimationTest, StopAndPauseHoldTheFrame) {
  sprite.animation.add("walk", {0, 1, 2, 3}, 60);
  sprite.animation.play("walk");
  sprite.animation.pause();
  EXPECT_TRUE(sprite.animation.paused());
  EXPECT_EQ(shown(2), (std::vector<int>{0, 0}));
  sprite.animation.resume();
  EXPECT_EQ(shown(1), std::vector<int>{1});
  // Stop marks the animation finished and leaves frame 1 showing; it does not go back to frame 0.
  sprite.animation.stop();
  EXPECT_TRUE(sprite.animation.finished());
  EXPECT_EQ(shown(2), (std::vector<int>{1, 1}));
}

TEST_F(FlxAnimationTest, BadNamesAndFramesAreLoggedAndLeftOut) {
  // Indexes outside 0..7 are dropped when the animation is added, so only 1 and 2 remain and
  // playback starts on 1.
  sprite.animation.add("odd", {1, 99, -1, 2}, 60);
  EXPECT_EQ(sprite.animation.getByName("odd")->frames, (std::vector<int>{1, 2}));
  sprite.animation.play("odd");
  sprite.animation.play("missing");
  EXPECT_EQ(sprite.animation.name(), "odd");
  EXPECT_EQ(sprite.animation.frameIndex, 1);
}

}  // namespace
