// A level's frame on the fast drawing paths allocates nothing once it runs: flattened
// tile layers, a backdrop band, left-facing animated sprites drawn from a mirrored sheet,
// rotated sprites and particles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTileblock.h"
#include "flixel/FlxTilemap.h"
#include "flixel/FlxTypedEmitter.h"
#include "flixel/addons/tiled/TiledMap.h"
#include "support/AllocationCount.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;

// A screen that puts those drawing paths to work together. It keeps the result of flatten and the
// walkers so that the test can check the paths were really taken.
class LevelLikeState : public flixel::FlxState {
 public:
  void create() override {
    auto* band = make<flixel::FlxTileblock>(0, 300, 3200, 116);
    band->loadTiles("assets/images/mountains.png", 256, 116, 0);
    band->scrollFactor.set(0.4, 0);
    add(band);
    const flixel::addons::TiledMap map("assets/maps/level1_map.tmx");
    std::vector<flixel::FlxTilemap*> layers;
    // A layer that the map lacks, or that is no tile layer, casts to null and is skipped, so
    // flatten below gets only the layers that were found.
    for (const char* name : {"back", "mid", "front", "collide"}) {
      const auto* layer = dynamic_cast<const flixel::addons::TiledTileLayer*>(map.getLayer(name));
      if (layer == nullptr) continue;
      auto* tiles = make<flixel::FlxTilemap>();
      tiles->loadMapFromArray(layer->tileArray, layer->width, layer->height, "assets/maps/level1_tiles.png", 16, 16,
                              flixel::FlxTilemapAutoTiling::OFF, 1);
      add(tiles);
      layers.push_back(tiles);
    }
    flattened = flixel::FlxTilemap::flatten(layers);
    for (int i = 0; i < 6; ++i) {
      auto* walker = make<flixel::FlxSprite>(100.0 + i * 90, 420);
      walker->loadGraphic("assets/images/enemy.png", true, 14, 30);
      walker->animation.add("walk", {0, 1, 2, 3}, 10, true);
      walker->animation.play("walk");
      // Even walkers get a negative x scale and so face left, the way they move. walkers[0] is one
      // of them, which is why the test asks that one for its mirrored sheet.
      walker->scale.x = i % 2 == 0 ? -1 : 1;
      walker->velocity.x = i % 2 == 0 ? -10 : 10;
      add(walker);
      walkers.push_back(walker);
    }
    for (int i = 0; i < 20; ++i) {
      auto* arrow = make<flixel::FlxSprite>(50.0 + i * 30, 200, "assets/images/arrow.png");
      arrow->angularVelocity = 90;
      // True for 0, 3, 6 and so on up to 18: seven of the twenty arrows are flipped while they
      // rotate.
      arrow->flipX = i % 3 == 0;
      add(arrow);
    }
    auto* smoke = make<flixel::FlxTypedEmitter<flixel::FlxParticle>>(400, 450, 100);
    smoke->loadParticles("assets/images/smoke_Particle.png", 100);
    smoke->lifespan.set(1);
    // A stream, not a burst: one particle every 0.01 s with a life of 1 s keeps about 100 alive,
    // the number loaded above.
    smoke->start(false, 0.01, 0);
    add(smoke);
    FlxG::camera->scroll.set(700, 20);
  }

  int flattened = 0;
  std::vector<flixel::FlxSprite*> walkers;
};

TEST(LevelDrawAllocationTest, AFrameOfFlattenedLayersAndLeftFacingSpritesAllocatesNothing) {
  testsupport::Harness harness([] { return std::make_unique<LevelLikeState>(); });
  FlxG::mouse.visible = false;
  auto* const state = harness.state<LevelLikeState>();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->flattened, 1);
  for (int i = 0; i < 30; ++i) harness.frame();  // pools fill, mirrored sheets are made
  // Without a mirrored sheet by now, the count below would say nothing about the mirrored path.
  ASSERT_NE(state->walkers[0]->graphic()->mirror(), nullptr);
  // Only what happens inside the lambda is counted, so allocations of the first 30 frames do not
  // matter.
  EXPECT_EQ(testsupport::allocationsDuring([&] {
              for (int i = 0; i < 120; ++i) {
                harness.game().step();
                harness.draw();
              }
            }),
            0);
}

}  // namespace
