/*
 * Checks FlxRandom's integer, float, boolean, sign and shuffle draws for range, evenness and
 * repeatability. Most tests fix a seed, so a statistical check gives the same outcome on each run
 * instead of failing now and then. Range checks are parameterized: one test body runs over a table
 * of bounds chosen for their extremes.
 */
#include "flixel/FlxRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "support/TestNames.h"

namespace flixel {
namespace {

struct IntRange {
  int min;
  int max;
};

class RandomIntRange : public testing::TestWithParam<IntRange> {};

// Small ranges, so every value must turn up; swapped bounds and the ends of int included.
TEST_P(RandomIntRange, ReachesEveryValueAndNothingElse) {
  const auto [a, b] = GetParam();
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  FlxRandom random(7);
  std::map<int, int> seen;
  // The widest range has 11 values, so 4000 draws leave practically no chance that one is missed.
  for (int i = 0; i < 4000; ++i) {
    const int v = random.randomInt(a, b);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    ++seen[v];
  }
  // Each value was already checked against the bounds, so a matching count proves that none is
  // missing. Widening before the subtraction keeps the count from overflowing int however wide a
  // range is added.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<int64_t>(hi) - lo + 1));
}

INSTANTIATE_TEST_SUITE_P(IntRanges, RandomIntRange,
                         testing::Values(IntRange{0, 1}, IntRange{-3, 3}, IntRange{9, 2}, IntRange{0, 10},
                                         IntRange{INT_MIN, INT_MIN + 2}, IntRange{INT_MAX, INT_MAX - 3}),
                         [](const testing::TestParamInfo<IntRange>& info) {
                           return testsupport::testName("From", info.param.min, "To", info.param.max);
                         });

TEST(FlxRandomTest, SwappedBoundsDrawTheSameSequence) {
  FlxRandom forward(99);
  FlxRandom swapped(99);
  for (int i = 0; i < 200; ++i) {
    // Both generators must use up the same amount of state per call, or every later pair would be
    // out of step.
    ASSERT_EQ(forward.randomInt(-5, 12), swapped.randomInt(12, -5));
    ASSERT_EQ(forward.randomFloat(2, 3), swapped.randomFloat(3, 2));
  }
}

TEST(FlxRandomTest, EqualBoundsGiveThatBound) {
  FlxRandom random(3);
  for (const int v : {0, -17, INT_MAX, INT_MIN}) EXPECT_EQ(random.randomInt(v, v), v);
  for (const double v : {0.0, -2.5, 1e300}) EXPECT_EQ(random.randomFloat(v, v), v);
}

TEST(FlxRandomTest, FullIntRangeReachesBothSigns) {
  FlxRandom random(11);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 200; ++i) {
    // This range holds 2^32 values, a count that does not fit in 32 bits.
    const int v = random.randomInt(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

// Six values under a three-bit mask: folding the two spare values back in (modulo) would
// double the counts of 0 and 1.
TEST(FlxRandomTest, BoundedDrawsAreUniform) {
  FlxRandom random(2024);
  std::vector<int> counts(6, 0);
  constexpr int DRAWS = 60000;
  for (int i = 0; i < DRAWS; ++i) ++counts[static_cast<std::size_t>(random.randomInt(0, 5))];
  // Each value should come up about 10000 times, give or take 500. The standard deviation is about
  // 91, so only a real bias falls outside. Modulo folding would give 15000 for 0 and 1 and 7500
  // for the rest.
  for (const int c : counts) EXPECT_NEAR(c, DRAWS / 6, DRAWS / 6 * 0.05);
}

struct FloatRange {
  double min;
  double max;
};

class RandomFloatRange : public testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRange, NeverReturnsAnEnd) {
  const auto [a, b] = GetParam();
  FlxRandom random(5);
  for (int i = 0; i < 20000; ++i) {
    const double v = random.randomFloat(a, b);
    ASSERT_GT(v, std::min(a, b));
    ASSERT_LT(v, std::max(a, b));
  }
}

// The pair -1e308 and 1e308 is wider than the largest double, so a plain max - min would be
// infinite. The last pair has a single double strictly between its ends, which every draw must
// return.
INSTANTIATE_TEST_SUITE_P(FloatRanges, RandomFloatRange,
                         testing::Values(FloatRange{0, 1}, FloatRange{0, 1e-300}, FloatRange{0, 100},
                                         FloatRange{5, 2}, FloatRange{-1e308, 1e308}, FloatRange{1e15, 1e15 + 4},
                                         FloatRange{1, std::nextafter(std::nextafter(1.0, 2.0), 2.0)}),
                         [](const testing::TestParamInfo<FloatRange>& info) {
                           return testsupport::testName("From", info.param.min, "To", info.param.max);
                         });

// No double lies between these bounds, so the rule that an end is never returned cannot hold; the
// lower bound is the answer in either order.
TEST(FlxRandomTest, AdjacentDoublesGiveTheLowerOne) {
  FlxRandom random(1);
  const double above = std::nextafter(1.0, 2.0);
  EXPECT_EQ(random.randomFloat(1.0, above), 1.0);
  EXPECT_EQ(random.randomFloat(above, 1.0), 1.0);
}

TEST(FlxRandomTest, FloatDrawsCoverTheRange) {
  FlxRandom random(8);
  std::vector<int> tenths(10, 0);
  // As 1 itself is never drawn, the index stays at 9 or below.
  for (int i = 0; i < 20000; ++i) ++tenths[static_cast<std::size_t>(random.randomFloat(0, 1) * 10)];
  for (const int c : tenths) EXPECT_NEAR(c, 2000, 200);
}

TEST(FlxRandomTest, SameSeedSameDraws) {
  FlxRandom a(123456789);
  FlxRandom b(123456789);
  FlxRandom other(123456790);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const int v = a.randomInt(0, 1 << 30);
    ASSERT_EQ(v, b.randomInt(0, 1 << 30));
    ASSERT_EQ(a.randomFloat(), b.randomFloat());
    differences += v != other.randomInt(0, 1 << 30);
    // Drawn only to keep this generator at the same point of its sequence as the other two.
    other.randomFloat();
  }
  EXPECT_GT(differences, 90);
}

TEST(FlxRandomTest, SetSeedRestartsTheSequence) {
  FlxRandom random;
  const uint64_t seed = random.initialSeed;
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(random.randomInt(0, 1000000));
  // Giving the generator its own initial seed again must rewind it, although 20 draws have passed.
  random.setSeed(seed);
  EXPECT_EQ(random.initialSeed, seed);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(random.randomInt(0, 1000000), first[static_cast<std::size_t>(i)]);
}

TEST(FlxRandomTest, ResetInitialSeedPicksANewSeed) {
  FlxRandom random(42);
  const uint64_t seed = random.resetInitialSeed();
  EXPECT_EQ(seed, random.initialSeed);
  EXPECT_NE(seed, 42u);
  EXPECT_NE(FlxRandom().initialSeed, FlxRandom().initialSeed);
}

TEST(FlxRandomTest, BoolFollowsThePercentage) {
  FlxRandom random(77);
  int hits = 0;
  for (int i = 0; i < 10000; ++i) {
    // Percentages at or beyond 0 and 100 must be certain. They are mixed with the 10 percent
    // draws, which should hit about 1000 times.
    ASSERT_FALSE(random.randomBool(0));
    ASSERT_FALSE(random.randomBool(-5));
    ASSERT_TRUE(random.randomBool(100));
    ASSERT_TRUE(random.randomBool(250));
    hits += random.randomBool(10);
  }
  EXPECT_NEAR(hits, 1000, 120);
}

TEST(FlxRandomTest, SignIsPlusOrMinusOne) {
  FlxRandom random(4);
  int plus = 0;
  for (int i = 0; i < 1000; ++i) {
    const int s = random.sign();
    ASSERT_TRUE(s == 1 || s == -1);
    plus += s == 1;
  }
  EXPECT_NEAR(plus, 500, 80);
}

TEST(FlxRandomTest, ShuffleKeepsEveryItem) {
  FlxRandom random(6);
  std::vector<int> items(50);
  std::iota(items.begin(), items.end(), 0);
  std::vector<int> shuffled = items;
  random.shuffle(shuffled);
  // With a fixed seed this cannot fail by chance on some runs only. Sorting afterwards shows that
  // no item was lost or doubled.
  EXPECT_NE(shuffled, items);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, items);
}

}  // namespace
}  // namespace flixel
