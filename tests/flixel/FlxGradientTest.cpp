/*
 * Checks gradient pictures by reading single pixels back, so band edges, direction and blending
 * are pinned to exact places. The bitmap tests call the generator directly and compare whole ARGB
 * values, allowing a gap of one per channel where rounding may differ. The sprite test takes the
 * longer path: the picture becomes a cached graphic on a sprite, is added to the state, drawn
 * through a scrolled camera and read from the harness screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGradient.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"

namespace {

using flixel::FlxColor;
using flixel::FlxG;
using flixel::FlxGradient;

constexpr std::uint32_t A = 0xFF102030;
constexpr std::uint32_t B = 0xFF90A0B0;

// Returns the largest difference over the four 8-bit channels, alpha included. Channels become int
// before the subtraction because an unsigned difference would wrap: 0x50 against 0x51 must give 1.
int channelGap(std::uint32_t a, std::uint32_t b) {
  int gap = 0;
  for (const int shift : {0, 8, 16, 24}) gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return gap;
}

class FlxGradientTest : public ::testing::Test {
 protected:
  void TearDown() override { FlxG::reset(); }
};

TEST_F(FlxGradientTest, TheDefaultRunsTopToBottomInBandsOfTheChunkSize) {
  const auto bitmap = FlxGradient::createGradientBitmapData(800, 600, {A, B}, 8);
  ASSERT_EQ(bitmap->width(), 800);
  ASSERT_EQ(bitmap->height(), 600);
  EXPECT_EQ(bitmap->getPixel32(0, 0), A);
  EXPECT_EQ(bitmap->getPixel32(799, 7), A);
  EXPECT_EQ(bitmap->getPixel32(0, 599), B);
  EXPECT_EQ(bitmap->getPixel32(799, 592), B);
  // 600 rows in chunks of 8 make 75 bands. From A to B each colour channel climbs 128 over 74
  // steps, about 1.7 a band, so neighbouring bands must differ even after rounding.
  for (int band = 0; band < 75; ++band) {
    const std::uint32_t colour = bitmap->getPixel32(0, band * 8);
    for (int row = band * 8; row < band * 8 + 8; ++row) {
      // Using the row as x as well samples along a diagonal, so a band that is not uniform across
      // its width can be caught too.
      ASSERT_EQ(bitmap->getPixel32(row % 800, row), colour) << "row " << row;
    }
    if (band > 0) {
      ASSERT_NE(colour, bitmap->getPixel32(0, band * 8 - 1)) << "band " << band;
    }
  }
  // Band 37 of 0 to 74 is exactly half-way: 0x10 and 0x90 meet at 0x50, and the other channels
  // likewise.
  EXPECT_LE(channelGap(bitmap->getPixel32(400, 37 * 8), 0xFF506070), 1);
}

// 0 runs left to right, 90 top to bottom, 180 right to left and 270 bottom to top. A chunk size of
// 1 puts the pure end colours on the outermost pixels.
TEST_F(FlxGradientTest, RotationTurnsTheRun) {
  const struct {
    int rotation;
    int firstX, firstY, lastX, lastY;  // a pixel on the first colour's edge, and on the last colour's
  } cases[] = {{0, 0, 20, 63, 20}, {90, 20, 0, 20, 47}, {180, 63, 20, 0, 20}, {270, 20, 47, 20, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation));
    const auto bitmap = FlxGradient::createGradientBitmapData(64, 48, {A, B}, 1, c.rotation);
    EXPECT_EQ(bitmap->getPixel32(c.firstX, c.firstY), A);
    EXPECT_EQ(bitmap->getPixel32(c.lastX, c.lastY), B);
  }
}

TEST_F(FlxGradientTest, ColoursAreEvenlySpacedAndBlendedAsAsked) {
  const auto three = FlxGradient::createGradientBitmapData(4, 101, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  EXPECT_EQ(three->getPixel32(1, 50), 0xFF00FF00u);
  EXPECT_EQ(three->getPixel32(1, 100), 0xFF0000FFu);
  const auto direct = FlxGradient::createGradientBitmapData(1, 3, {0xFF000000, 0xFFFFFFFF}, 1, 90, true);
  const auto linear = FlxGradient::createGradientBitmapData(1, 3, {0xFF000000, 0xFFFFFFFF}, 1, 90, false);
  EXPECT_LE(channelGap(direct->getPixel32(0, 1), 0xFF808080), 1);
  // Half-way in linear light encodes to about 0xBC in sRGB, while a direct blend of the stored
  // values gives 0x80.
  EXPECT_LE(channelGap(linear->getPixel32(0, 1), 0xFFBCBCBC), 1);
  const auto translucent = FlxGradient::createGradientBitmapData(1, 3, {0x00FF0000, 0xFFFF0000});
  // Alpha blends along with the colours, and red must read back as full FF rather than scaled down
  // by the half alpha.
  EXPECT_LE(channelGap(translucent->getPixel32(0, 1), 0x80FF0000), 1);
}

TEST_F(FlxGradientTest, BadInputGivesAnEmptyOrClearPictureAndALogLine) {
  testing::internal::CaptureStdout();
  const auto none = FlxGradient::createGradientBitmapData(8, 8, {});
  const auto flat = FlxGradient::createGradientBitmapData(0, 8, {A, B});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(none->width(), 8);
  EXPECT_EQ(none->getPixel32(4, 4), 0u);
  EXPECT_EQ(flat->width(), 0);
  EXPECT_NE(out.find("flixel/FlxGradient:"), std::string::npos);
  EXPECT_NE(out.find("at least one colour"), std::string::npos) << out;
  EXPECT_NE(out.find("0x8 gradient"), std::string::npos) << out;
}

TEST(FlxGradientSpriteTest, AGradientSpriteFixedOnScreenShowsBothEdgesWhereverTheCameraIs) {
  testsupport::Harness h;
  // Keeps the cursor out of the pixels read below.
  FlxG::mouse.visible = false;
  flixel::FlxSprite* sprite = FlxGradient::createGradientFlxSprite(FlxG::width, FlxG::height, {A, B}, 8);
  ASSERT_NE(sprite->graphic(), nullptr);
  EXPECT_EQ(FlxG::bitmap.get(sprite->graphic()->key()), sprite->graphic());
  EXPECT_EQ(sprite->width, 800);
  EXPECT_EQ(sprite->height, 600);
  // With a zero scroll factor the camera's scroll has no effect on the sprite, so screen row 0
  // still shows the first band.
  sprite->scrollFactor.set(0, 0);
  FlxG::state->add(sprite);
  FlxG::camera->scroll.set(1234, -567);
  h.draw();
  // Screen pixels are compared without alpha, hence the mask.
  EXPECT_EQ(h.pixel(10, 0), A & 0xFFFFFF);
  EXPECT_EQ(h.pixel(790, 7), A & 0xFFFFFF);
  EXPECT_EQ(h.pixel(10, 599), B & 0xFFFFFF);
  // Row 8 is the first row of the second band.
  EXPECT_NE(h.pixel(10, 8), A & 0xFFFFFF);
}

}  // namespace
