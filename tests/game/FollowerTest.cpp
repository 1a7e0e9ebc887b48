// The follower bird on the real engine: it eases towards the point above its parent by
// a sixteenth of the way each step and turns to face the parent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flixel/FlxG.h"
#include "game/Arena.h"
#include "tovrel/Follower.h"

namespace {

using arena::Arena;
using arena::Dummy;
using flixel::FlxG;
using flixel::FlxPoint;
using tovrel::Follower;

// Checks how a Follower moves and turns, with its parent held at (170, 200) and the engine stepped
// by hand. The fixture starts an arena without a player and adds the parent; makeBird then adds a
// bird tied to that parent, and the tests step the harness and compare the bird with values worked
// out by formula. The parameterized cases take one step from either side and from straight above
// and below, while the plain tests cover the starting values, a long run while hidden, and a null
// parent.
class FollowerTest : public testing::Test, public arena::ArenaTest {
 protected:
  void SetUp() override {
    Arena& a = start(arena::withoutPlayer());
    parent = a.make<Dummy>(170, 200);
    parent->moves = false;  // a parent that stands still, so only the bird moves
    a.add(parent);
  }
  Follower* makeBird(double x, double y) {
    auto* bird = FlxG::make<Follower>(x, y, parent);
    arena()->add(bird);
    return bird;
  }

  Dummy* parent = nullptr;
};

TEST_F(FollowerTest, StartsSixteenPixelsBelowItsPointFlappingIdly) {
  Follower* bird = makeBird(10, 20);
  EXPECT_EQ(bird->x, 10);
  EXPECT_EQ(bird->y, 36);
  EXPECT_EQ(bird->parent, parent);
  EXPECT_TRUE(bird->visible);
  EXPECT_EQ(bird->frameWidth, 16);
  EXPECT_EQ(bird->frameHeight, 16);
  EXPECT_EQ(bird->animation.name(), "idle");
}

struct EaseCase {
  std::string name;
  FlxPoint start;  // the bird's position when the step begins
  double scaleX;
  double scaleXAfter;
};

class FollowerStep : public FollowerTest, public testing::WithParamInterface<EaseCase> {};

// The parent's top-left is (170, 200), so the bird aims at (170, 184).
TEST_P(FollowerStep, CoversASixteenthOfTheWayAndFacesTheParent) {
  const EaseCase& c = GetParam();
  // The constructor puts the bird 16 below the y it is given, so 16 is taken off here to make it
  // begin exactly at c.start. From (10, 116) one step gives x = 10 + 160 / 16 = 20 and y = 116 +
  // 68 / 16 = 120.25.
  Follower* bird = makeBird(c.start.x, c.start.y - 16);
  bird->scale.x = c.scaleX;
  h.step();
  EXPECT_DOUBLE_EQ(bird->x, c.start.x - (c.start.x - 170) / 16);
  EXPECT_DOUBLE_EQ(bird->y, c.start.y - (c.start.y - 184) / 16);
  EXPECT_EQ(bird->scale.x, c.scaleXAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Facing, FollowerStep,
    testing::Values(EaseCase{"LeftOfTheParentTurnsRight", {10, 116}, 1, -1},
                    EaseCase{"LeftOfTheParentFacingRightStays", {10, 116}, -1, -1},
                    EaseCase{"RightOfTheParentTurnsLeft", {330, 300}, -1, 1},
                    EaseCase{"RightOfTheParentFacingLeftStays", {330, 300}, 1, 1},
                    EaseCase{"StraightAboveKeepsFacingLeft", {170, 20}, 1, 1},
                    EaseCase{"StraightBelowKeepsFacingRight", {170, 400}, -1, -1}),
    [](const auto& info) { return info.param.name; });

TEST_F(FollowerTest, TheRemainingWayShrinksByFifteenSixteenthsAStepAlsoWhileHidden) {
  Follower* bird = makeBird(10, 100);
  const double startX = 10 - 170;
  const double startY = 116 - 184;
  bird->setVisible(false);
  EXPECT_FALSE(bird->visible);
  h.step(32);
  // Each step leaves 15/16 of the distance, so about 0.127 of it remains after 32 steps: the bird
  // goes from 160 pixels left of its target to about 20.3.
  const double left = std::pow(15.0 / 16, 32);
  EXPECT_NEAR(bird->x - 170, startX * left, 1e-9);
  EXPECT_NEAR(bird->y - 184, startY * left, 1e-9);
  bird->setVisible(true);
  EXPECT_TRUE(bird->visible);
}

TEST_F(FollowerTest, ABirdWithoutAParentIsLoggedAndStaysPut) {
  testing::internal::CaptureStdout();
  auto* bird = FlxG::make<Follower>(10, 20, nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("source/tovrel/Follower:"), std::string::npos) << log;
  arena()->add(bird);
  h.step(5);
  EXPECT_EQ(bird->x, 10);
  EXPECT_EQ(bird->y, 36);
}

}  // namespace
