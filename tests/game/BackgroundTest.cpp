/*
 * Checks the backdrop that Background puts on the current screen: a fixed gradient with six tinted
 * bands of one picture in front of it. build() makes a backdrop, after which the tests inspect the
 * screen's members, the picture cache under the keys from tintKeys(), or the drawn pixels. The
 * real mountains picture serves for layout and caching, a small made-up patch for exact colour
 * sums. Bad offsets, colours and pictures are covered too: the part that fails is left out and the
 * other is still built.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTileblock.h"
#include "lime/Image.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"
#include "tovrel/Background.h"

namespace {

using flixel::FlxG;
using flixel::FlxTileblock;
using testsupport::Harness;
using tovrel::Background;

constexpr const char* MOUNTAINS = "assets/images/mountains.png";
constexpr const char* PATCH = "test/patch.png";

// The six band tints' keys of `picture`: opaque greys 0x33, 0x4D, 0x66, 0x80, 0x99 and
// 0xB3 written as signed 32-bit numbers.
std::vector<std::string> tintKeys(const std::string& picture) {
  // The keys stand in band order, so index n belongs to band n. 0xFF333333 read as a signed number
  // is 0x333333 - 0x1000000 = -13421773, which makes the first key end in "_color=-13421773".
  std::vector<std::string> keys;
  for (const char* number : {"-13421773", "-11711155", "-10066330", "-8355712", "-6710887", "-5000269"})
    keys.push_back(picture + "_color=" + number);
  return keys;
}

// A 256x116 picture: the left half opaque (200, 100, 30), the right half the same at alpha 0x80.
lime::Image patch() {
  lime::Image image{256, 116, std::vector<std::uint32_t>(256 * 116)};
  // Two alpha values in one picture let a single tinted copy show both that the colour is scaled
  // and what becomes of the alpha.
  for (int y = 0; y < 116; ++y)
    for (int x = 0; x < 256; ++x) image.pixels[std::size_t(y) * 256 + x] = (x < 128 ? 0xFF000000u : 0x80000000u) | 0xC8641E;
  return image;
}

class BackgroundTest : public ::testing::Test {
 protected:
  // Hides the mouse pointer, as several tests compare exact screen pixels, and registers the patch
  // under its name before a test asks for it.
  void SetUp() override {
    FlxG::mouse.visible = false;
    h.addImage(PATCH, patch());
  }

  // The current screen's members of type T, in order.
  template <class T>
  std::vector<T*> membersOf() const {
    // The cast also accepts classes derived from T, so asking for a base class would return more
    // than the objects of exactly that type.
    std::vector<T*> found;
    for (flixel::FlxBasic* member : FlxG::state->members) {
      if (auto* t = dynamic_cast<T*>(member)) found.push_back(t);
    }
    return found;
  }
  std::vector<FlxTileblock*> bands() const { return membersOf<FlxTileblock>(); }

  // The default colours are the ones the pixel checks expect: 0x3A6FC4 in the top row and 0xE0E4EE
  // in the bottom row.
  Background* build(const std::string& picture, int offset, int baseOffset, const std::string& g1 = "#ff3a6fc4",
                    const std::string& g2 = "#ffe0e4ee") {
    return FlxG::make<Background>(picture, offset, baseOffset, g1, g2);
  }

  Harness h;
};

TEST_F(BackgroundTest, GradientThenSixBandsStackedFromTheBottomWithTheirParallax) {
  Background* background = build(MOUNTAINS, 24, 150);
  // The Background object adds its pieces to the screen but is not a member itself, so the length
  // below is one gradient plus six bands.
  EXPECT_FALSE(FlxG::state->contains(background));
  ASSERT_EQ(FlxG::state->length, 7);
  auto* sky = dynamic_cast<flixel::FlxSprite*>(FlxG::state->members[0]);
  ASSERT_NE(sky, nullptr);
  // A band would pass the cast to FlxSprite as well, so this second cast is what tells the
  // gradient from a band.
  EXPECT_EQ(dynamic_cast<FlxTileblock*>(sky), nullptr) << "the gradient comes first";
  EXPECT_EQ(sky->width, 800);
  EXPECT_EQ(sky->height, 600);
  EXPECT_EQ(sky->y, 0);
  EXPECT_EQ(sky->scrollFactor.x, 0);
  EXPECT_EQ(sky->scrollFactor.y, 0);

  const std::vector<FlxTileblock*> made = bands();
  ASSERT_EQ(made.size(), 6u);
  // Band n lies at 600 - (5 - n) * offset - base. With 24 and 150, band 0 is at 600 - 120 - 150 =
  // 330 and band 5 at 600 - 150 = 450.
  const int expectedY[] = {330, 354, 378, 402, 426, 450};
  const double expectedFactor[] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
  const std::vector<std::string> keys = tintKeys(MOUNTAINS);
  for (std::size_t n = 0; n < 6; ++n) {
    SCOPED_TRACE("band " + std::to_string(n));
    EXPECT_EQ(FlxG::state->members[n + 1], made[n]) << "bands follow in order 0 to 5";
    EXPECT_EQ(made[n]->x, 0);
    EXPECT_EQ(made[n]->y, expectedY[n]);
    EXPECT_EQ(made[n]->width, 3200);
    EXPECT_EQ(made[n]->height, 116);
    // 3200 / 256 is 12.5, so 13 tiles are needed to cover the band, while its width stays 3200.
    EXPECT_EQ(made[n]->widthInTiles, 13);
    EXPECT_EQ(made[n]->heightInTiles, 1);
    // Tenths have no exact binary form, so the factor is compared with a tolerance.
    EXPECT_NEAR(made[n]->scrollFactor.x, expectedFactor[n], 1e-12);
    EXPECT_EQ(made[n]->scrollFactor.y, 0);
    ASSERT_NE(made[n]->graphic(), nullptr);
    EXPECT_EQ(made[n]->graphic()->key(), keys[n]);
  }
}

TEST_F(BackgroundTest, BandHeightsFollowOffsetAndBase) {
  struct Case {
    int offset, baseOffset;
    std::vector<int> y;
  };
  // A zero offset puts the bands at one height, a positive one steps them down the screen and a
  // negative one up. For -20 and 100, band 0 is at 600 + 100 - 100 = 600 and band 5 at 500.
  for (const Case& c : {Case{0, 150, {450, 450, 450, 450, 450, 450}}, Case{10, 0, {550, 560, 570, 580, 590, 600}},
                        Case{-20, 100, {600, 580, 560, 540, 520, 500}}}) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + " base " + std::to_string(c.baseOffset));
    for (int n = 0; n < 6; ++n) EXPECT_EQ(Background::bandY(n, c.offset, c.baseOffset), c.y[std::size_t(n)]) << n;
  }
}

TEST_F(BackgroundTest, HostileOffsetsCannotOverflowTheBandPositions) {
  const int limit = int(Background::BAND_Y_LIMIT);
  struct Case {
    int offset, baseOffset;
    int band0, band5;
  };
  // Band 0 rises by offset * 5 + base, band 5 by base alone.
  for (const Case c : {Case{INT_MAX, 0, -limit, 600}, Case{INT_MIN, 0, limit, 600}, Case{0, INT_MIN, limit, limit},
                       Case{0, INT_MAX, -limit, -limit}, Case{INT_MAX, INT_MAX, -limit, -limit},
                       Case{INT_MIN, INT_MAX, limit, -limit}, Case{400000, -1000, -limit, 1600}}) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + " base " + std::to_string(c.baseOffset));
    EXPECT_EQ(Background::bandY(0, c.offset, c.baseOffset), c.band0);
    EXPECT_EQ(Background::bandY(5, c.offset, c.baseOffset), c.band5);
    for (int n = 0; n < 6; ++n) {
      const int y = Background::bandY(n, c.offset, c.baseOffset);
      EXPECT_GE(y, -limit);
      EXPECT_LE(y, limit);
    }
  }
  // A whole backdrop from such values still builds and draws.
  build(PATCH, INT_MAX, INT_MIN);
  ASSERT_EQ(bands().size(), 6u);
  h.frame();
  EXPECT_EQ(h.pixel(400, 0), 0x3A6FC4u);
}

TEST_F(BackgroundTest, TintedCopiesAreCachedUnderTheirColourKeys) {
  build(PATCH, 24, 150);
  const std::vector<std::string> keys = tintKeys(PATCH);
  // Each channel of (200, 100, 30) times grey / 255, truncated; alpha kept.
  struct Case {
    std::size_t band;
    std::uint32_t left, right;
  };
  // Band 0 has grey 0x33 = 51, a fifth of 255: 200, 100 and 30 become 40, 20 and 6, which is
  // 0x281406. Band 1 has 77 and shows the truncation, as 200 * 77 / 255 = 60.39 gives 60 = 0x3C.
  for (const Case c : {Case{0, 0xFF281406, 0x80281406}, Case{1, 0xFF3C1E09, 0x803C1E09}, Case{3, 0xFF64320F, 0x8064320F},
                       Case{5, 0xFF8C4615, 0x808C4615}}) {
    SCOPED_TRACE("band " + std::to_string(c.band));
    const flixel::FlxGraphic* copy = FlxG::bitmap.get(keys[c.band]);
    ASSERT_NE(copy, nullptr);
    // The first and the last pixel of the picture lie in its opaque and its half-transparent half.
    EXPECT_EQ(copy->bitmap()->getPixel32(0, 0), c.left);
    EXPECT_EQ(copy->bitmap()->getPixel32(255, 115), c.right);
  }
  EXPECT_EQ(FlxG::bitmap.get(PATCH)->bitmap()->getPixel32(0, 0), 0xFFC8641Eu) << "the source stays untouched";
}

TEST_F(BackgroundTest, BakeColorsScalesAlphaToo) {
  Background* background = build(PATCH, 24, 150);
  // Red stays 200, green becomes 100 * 128 / 255 = 50 and blue 0. The alpha is halved and
  // truncated, 255 to 127 = 0x7F and 0x80 to 0x40. The key holds the picture and the colour but
  // not the alpha factor.
  const std::string key = background->bakeColors(0xFFFF8000, PATCH, 0.5);
  EXPECT_EQ(key, std::string(PATCH) + "_color=-32768");
  const flixel::FlxGraphic* copy = FlxG::bitmap.get(key);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->bitmap()->getPixel32(0, 0), 0x7FC83200u);
  EXPECT_EQ(copy->bitmap()->getPixel32(200, 0), 0x40C83200u);
  // A picture that is not in the cache gives an empty key, and no entry is left behind under the
  // key it would have had.
  EXPECT_EQ(background->bakeColors(0xFFFFFFFF, "test/not-cached.png"), "");
  EXPECT_EQ(FlxG::bitmap.get("test/not-cached.png_color=-1"), nullptr);
}

TEST_F(BackgroundTest, BuildingTheSameBackdropAgainKeepsTheCachedCopies) {
  build(MOUNTAINS, 24, 150);
  const std::vector<std::string> keys = tintKeys(MOUNTAINS);
  std::vector<const flixel::FlxGraphic*> first;
  for (const std::string& key : keys) first.push_back(FlxG::bitmap.get(key));
  // Darken the first copy: a second build must show it, not a fresh copy.
  FlxG::bitmap.get(keys[0])->bitmap()->fillRect({0, 0, 256, 116}, 0xFF010203);
  // Taken after the first build and before the second, so the difference is what the second build
  // adds.
  const std::size_t cached = FlxG::bitmap.size();
  build(MOUNTAINS, 24, 150);
  EXPECT_EQ(FlxG::bitmap.size(), cached + 1) << "only the new gradient's picture";
  for (std::size_t n = 0; n < 6; ++n) EXPECT_EQ(FlxG::bitmap.get(keys[n]), first[n]) << n;
  const std::vector<FlxTileblock*> made = bands();
  // The screen was not cleared, so both backdrops are on it and index 6 is band 0 of the second
  // one.
  ASSERT_EQ(made.size(), 12u);
  EXPECT_EQ(made[6]->graphic(), first[0]);
  EXPECT_EQ(made[6]->graphic()->bitmap()->getPixel32(10, 10), 0xFF010203u);
}

// The colours are given once with 0x and once with #, so both spellings have to be understood
// here.
TEST_F(BackgroundTest, TheGradientStaysOnScreenAndNoBandMovesVertically) {
  build(MOUNTAINS, 24, 150, "0xFF102030", "#FFF0E0D0");
  h.draw();
  std::vector<std::uint32_t> columnAtRest;
  for (int y = 0; y < 600; ++y) columnAtRest.push_back(h.pixel(10, y));
  for (const double sy : {-567.0, 4000.0}) {
    // The horizontal scroll stays at 0 in this part: the bands do shift sideways, which would
    // change the column for a reason not under test.
    FlxG::camera->scroll.set(0, sy);
    h.draw();
    for (int y = 0; y < 600; ++y) ASSERT_EQ(h.pixel(10, y), columnAtRest[std::size_t(y)]) << "scroll y " << sy << ", y " << y;
  }
  // Band 5 ends at 566, so the gradient's last 8-pixel step shows below it.
  for (const auto& [sx, sy] : std::vector<std::pair<double, double>>{{0, 0}, {1234, -567}, {-300, 4000}}) {
    SCOPED_TRACE("scroll " + std::to_string(sx) + "," + std::to_string(sy));
    FlxG::camera->scroll.set(sx, sy);
    h.draw();
    for (const int x : {0, 399, 799}) {
      // The gradient is drawn in steps 8 pixels high, so rows 0 to 7 hold exactly the first colour
      // and rows 592 to 599 exactly the second.
      for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(h.pixel(x, y), 0x102030u) << x << "," << y;
        EXPECT_EQ(h.pixel(x, 599 - y), 0xF0E0D0u) << x << "," << 599 - y;
      }
    }
    EXPECT_NE(h.pixel(400, 8), 0x102030u) << "the next step is another colour";
  }
}

TEST_F(BackgroundTest, ABadGradientTextLogsOneLineAndKeepsTheBands) {
  struct Case {
    std::string g1, g2;
  };
  // One unreadable colour is enough to drop the whole gradient, even when the other is good. A
  // leading space already makes a text unreadable.
  for (const Case& c : {Case{"nope", "#ff0000"}, Case{"#ff0000", ""}, Case{"", ""}, Case{" #ff0000", "#00ff00"}}) {
    SCOPED_TRACE("'" + c.g1 + "' '" + c.g2 + "'");
    // Removes the pieces of the round before, which the member count below would otherwise
    // include.
    FlxG::state->clear();
    // Each capture has to be closed by GetCapturedStdout before the next one starts, as googletest
    // allows only one at a time.
    testing::internal::CaptureStdout();
    build(MOUNTAINS, 24, 150, c.g1, c.g2);
    const std::string log = testing::internal::GetCapturedStdout();
    // Compares the whole output, so an additional line from anywhere would fail as well.
    EXPECT_EQ(log, "source/tovrel/Background:38: Invalid background gradient " + c.g1 + " " + c.g2 + "\n");
    EXPECT_EQ(FlxG::state->length, 6) << "no gradient sprite";
    EXPECT_EQ(bands().size(), 6u);
  }
}

TEST_F(BackgroundTest, AMissingOrUnreadablePictureMakesNoBandsButKeepsTheGradient) {
  // Begins like a PNG but breaks off inside the signature, so the file is found and it is the
  // decoding that fails.
  h.addFile("test/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5});
  for (const std::string picture : {"assets/images/no-such-backdrop.png", "test/broken.png", ""}) {
    SCOPED_TRACE(picture);
    FlxG::state->clear();
    testing::internal::CaptureStdout();
    build(picture, 24, 150);
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string line = "source/tovrel/Background:52: Background picture " + picture + " could not be loaded; no bands\n";
    // Searched for and not compared as a whole, since other code may log about the failed load
    // too. The next check makes sure that Background's own prefix occurs only once, by finding it
    // at the same place from both ends.
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("source/tovrel/Background"), log.rfind("source/tovrel/Background")) << "one line of its own";
    EXPECT_TRUE(bands().empty());
    ASSERT_EQ(FlxG::state->length, 1) << "only the gradient";
    h.frame();
    // With no bands in front, both ends of the gradient show in their exact colours.
    EXPECT_EQ(h.pixel(400, 0), 0x3A6FC4u);
    EXPECT_EQ(h.pixel(400, 599), 0xE0E4EEu);
  }
}

}  // namespace
