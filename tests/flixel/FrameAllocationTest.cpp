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
#include "flixel/FlxTimer.h"
#include "flixel/FlxTween.h"
#include "support/Harness.h"
#include "support/AllocationCounter.h"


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
  EXPECT_EQ(testsupport::allocationsDuring([&] {
              for (int i = 0; i < 120; ++i) {
                harness.game().step();
                harness.draw();
              }
            }),
            0);
  EXPECT_GE(hooked, 120);
}

// A level's per-hit effects: every few steps an arrow-like fade (a tween whose completion
// callback captures two pointers), a timer, a tween of two fields, and cancels through
// handles kept from earlier hits, which by then may be stale.
class EffectsState : public flixel::FlxState {
 public:
  static constexpr int SPRITES = 8;

  void create() override {
    for (int i = 0; i < SPRITES; ++i) {
      sprites[i] = make<flixel::FlxSprite>(i * 40.0, 100.0);
      sprites[i]->makeGraphic(8, 8, 0xFFFFFFFF);
      add(sprites[i]);
    }
  }
  void update(double elapsed) override {
    flixel::FlxState::update(elapsed);
    ++steps;
    const int slot = steps % SPRITES;
    flixel::FlxSprite* const sprite = sprites[slot];
    if (steps % 3 == 0) {
      sprite->revive();
      sprite->alpha = 1;
      fades[slot] = flixel::FlxTween::tween(&sprite->alpha, 0, 0.2,
                                            {.ease = flixel::FlxEase::elasticIn,
                                             .onComplete = [this, sprite](flixel::FlxTween&) {
                                               sprite->kill();
                                               ++fadesDone;
                                             }});
    }
    if (steps % 4 == 0) timers[slot] = flixel::FlxTimer::start(0.1, [this](flixel::FlxTimer&) { ++ticks; });
    if (steps % 5 == 0) flixel::FlxTween::tween({{&sprite->x, sprite->x + 4}, {&sprite->y, 90.0}}, 0.15);
    if (steps % 7 == 0) {
      fades[(slot + 3) % SPRITES]->cancel();
      timers[(slot + 5) % SPRITES]->cancel();
    }
  }

  flixel::FlxSprite* sprites[SPRITES] = {};
  flixel::FlxTween::Handle fades[SPRITES];
  flixel::FlxTimer::Handle timers[SPRITES];
  int steps = 0;
  int fadesDone = 0;
  int ticks = 0;
};

TEST(FrameAllocationTest, StartingAndCancellingTimersAndTweensAllocatesNothing) {
  testsupport::Harness harness([] { return std::make_unique<EffectsState>(); });
  auto* const state = harness.state<EffectsState>();
  ASSERT_NE(state, nullptr);
  for (int i = 0; i < 60; ++i) harness.frame();  // the pools fill
  const int fadesBefore = state->fadesDone;
  const int ticksBefore = state->ticks;
  EXPECT_EQ(testsupport::allocationsDuring([&] {
              for (int i = 0; i < 240; ++i) {
                harness.game().step();
                harness.draw();
              }
            }),
            0);
  EXPECT_GT(state->fadesDone - fadesBefore, 40) << "fades ran to the end while counted";
  EXPECT_GT(state->ticks - ticksBefore, 30) << "timers ran while counted";
}

}  // namespace
