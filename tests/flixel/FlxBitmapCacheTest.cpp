/*
 * Checks who shares a cached picture and how long it lives. Pictures are added by key, made by
 * colour and size or loaded by asset path; a repeated request must return the same entry unless a
 * unique one is asked for. Further tests follow the use count that sprites keep on an entry and
 * the clearing that spares used or persistent entries. The last test checks that textures are made
 * when pictures are cached, before a frame needs them. Some tests use a local cache, others the
 * engine's global one.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "flixel/FlxBitmapCache.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "lime/Renderer.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"

namespace {

using flixel::FlxBitmapCache;
using flixel::FlxG;
using flixel::FlxGraphic;

// Each call makes a new 3x2 bitmap, so two calls with the same colour still give different
// objects.
std::shared_ptr<openfl::BitmapData> filled(std::uint32_t argb) {
  return std::make_shared<openfl::BitmapData>(3, 2, true, argb);
}

TEST(FlxBitmapCacheTest, AKeyAlreadyCachedKeepsItsEntry) {
  FlxBitmapCache cache;
  FlxGraphic* first = cache.add(filled(0xFFFF0000), false, "k");
  FlxGraphic* again = cache.add(filled(0xFF00FF00), false, "k");
  EXPECT_EQ(again, first);
  // The second add offered green under the same key; the pixel is still red, so the first bitmap
  // was kept.
  EXPECT_EQ(first->bitmap()->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(cache.get("k"), first);
  EXPECT_TRUE(cache.checkCache("k"));
  EXPECT_FALSE(cache.checkCache("other"));
  EXPECT_EQ(cache.addGraphic(std::make_unique<FlxGraphic>("k", filled(0))), first);
}

TEST(FlxBitmapCacheTest, UniqueEntriesGetTheirOwnPixelsAndKeys) {
  FlxBitmapCache cache;
  auto bitmap = filled(0xFF0000FF);
  FlxGraphic* shared = cache.add(bitmap, false, "pic");
  FlxGraphic* own = cache.add(bitmap, true, "pic");
  ASSERT_NE(own, shared);
  EXPECT_NE(own->key(), "pic");
  EXPECT_NE(own->bitmap(), bitmap.get());
  // Writing to the unique entry and then reading the source shows that the pixels were copied, not
  // shared.
  own->bitmap()->setPixel32(0, 0, 0xFFFFFFFF);
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(cache.add(bitmap), shared) << "no key: the entry of the same bitmap";
}

TEST(FlxBitmapCacheTest, CreateSharesByColourAndSizeUnlessUnique) {
  FlxBitmapCache cache;
  FlxGraphic* a = cache.create(4, 4, 0xFF112233);
  EXPECT_EQ(cache.create(4, 4, 0xFF112233), a);
  EXPECT_NE(cache.create(4, 5, 0xFF112233), a);
  EXPECT_NE(cache.create(4, 4, 0xFF112233, true), a);
  EXPECT_EQ(a->bitmap()->getPixel32(3, 3), 0xFF112233u);
  FlxGraphic* bad = cache.create(-1, 4, 0xFF000000);
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->width(), 0) << "a bad size gives an empty picture";
}

TEST(FlxBitmapCacheTest, ClearCacheKeepsPersistentAndUsedEntries) {
  FlxBitmapCache cache;
  FlxGraphic* kept = cache.create(1, 1, 0xFF000001);
  kept->persist = true;
  FlxGraphic* used = cache.create(1, 1, 0xFF000002);
  // One user is enough to keep an entry. Only the third picture has neither a user nor the persist
  // mark, so two remain.
  used->useCount = 1;
  cache.create(1, 1, 0xFF000003);
  cache.clearCache();
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.get(kept->key()), kept);
  EXPECT_EQ(cache.get(used->key()), used);
  const auto generation = cache.generation();
  cache.reset();
  // A reset drops persistent and used entries too, and the changed generation lets a holder of an
  // old pointer notice it.
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_NE(cache.generation(), generation);
}

TEST(FlxBitmapCacheTest, SpritesCountThemselvesAsUsers) {
  FlxG::reset();
  FlxGraphic* graphic = FlxG::bitmap.create(2, 2, 0xFFABCDEF);
  {
    flixel::FlxSprite a;
    flixel::FlxSprite b;
    a.loadGraphic(graphic);
    // The same size and colour as the picture created above, so b finds that entry and becomes its
    // second user.
    b.makeGraphic(2, 2, 0xFFABCDEF);
    EXPECT_EQ(b.graphic(), graphic);
    EXPECT_EQ(graphic->useCount, 2);
    b.destroy();
    EXPECT_EQ(graphic->useCount, 1);
    FlxG::bitmap.clearCache();
    EXPECT_EQ(FlxG::bitmap.get(graphic->key()), graphic);
  }
  // The closing brace destroyed a, which gave up the last use.
  EXPECT_EQ(graphic->useCount, 0);
  // The key is copied first because clearCache removes the entry, after which the graphic pointer
  // must not be read.
  const std::string key = graphic->key();
  FlxG::bitmap.clearCache();
  EXPECT_EQ(FlxG::bitmap.get(key), nullptr);
  FlxG::reset();
}

TEST(FlxBitmapCacheTest, AssetsAreCachedByPathAndMissingOnesGiveNull) {
  testsupport::Harness h;
  h.addImage("test/dot.png", {1, 1, {0xFF336699}});
  FlxGraphic* dot = FlxG::bitmap.fromAssetKey("test/dot.png");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->key(), "test/dot.png");
  EXPECT_EQ(dot->bitmap()->getPixel32(0, 0), 0xFF336699u);
  EXPECT_EQ(FlxG::bitmap.fromAssetKey("test/dot.png"), dot);
  EXPECT_NE(FlxG::bitmap.fromAssetKey("test/dot.png", true), dot);
  // Keeps anything the failed lookup prints out of the test's output; the captured text is not
  // compared.
  testing::internal::CaptureStdout();
  EXPECT_EQ(FlxG::bitmap.fromAssetKey("test/none.png"), nullptr);
  testing::internal::GetCapturedStdout();
}

// Pictures cached while a game is shown get their texture then, so that a screen's
// first frames make none.
TEST(FlxBitmapCacheTest, PicturesCachedWhileAGameIsShownGetTheirTextureAtOnce) {
  testsupport::Harness h;
  FlxG::mouse.visible = false;
  lime::Renderer& renderer = h.renderer();
  h.draw();
  // Counted after one draw, so textures the running game already needed are part of the baseline.
  const std::size_t before = renderer.textureCount();
  auto* made = FlxG::make<flixel::FlxSprite>(10, 10);
  made->makeGraphic(4, 4, 0xFF00FF00);
  auto* loaded = FlxG::make<flixel::FlxSprite>(20, 10, "assets/images/arrow.png");
  FlxGraphic* added = FlxG::bitmap.add(filled(0xFFFF0000), false, "added");
  // One texture each for the made, the loaded and the added picture, before the sprites join the
  // state or anything is drawn.
  EXPECT_EQ(renderer.textureCount(), before + 3);
  FlxG::state->add(made);
  FlxG::state->add(loaded);
  h.draw();
  EXPECT_EQ(renderer.textureCount(), before + 3) << "the frame made no texture";
  EXPECT_EQ(h.pixel(11, 11), 0x00FF00u);
  // Asking for the texture returns one that exists already, so the count below stays the same.
  EXPECT_NE(added->texture(renderer), nullptr);
  EXPECT_EQ(renderer.textureCount(), before + 3);
}

}  // namespace
