/*
 * These tests check the shared random helpers and the length of a velocity vector. Ranges are
 * checked by drawing until each value should have turned up, and rare events by counting hits
 * against the expected number. The velocity cases need no generator and compare exact lengths.
 */
#include <gtest/gtest.h>

#include <set>

#include "flixel/FlxG.h"
#include "helpers/VelocityHelpers.h"
#include "tovrel/Tools.h"

namespace {

using tovrel::Tools;

class ToolsTest : public ::testing::Test {
 protected:
  // A fixed seed makes the counts below the same on each run.
  void SetUp() override { flixel::FlxG::random.setSeed(20261227); }
};

TEST_F(ToolsTest, MyRandomCoversBothEndsAndNothingElse) {
  struct Case {
    int min, max;
  };
  for (const Case c : {Case{-10, 10}, Case{10, -10}}) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(Tools::myRandom(c.min, c.max));
    // From -10 to 10 inclusive there are 21 integers, whichever bound is given first.
    EXPECT_EQ(seen.size(), 21u) << c.min << ".." << c.max;
    EXPECT_EQ(*seen.begin(), -10);
    EXPECT_EQ(*seen.rbegin(), 10);
  }
}

TEST_F(ToolsTest, MyRandomOfEqualBoundsIsThatBound) {
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Tools::myRandom(5, 5), 5);
}

TEST_F(ToolsTest, MyRandomOneInThousandAndOneIsRoughlyThatRare) {
  int hits = 0;
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) hits += Tools::myRandom(0, 1000) == 1 ? 1 : 0;
  // About 199.8 hits are expected with a standard deviation near 14, so 60 allows about four.
  EXPECT_NEAR(hits, draws / 1001.0, 60);
}

TEST_F(ToolsTest, RandomChanceBounds) {
  int ten = 0;
  for (int i = 0; i < 20000; ++i) {
    ASSERT_FALSE(Tools::randomChance(0));
    ASSERT_FALSE(Tools::randomChance(-5));
    ASSERT_TRUE(Tools::randomChance(100));
    ASSERT_TRUE(Tools::randomChance(250));
    ten += Tools::randomChance(10) ? 1 : 0;
  }
  EXPECT_NEAR(ten, 2000, 200);
}

TEST(VelocityHelpersTest, LengthOfVelocity) {
  struct Case {
    double x, y, length;
  };
  for (const Case c : {Case{3, -4, 5}, Case{0, 0, 0}, Case{-6, 8, 10}, Case{0, -250, 250}}) {
    EXPECT_DOUBLE_EQ(helpers::VelocityHelpers::getTotalVelocity(flixel::FlxPoint(c.x, c.y)), c.length);
  }
}

}  // namespace
