/*
 * Checks how bodies are stopped by tile maps and by each other, and which pairs an overlap query
 * reports. The motion tests build a map from rows of text, give a body a speed or gravity and run
 * frames that move first and collide second, then compare the resting place with the tile edge
 * worked out from the 16 px grid. The overlap tests skip motion: they place boxes by hand, collect
 * the callback's pairs in order and compare the list. Everything made through FlxG lasts until the
 * teardown after each test, so no test deletes its objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxTilemap.h"
#include "openfl/BitmapData.h"

namespace {

using flixel::FlxG;
using flixel::FlxGroup;
using flixel::FlxObject;
using flixel::FlxTilemap;

constexpr double STEP = 1.0 / 60;
constexpr double GRAVITY = 627.2;

// Engine objects without a game: they live in FlxG's loose store until reset.
class CollisionTest : public ::testing::Test {
 protected:
  // mapOf refers to its tile image by this key, so the bitmap is registered before a test body
  // builds a map.
  void SetUp() override {
    FlxG::bitmap.add(std::make_shared<openfl::BitmapData>(16, 16, true, 0xFFFFFFFF), false, "test:tile");
  }
  void TearDown() override { FlxG::reset(); }

  // One string per row: '#' is a solid tile (index 1), anything else empty. 16x16 tiles at (0, 0).
  static FlxTilemap* mapOf(const std::vector<std::string>& rows) {
    // Cells are stored row by row, and the width is taken from the first row, so there must be at
    // least one row and all rows need the same length.
    std::vector<int> cells;
    for (const std::string& row : rows) {
      for (const char c : row) cells.push_back(c == '#' ? 1 : 0);
    }
    auto* map = FlxG::make<FlxTilemap>();
    map->loadMapFromArray(cells, int(rows.front().size()), int(rows.size()), "test:tile", 16, 16,
                          flixel::FlxTilemapAutoTiling::OFF, 1);
    return map;
  }

  static FlxObject* body(double x, double y, double w = 16, double h = 30) {
    return FlxG::make<FlxObject>(x, y, w, h);
  }

  // One frame of the game: the object moves, then collides with the map.
  static bool frame(FlxObject* object, FlxTilemap* map) {
    // The move has to come first: the collision then corrects the new position within the same
    // frame. The result tells whether this frame made contact.
    object->update(STEP);
    return FlxG::collide(object, map);
  }
};

TEST_F(CollisionTest, LandingOnAFloorStopsTheFallAndSetsTouching) {
  // The floor is row 8, so its top is at 8 * 16 = 128 and a body 30 high rests at y = 98. Falling
  // 98 px takes a little over half a second, well within the 120 frames allowed.
  FlxTilemap* map = mapOf({"....", "....", "....", "....", "....", "....", "....", "....", "####"});
  FlxObject* jim = body(16, 0);
  jim->acceleration.y = GRAVITY;
  int landedAt = -1;
  for (int i = 0; i < 120 && landedAt < 0; ++i) {
    if (frame(jim, map)) landedAt = i;
  }
  ASSERT_GE(landedAt, 0);
  EXPECT_DOUBLE_EQ(jim->y, 128 - 30);
  EXPECT_EQ(jim->velocity.y, 0);
  EXPECT_TRUE(jim->isTouching(FlxObject::FLOOR));
  EXPECT_FALSE(jim->isTouching(FlxObject::WALL | FlxObject::CEILING));
  // Resting on the floor: it stays there frame after frame.
  for (int i = 0; i < 30; ++i) frame(jim, map);
  EXPECT_DOUBLE_EQ(jim->y, 128 - 30);
  EXPECT_TRUE(jim->isTouching(FlxObject::FLOOR));
}

TEST_F(CollisionTest, FastFallsLandOnAOneTileFloorWhateverTheStartingHeight) {
  // A small body at 1500 px/s moves 25 px a frame: more than its own height plus the
  // floor's, so only the sweep from `last` finds the floor.
  for (const double speed : {600.0, 1500.0, 2400.0}) {
    // Varying the start shifts where a step falls relative to the floor. At 2400 px/s a step is 40
    // px, so some starts would jump from above the floor to below it.
    for (int start = 0; start < 40; start += 3) {
      SCOPED_TRACE("speed " + std::to_string(speed) + ", start " + std::to_string(start));
      FlxTilemap* map = mapOf({"...", "...", "...", "...", "...", "...", "...", "...", "###", "...", "...", "..."});
      FlxObject* drop = body(20, start, 8, 8);
      // The cap is set to the test speed so that it does not hold the body below it; with no
      // acceleration the speed stays constant until landing.
      drop->maxVelocity.y = speed;
      drop->velocity.y = speed;
      bool landed = false;
      for (int i = 0; i < 60 && !landed; ++i) landed = frame(drop, map);
      ASSERT_TRUE(landed);
      EXPECT_DOUBLE_EQ(drop->y, 128 - 8);
      EXPECT_EQ(drop->velocity.y, 0);
      EXPECT_TRUE(drop->isTouching(FlxObject::FLOOR));
    }
  }
}

TEST_F(CollisionTest, AWallStopsHorizontalMotionButFloorSeamsDoNot) {
  // The wall is column 10, with its left edge at x = 160, and the floor's top is at y = 48, so the
  // body starts exactly on the floor.
  FlxTilemap* map = mapOf({"..........#", "..........#", "..........#", "###########"});
  FlxObject* jim = body(2, 48 - 30);
  jim->acceleration.y = GRAVITY;
  jim->velocity.x = 200;
  double before = jim->x;
  // Walking over the seams between floor tiles keeps the speed.
  for (int i = 0; i < 20; ++i) {
    // Twenty frames at 200 px/s cover about 67 px, which crosses several seams but leaves the
    // body's right edge near 85, short of the wall.
    frame(jim, map);
    ASSERT_DOUBLE_EQ(jim->velocity.x, 200) << "frame " << i;
    ASSERT_GT(jim->x, before);
    before = jim->x;
  }
  // Still pushing right at the wall, frame after frame.
  for (int i = 0; i < 60; ++i) {
    // Hitting the wall zeroes the speed, so it is set again before each frame, as a held key would
    // do.
    jim->velocity.x = 200;
    frame(jim, map);
  }
  EXPECT_DOUBLE_EQ(jim->x + jim->width, 160);
  EXPECT_EQ(jim->velocity.x, 0);
  EXPECT_TRUE(jim->isTouching(FlxObject::RIGHT));
  EXPECT_TRUE(jim->isTouching(FlxObject::FLOOR));
  EXPECT_DOUBLE_EQ(jim->y, 48 - 30);
}

TEST_F(CollisionTest, AJumpIntoACeilingStopsTheRise) {
  // The ceiling's underside is at y = 16 and the floor's top at 96. From y = 66 the body must rise
  // 50 px, and a start at 400 px/s against this gravity could carry it about 127 px.
  FlxTilemap* map = mapOf({"####", "....", "....", "....", "....", "....", "####"});
  FlxObject* jim = body(16, 96 - 30);
  jim->acceleration.y = GRAVITY;
  jim->velocity.y = -400;
  bool hit = false;
  // The loop stops on the frame of contact because gravity would give the body a downward speed
  // again on the next one.
  for (int i = 0; i < 30 && !hit; ++i) {
    frame(jim, map);
    hit = jim->isTouching(FlxObject::CEILING);
  }
  ASSERT_TRUE(hit);
  EXPECT_DOUBLE_EQ(jim->y, 16);
  EXPECT_EQ(jim->velocity.y, 0);
}

TEST_F(CollisionTest, AMapWithCollisionsOffOrEmptyCellsStopsNothing) {
  FlxTilemap* solid = mapOf({"....", "####"});
  FlxTilemap* ghost = mapOf({"....", "####"});
  ghost->allowCollisions = FlxObject::NONE;
  FlxTilemap* empty = mapOf({"....", "...."});
  for (FlxTilemap* map : {ghost, empty}) {
    FlxObject* drop = body(0, 0, 8, 8);
    drop->velocity.y = 600;
    bool any = false;
    // frame() stands left of the || so that it still runs after a contact; the other way round,
    // the body would stop moving.
    for (int i = 0; i < 6; ++i) any = frame(drop, map) || any;
    EXPECT_FALSE(any);
    // Six frames at 10 px each make 60; the tolerance allows for rounding in the repeated sums.
    EXPECT_NEAR(drop->y, 60, 1e-9);
  }
  // The same fall onto the solid map is the control: its floor top is at 16, so the 8 px body
  // stops at 8.
  FlxObject* drop = body(0, 0, 8, 8);
  drop->velocity.y = 600;
  for (int i = 0; i < 6; ++i) frame(drop, solid);
  EXPECT_DOUBLE_EQ(drop->y, 8);
}

TEST_F(CollisionTest, OneWayTilesOnlyStopWhatComesFromAbove) {
  FlxTilemap* map = mapOf({"....", "....", "####", "....", "...."});
  // Index 1 is what mapOf gives each '#', so this changes the whole platform, which spans y = 32
  // to 48.
  map->setTileProperties(1, FlxObject::UP);
  FlxObject* rising = body(16, 64, 8, 8);
  rising->velocity.y = -300;
  for (int i = 0; i < 10; ++i) frame(rising, map);
  // At 5 px a frame, ten frames lift the body from 64 to 14, clear through the platform; being
  // stopped below it would leave y at 48.
  EXPECT_LT(rising->y, 16);
  FlxObject* falling = body(16, 0, 8, 8);
  falling->velocity.y = 300;
  for (int i = 0; i < 10; ++i) frame(falling, map);
  EXPECT_DOUBLE_EQ(falling->y, 32 - 8);
}

TEST_F(CollisionTest, SeparatingTwoObjects) {
  struct Case {
    const char* name;
    bool immovable2;
    // The mover's starting speed, then the speeds expected of the mover and the block after
    // separation.
    double v1, expected1, expected2;
  };
  const Case cases[] = {
      {"against an immovable block", true, 120, 0, 0},
      {"equal masses, no bounce, share the speed", false, 120, 60, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlxObject* mover = body(0, 0, 10, 10);
    FlxObject* block = body(12, 0, 10, 10);
    block->immovable = c.immovable2;
    mover->velocity.x = c.v1;
    mover->update(STEP);  // 2 px on: 0 px into the block
    mover->update(STEP);  // 2 more: 2 px into it
    block->update(STEP);
    ASSERT_TRUE(FlxObject::separate(mover, block));
    EXPECT_DOUBLE_EQ(mover->velocity.x, c.expected1);
    EXPECT_DOUBLE_EQ(block->velocity.x, c.expected2);
    // The 2 px overlap must be gone exactly; how it is split between the two is left open.
    EXPECT_DOUBLE_EQ(block->x - (mover->x + mover->width), 0);
    EXPECT_TRUE(mover->isTouching(FlxObject::RIGHT));
    EXPECT_TRUE(block->isTouching(FlxObject::LEFT));
  }
}

// Records every notify call as (first, second).
struct Calls {
  std::vector<std::pair<FlxObject*, FlxObject*>> pairs;
  FlxG::NotifyCallback recorder() {
    // The callback holds a pointer to this object, so the object must outlive it. Calls add to the
    // same list until a test clears it.
    return [this](FlxObject* a, FlxObject* b) { pairs.emplace_back(a, b); };
  }
};

TEST_F(CollisionTest, OverlapOfNestedGroupsCallsEachPairOnceAndSkipsMembersThatDoNotTakePart) {
  FlxObject* hero = body(0, 0, 10, 10);
  FlxObject* near1 = body(5, 5, 10, 10);
  FlxObject* near2 = body(-4, -4, 10, 10);
  FlxObject* far = body(100, 100, 10, 10);
  // The dead, ghost and removed bodies all lie over the hero, so only their state can keep them
  // out of the result; far is the one left out by position.
  FlxObject* dead = body(1, 1, 10, 10);
  dead->kill();
  FlxObject* ghost = body(2, 2, 10, 10);
  ghost->allowCollisions = FlxObject::NONE;
  auto* inner = FlxG::make<FlxGroup>();
  auto* outer = FlxG::make<FlxGroup>();
  inner->add(near2);
  inner->add(dead);
  inner->add(far);
  outer->add(near1);
  outer->add(ghost);
  outer->add(inner);
  FlxObject* removed = body(3, 3, 4, 4);
  outer->add(removed);
  outer->remove(removed);  // leaves an empty slot
  Calls calls;
  EXPECT_TRUE(FlxG::overlap(hero, outer, calls.recorder()));
  // The order counts too: near1 is a direct member of outer, while near2 is reached through inner,
  // which was added later.
  EXPECT_EQ(calls.pairs, (std::vector<std::pair<FlxObject*, FlxObject*>>{{hero, near1}, {hero, near2}}));

  // The same group reached twice counts once.
  auto* twice = FlxG::make<FlxGroup>();
  // inner is now reached directly and again through outer, so near2 would be reported twice
  // without the check for repeats.
  twice->add(inner);
  twice->add(outer);
  calls.pairs.clear();
  FlxG::overlap(hero, twice, calls.recorder());
  EXPECT_EQ(calls.pairs.size(), 2u);

  // A group against itself: each overlapping pair once, never an object with itself.
  auto* all = FlxG::make<FlxGroup>();
  for (FlxObject* o : {hero, near1, near2, far}) all->add(o);
  calls.pairs.clear();
  // A null second argument means the first group is tested against itself. near1 and near2 share
  // just a 1 px corner, from 5 to 6 on both axes, which is enough to count.
  EXPECT_TRUE(FlxG::overlap(all, nullptr, calls.recorder()));
  EXPECT_EQ(calls.pairs, (std::vector<std::pair<FlxObject*, FlxObject*>>{{hero, near1}, {hero, near2}, {near1, near2}}));
}

TEST_F(CollisionTest, TheProcessCallbackDecidesWhetherAPairCounts) {
  FlxObject* a = body(0, 0, 10, 10);
  FlxObject* b = body(5, 0, 10, 10);
  FlxObject* c = body(0, 5, 10, 10);
  auto* group = FlxG::make<FlxGroup>();
  group->add(b);
  group->add(c);
  Calls calls;
  int asked = 0;
  const auto onlyB = [&](FlxObject*, FlxObject* other) {
    ++asked;
    return other == b;
  };
  EXPECT_TRUE(FlxG::overlap(a, group, calls.recorder(), onlyB));
  // b and c also overlap each other, but they are on the same side of the query, so only their
  // pairs with a are put to the callback.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(calls.pairs, (std::vector<std::pair<FlxObject*, FlxObject*>>{{a, b}}));
  // The boxes still overlap, yet the result is false because every pair is refused.
  EXPECT_FALSE(FlxG::overlap(a, group, calls.recorder(), [](FlxObject*, FlxObject*) { return false; }));
  EXPECT_FALSE(FlxG::overlap(a, body(50, 50, 1, 1), calls.recorder()));
}

TEST_F(CollisionTest, OverlapWithATileMapNamesTheMapAndCountsOnlySolidTiles) {
  FlxTilemap* map = mapOf({"#...", "...."});
  FlxObject* onTile = body(4, 4, 4, 4);
  // This body lies inside the map's 64x32 area but over an empty cell, so a test of the map's
  // outer box alone would wrongly report it.
  FlxObject* onEmpty = body(40, 20, 4, 4);
  auto* both = FlxG::make<FlxGroup>();
  both->add(onTile);
  both->add(onEmpty);
  Calls calls;
  EXPECT_TRUE(FlxG::overlap(both, map, calls.recorder()));
  EXPECT_EQ(calls.pairs, (std::vector<std::pair<FlxObject*, FlxObject*>>{{onTile, map}}));
}

TEST_F(CollisionTest, AnObjectRetiredByACallbackTakesNoFurtherPart) {
  FlxObject* arrow = body(0, 0, 10, 10);
  auto* targets = FlxG::make<FlxGroup>();
  targets->add(body(2, 2, 10, 10));
  targets->add(body(4, 4, 10, 10));
  Calls calls;
  const auto retire = [&](FlxObject* a, FlxObject* b) {
    calls.pairs.emplace_back(a, b);
    // Both targets overlap the arrow, so the second would be reported too if the kill were not
    // noticed during the query.
    a->kill();
  };
  EXPECT_TRUE(FlxG::overlap(arrow, targets, retire));
  EXPECT_EQ(calls.pairs.size(), 1u);
}

TEST_F(CollisionTest, ObjectsOutsideTheWorldBoundsTakeNoPart) {
  FlxObject* a = body(500, 500, 10, 10);
  FlxObject* b = body(505, 505, 10, 10);
  // The pair overlaps throughout; only the bounds change, first ending at 400, short of both
  // bodies, then reaching 1000 and taking them in.
  FlxG::worldBounds.set(0, 0, 400, 400);
  EXPECT_FALSE(FlxG::overlap(a, b));
  FlxG::worldBounds.set(0, 0, 1000, 1000);
  EXPECT_TRUE(FlxG::overlap(a, b));
}

}  // namespace
