// Once a screen runs, an update step and a draw allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "support/Harness.h"
#include "support/AllocationCounter.h"

using testsupport::allocationCount;
using testsupport::allocationCounting;

namespace {

using flixel::FlxG;

// A screen like a level: a tile map, animated sprites moving under gravity in a
// group, and a camera following one of them.
class BusyState : public flixel::FlxState {
 public:
  void create() override {
    std::vector<int> cells(100 * 40, 0);
    for (int x = 0; x < 100; ++x) cells[static_cast<std::size_t>(39) * 100 + x] = 1 + x % 8;
    auto* map = make<flixel::FlxTilemap>();
    map->loadMapFromArray(cells, 100, 40, "assets/maps/level1_tiles.png", 16, 16);
    add(map);
    auto* group = make<flixel::FlxGroup>();
    for (int i = 0; i < 40; ++i) {
      auto* sprite = make<flixel::FlxSprite>(i * 30.0, 100.0);
      sprite->loadGraphic("assets/images/enemy.png", true, 14, 30);
      sprite->animation.add("walk", {0, 1, 2, 3}, 10, true);
      sprite->animation.play("walk");
      sprite->velocity.set(20, 0);
      sprite->acceleration.y = 100;
      sprite->angle = i * 9.0;
      group->add(sprite);
    }
    add(group);
    FlxG::camera->follow(static_cast<flixel::FlxObject*>(group->members[5]), flixel::FlxCameraFollowStyle::PLATFORMER);
  }
};

TEST(FrameAllocationTest, StepsAndDrawsOfARunningScreenAllocateNothing) {
  testsupport::Harness harness([] { return std::make_unique<BusyState>(); });
  int hooked = 0;
  FlxG::signals.preUpdate.add([&hooked] { ++hooked; });  // as the game's input hook is
  for (int i = 0; i < 30; ++i) harness.frame();  // caches, textures and buffers settle
  allocationCount = 0;
  allocationCounting = true;
  for (int i = 0; i < 120; ++i) {
    harness.game().step();
    harness.draw();
  }
  allocationCounting = false;
  EXPECT_EQ(allocationCount.load(), 0);
  EXPECT_GE(hooked, 120);
}

}  // namespace
