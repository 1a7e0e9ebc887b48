/*
 * These tests check the scenery sprites: what they draw from the random generator when built, and
 * how they behave once stepped. Clouds and trees are compared with a second generator given the
 * same seed, which predicts each draw in order. Objects that have to move or leave are added to
 * the current state and driven through the harness, while checks of construction alone use
 * FlxG::make without adding. Frequencies are checked over thousands of objects with a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxRandom.h"
#include "flixel/FlxState.h"
#include "support/Harness.h"
#include "tovrel/Cloud.h"
#include "tovrel/Throne.h"
#include "tovrel/Torch.h"
#include "tovrel/Tree.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;
using testsupport::Harness;
using tovrel::Cloud;
using tovrel::Tree;

class SceneryTest : public ::testing::Test {
 protected:
  // The harness member is constructed before SetUp runs, so these values replace whatever it left
  // in FlxG. The right edge at 0 + 1000 is what the leaving test relies on.
  void SetUp() override {
    FlxG::mouse.visible = false;
    FlxG::worldBounds = {0, 0, 1000, 640};
  }

  // Adding the object to the state is what makes h.step() update it, so a state must already exist
  // here.
  template <class T, class... A>
  static T* added(A&&... args) {
    T* object = FlxG::make<T>(std::forward<A>(args)...);
    FlxG::state->add(object);
    return object;
  }

  Harness h;
};

// Counts its own updates, so a test can see that members after a leaving cloud still run.
class Counter : public flixel::FlxBasic {
 public:
  void update(double) override { ++updates; }
  int updates = 0;
};

TEST_F(SceneryTest, ACloudDrawsSpeedStretchAndOffsetInThatOrder) {
  for (const std::uint64_t seed : {1u, 77u, 4242u}) {
    SCOPED_TRACE(seed);
    flixel::FlxRandom copy(seed);
    // Speed and stretch share the range 5 to 20, so only replaying the draws in this order can
    // tell a swapped pair from a correct one.
    const int speed = copy.randomInt(5, 20);
    const int stretch = copy.randomInt(5, 20);
    const int lift = copy.randomInt(0, 600);
    FlxG::random.setSeed(seed);
    auto* cloud = FlxG::make<Cloud>(-100, 50);
    EXPECT_EQ(cloud->velocity.x, speed);
    EXPECT_EQ(cloud->velocity.y, 0);
    // A stretch draw of 15 gives a scale of 1.5, so the factor runs from 0.5 to 2.0.
    EXPECT_DOUBLE_EQ(cloud->scale.x, stretch / 10.0);
    EXPECT_EQ(cloud->scale.y, 1);
    EXPECT_EQ(cloud->offset.y, lift);
    EXPECT_EQ(cloud->width, 64) << "the hitbox keeps the picture's size";
    EXPECT_EQ(cloud->height, 24);
  }
}

TEST_F(SceneryTest, CloudSpeedsAndStretchesTakeExactlyTheirSixteenValues) {
  std::set<double> speeds;
  std::set<double> stretches;
  // Both start outside any possible offset, so the first cloud replaces them.
  double lowest = 1e9, highest = -1e9;
  for (int i = 0; i < 2000; ++i) {
    auto* cloud = FlxG::make<Cloud>(-100, 0);
    speeds.insert(cloud->velocity.x);
    stretches.insert(cloud->scale.x * 10);
    lowest = std::min(lowest, cloud->offset.y);
    highest = std::max(highest, cloud->offset.y);
  }
  std::set<double> wanted;
  for (int v = 5; v <= 20; ++v) wanted.insert(v);
  EXPECT_EQ(speeds, wanted);
  std::set<double> tenths;
  // Scaling back by ten may leave a rounding error, so the values are rounded before the
  // comparison. The size check on the unrounded set then catches in-between values: 7.3 would
  // round to 7 unnoticed but add a seventeenth entry.
  for (double s : stretches) tenths.insert(std::round(s));
  EXPECT_EQ(tenths, wanted);
  EXPECT_EQ(stretches.size(), 16u);
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, FlxG::camera->height);
  EXPECT_GT(highest - lowest, 500) << "the offsets spread over the camera's height";
}

TEST_F(SceneryTest, ACloudSitsTenPixelsBelowTheCamerasOwnTopFromItsFirstUpdate) {
  for (const double y : {-500.0, 0.0, 123.0, 99999.0}) {
    SCOPED_TRACE(y);
    auto* cloud = added<Cloud>(-100, y);
    // The constructor's y survives until the first update, which then overrides it whatever it
    // was.
    EXPECT_EQ(cloud->y, y);
    const double speed = cloud->velocity.x;
    h.step();
    EXPECT_EQ(cloud->y, FlxG::camera->y + 10);
    // One step lasts 1/60 s, so a cloud with speed 12 moves 0.2 px.
    EXPECT_NEAR(cloud->x, -100 + speed / 60, 1e-9);
    FlxG::camera->scroll.set(0, 800);  // scrolling is not the camera's place in the window
    h.step(5);
    EXPECT_EQ(cloud->y, 10);
    // The camera is shared by all rounds of the loop, so the scroll is put back before the next
    // cloud.
    FlxG::camera->scroll.set(0, 0);
  }
}

TEST_F(SceneryTest, ACloudLeavesOnlyOncePastTheRightEdgeAndLeavesAnEmptySlot) {
  auto* before = added<Counter>();
  auto* cloud = added<Cloud>(1000, 0);
  auto* after = added<Counter>();
  // With no speed of its own the cloud stays where the test puts it, so the edge can be tested
  // exactly.
  cloud->velocity.x = 0;
  h.step(3);
  ASSERT_TRUE(cloud->exists) << "x equal to the right edge stays";
  EXPECT_EQ(FlxG::state->members[1], cloud);

  cloud->x = 1000.25;
  const int afterUpdates = after->updates;
  h.step();
  EXPECT_FALSE(cloud->exists);
  EXPECT_FALSE(cloud->alive);
  EXPECT_TRUE(cloud->destroyed);
  EXPECT_TRUE(FlxG::state->store().owns(cloud)) << "freed by the store, not by itself";
  // The slot is emptied and not removed, so the length stays 3 and the later member keeps its
  // index while the state is walking the list.
  ASSERT_EQ(FlxG::state->length, 3);
  EXPECT_EQ(FlxG::state->members[0], before);
  EXPECT_EQ(FlxG::state->members[1], nullptr);
  EXPECT_EQ(FlxG::state->members[2], after);
  EXPECT_EQ(after->updates, afterUpdates + 1) << "later members still update in that step";
  // Further updates and a draw have to cope with the null slot and leave it null.
  h.step(3);
  h.draw();
  EXPECT_EQ(FlxG::state->members[1], nullptr);
}

TEST_F(SceneryTest, AMovingCloudGoesInTheFirstStepPastTheEdge) {
  FlxG::worldBounds = {-50, 0, 100, 600};  // right edge at x 50
  auto* cloud = added<Cloud>(40, 0);
  cloud->velocity.x = 6;  // 0.1 px a step
  int steps = 0;
  // The step limit ends the loop if the cloud never leaves; the check inside proves it did not
  // outstay the edge by a step.
  while (cloud->exists && steps < 1000) {
    ASSERT_LE(cloud->x, 50);
    h.step();
    ++steps;
  }
  EXPECT_FALSE(cloud->exists);
  EXPECT_GT(cloud->x, 50);
  // The last position before leaving is at most 50 and a step adds 0.1, so the cloud cannot be
  // beyond 50.1 apart from rounding.
  EXPECT_LT(cloud->x, 50.1 + 1e-9);
  // The 10 px from 40 to 50 take 100 steps; accumulated rounding decides whether one more is
  // needed to get past the edge.
  EXPECT_NEAR(steps, 100, 1);
}

// Seeds whose first draw of myRandom(0, 5) is 1 and is not, from a copy of the generator.
std::pair<std::uint64_t, std::uint64_t> birdAndStillSeeds() {
  std::optional<std::uint64_t> bird, still;
  // The search stops once both kinds are found; until then a later seed of the same kind replaces
  // the earlier one.
  for (std::uint64_t seed = 1; seed < 1000 && !(bird && still); ++seed) {
    flixel::FlxRandom copy(seed);
    (copy.randomInt(0, 5) == 1 ? bird : still) = seed;
  }
  // Seeds start at 1, so 0 can stand for "not found", which the caller rules out first.
  return {bird.value_or(0), still.value_or(0)};
}

TEST_F(SceneryTest, ATreeDrawsItsBirdOnceAtConstruction) {
  const auto [birdSeed, stillSeed] = birdAndStillSeeds();
  ASSERT_NE(birdSeed, 0u);
  ASSERT_NE(stillSeed, 0u);
  for (const auto& [seed, name] : std::vector<std::pair<std::uint64_t, std::string>>{{birdSeed, "bird"}, {stillSeed, "still"}}) {
    SCOPED_TRACE(name);
    flixel::FlxRandom copy(seed);
    // This uses up the draw the tree makes in its constructor, keeping both generators level. Any
    // extra draw by the tree would make the final comparison differ.
    copy.randomInt(0, 5);
    FlxG::random.setSeed(seed);
    auto* tree = added<Tree>(10, 20);
    EXPECT_EQ(tree->animation.name(), name);
    EXPECT_EQ(tree->width, 48);
    EXPECT_EQ(tree->height, 64);
    std::set<int> shown;
    for (int i = 0; i < 60; ++i) {
      // The tree is updated directly for one second in all, long enough for the bird animation to
      // show its four frames.
      tree->update(1.0 / 60);
      shown.insert(tree->animation.frameIndex);
      ASSERT_EQ(tree->animation.name(), name);
    }
    const std::set<int> expected = name == "bird" ? std::set<int>{0, 1, 2, 3} : std::set<int>{0};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(FlxG::random.randomInt(0, 1 << 30), copy.randomInt(0, 1 << 30)) << "one draw only, none while updating";
  }
}

TEST_F(SceneryTest, AboutOneTreeInSixHasABird) {
  int birds = 0;
  const int trees = 6000;
  for (int i = 0; i < trees; ++i) birds += FlxG::make<Tree>(0, 0)->animation.name() == "bird" ? 1 : 0;
  // One value in six means 1000 birds expected; the standard deviation is about 29, so 150 leaves
  // roughly five of them.
  EXPECT_NEAR(birds, trees / 6, 150);
}

TEST_F(SceneryTest, TorchFlickersAndThroneIsOnePicture) {
  auto* torch = added<tovrel::Torch>(5, 6);
  EXPECT_EQ(torch->width, 16);
  EXPECT_EQ(torch->height, 16);
  EXPECT_EQ(torch->animation.name(), "flame");
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    // The frame is read before stepping, so the samples fall after 0, 8, 16, 24 and 32 steps, and
    // the fifth shows the wrap back to frame 0.
    shown.push_back(torch->animation.frameIndex);
    h.step(8);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));

  auto* throne = added<tovrel::Throne>(7, 8);
  EXPECT_EQ(throne->x, 7);
  EXPECT_EQ(throne->y, 8);
  EXPECT_EQ(throne->width, 32);
  EXPECT_EQ(throne->height, 48);
  EXPECT_EQ(throne->numFrames, 1);
}

}  // namespace
