/*
 * Checks a picture's pixel operations against exact ARGB values, with no window or renderer
 * involved. Tables of cases cover clipping, rounding, clamping and extreme coordinates; each case
 * starts from a fresh bitmap, so that one result cannot hide another. The helper shape() turns a
 * picture into text rows for the tests where only the touched area matters. Two rules run through
 * the tests: an opaque picture keeps alpha at FF whatever is written, and the version number rises
 * when the picture changes but stays put when an operation lies wholly outside it.
 */
#include "openfl/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "lime/Image.h"

namespace {

using openfl::BitmapData;
using openfl::ColorTransform;
using openfl::Rectangle;

// The picture as rows of characters: '.' for `background`, '#' for anything else.
std::string shape(const BitmapData& bitmap, std::uint32_t background) {
  std::string rows;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) rows += bitmap.getPixel32(x, y) == background ? '.' : '#';
    rows += '\n';
  }
  return rows;
}

TEST(BitmapData, StartsFilledAndKeepsOpaquePicturesOpaque) {
  const BitmapData plain(3, 2);
  EXPECT_EQ(plain.width(), 3);
  EXPECT_EQ(plain.height(), 2);
  EXPECT_TRUE(plain.transparent());
  EXPECT_EQ(plain.pixels(), std::vector<std::uint32_t>(6, 0xFFFFFFFF));
  BitmapData opaque(2, 2, false, 0x00123456);
  // The fill has alpha 00, but an opaque picture stores FF there; the later setPixel32 with alpha
  // 10 is treated the same way. The transparent picture below keeps the 10.
  EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF123456u);
  opaque.setPixel32(0, 0, 0x10ABCDEF);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
  BitmapData clear(2, 2, true, 0);
  clear.setPixel32(0, 0, 0x10ABCDEF);
  EXPECT_EQ(clear.getPixel32(0, 0), 0x10ABCDEFu);
}

TEST(BitmapData, BadSizesGiveAnEmptyPicture) {
  testing::internal::CaptureStdout();
  const BitmapData negative(-1, 4);
  // One pixel over the side limit is refused as a whole: both sides become 0 and no pixels are
  // allocated, rather than the width being cut down to fit.
  const BitmapData huge(lime::MAX_IMAGE_SIDE + 1, 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("openfl/BitmapData:"), std::string::npos);
  EXPECT_EQ(negative.width(), 0);
  EXPECT_EQ(huge.height(), 0);
  EXPECT_TRUE(huge.pixels().empty());
}

TEST(BitmapData, FillRectClipsToThePicture) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    Rectangle rect;
    std::string shape;
  } cases[] = {
      {{1, 1, 2, 1}, "....\n.##.\n...."},
      {{-2, -2, 4, 4}, "##..\n##..\n...."},
      {{3, 2, 10, 10}, "....\n....\n...#"},
      {{-100, 1, 1000, 1}, "....\n####\n...."},
      {{4, 0, 2, 2}, "....\n....\n...."},
      {{1, 1, -1, 1}, "....\n....\n...."},
      {{0.6, 0.4, 1, 1}, ".#..\n....\n...."},
      {{nan, 0, 2, 1}, "....\n....\n...."},
      {{0, 0, inf, 1}, "####\n....\n...."},
  };
  // Corners are rounded to whole pixels: (0.6, 0.4) with size 1x1 becomes column 1, row 0. An
  // infinite width fills to the right edge, while a NaN position or a negative width draws
  // nothing.
  for (const auto& c : cases) {
    BitmapData bitmap(4, 3, true, 0);
    bitmap.fillRect(c.rect, 0xFF00FF00);
    EXPECT_EQ(shape(bitmap, 0), c.shape + "\n") << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
  }
}

TEST(BitmapData, SetAndGetPixel) {
  BitmapData bitmap(3, 3, true, 0);
  bitmap.setPixel(1, 2, 0x00ABCDEF);
  // setPixel takes RGB only and makes the pixel opaque, even though it held alpha 0 before.
  EXPECT_EQ(bitmap.getPixel32(1, 2), 0xFFABCDEFu);
  bitmap.setPixel32(2, 0, 0x80112233);
  EXPECT_EQ(bitmap.getPixel(2, 0), 0x112233u);
  EXPECT_EQ(bitmap.getPixel32(2, 0), 0x80112233u);
  const std::uint64_t before = bitmap.version();
  // Each point is just outside an edge or at the limits of int. Reads there give 0 and writes are
  // dropped.
  for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 3}, {0, -1}, {INT32_MIN, INT32_MAX}}) {
    bitmap.setPixel32(x, y, 0xFFFFFFFF);
    EXPECT_EQ(bitmap.getPixel32(x, y), 0u);
  }
  EXPECT_EQ(bitmap.version(), before);
  // An unchecked index would wrap: (3, 0) in a picture 3 wide is the same slot as (0, 1). The
  // count shows that no such stray write happened.
  EXPECT_EQ(std::count(bitmap.pixels().begin(), bitmap.pixels().end(), 0xFFFFFFFFu), 0);
}

TEST(BitmapData, ColorTransformClampsEachChannel) {
  const struct {
    ColorTransform transform;
    std::uint32_t before, after;
  } cases[] = {
      {{}, 0x80402010, 0x80402010},
      {{0.5, 0.5, 0.5, 1, 0, 0, 0, 0}, 0xFFFF8001, 0xFF7F4000},
      {{1, 1, 1, 1, 255, -255, 10, 0}, 0x80102030, 0x80FF003A},
      {{2, 2, 2, 0.5, 0, 0, 0, 0}, 0xFF90A0B0, 0x7FFFFFFF},
      {{1, 1, 1, 0, 0, 0, 0, 0x40}, 0xFF000000, 0x40000000},
      {{-1, 1, 1, 1, 0, 0, 0, 0}, 0xFF800000, 0xFF000000},
  };
  // Each channel is multiplied, then offset, then clamped to 0 to 255 with the fraction dropped:
  // 255 * 0.5 is 127.5 and becomes 7F, 0x10 + 255 becomes FF, and 0x20 - 255 becomes 00. The
  // transform lists the red, green, blue and alpha multipliers first, then the four offsets in the
  // same order.
  for (const auto& c : cases) {
    BitmapData bitmap(2, 1, true, c.before);
    bitmap.colorTransform({0, 0, 1, 1}, c.transform);
    EXPECT_EQ(bitmap.getPixel32(0, 0), c.after) << std::hex << c.before;
    EXPECT_EQ(bitmap.getPixel32(1, 0), c.before) << "outside the rectangle";
  }
  BitmapData opaque(1, 1, false, 0xFF102030);
  opaque.colorTransform({0, 0, 1, 1}, {1, 1, 1, 0, 0, 0, 0, 0});
  // An alpha multiplier of 0 would clear a transparent picture's alpha; here it stays FF.
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF102030u);
}

TEST(BitmapData, CloneIsIndependent) {
  BitmapData original(2, 2, false, 0xFF112233);
  const auto copy = original.clone();
  original.setPixel(0, 0, 0xFFFFFF);
  copy->setPixel(1, 1, 0x000000);
  EXPECT_EQ(copy->getPixel(0, 0), 0x112233u);
  EXPECT_EQ(original.getPixel(1, 1), 0x112233u);
  EXPECT_FALSE(copy->transparent());
  EXPECT_EQ(copy->width(), 2);
}

TEST(BitmapData, EveryChangeBumpsTheVersion) {
  BitmapData bitmap(4, 4);
  std::uint64_t last = bitmap.version();
  // Also moves `last` forward, so each check covers only the step since the one before it and must
  // be called exactly once per step.
  const auto changed = [&] {
    const bool bumped = bitmap.version() > last;
    last = bitmap.version();
    return bumped;
  };
  bitmap.fillRect({0, 0, 1, 1}, 0);
  EXPECT_TRUE(changed());
  bitmap.setPixel(1, 1, 0);
  EXPECT_TRUE(changed());
  // A transform that leaves the values as they are still counts as a change.
  bitmap.colorTransform({0, 0, 4, 4}, {});
  EXPECT_TRUE(changed());
  bitmap.copyPixels(bitmap, {0, 0, 2, 2}, 2, 2);
  EXPECT_TRUE(changed());
  bitmap.writablePixels()[0] = 5;
  EXPECT_TRUE(changed());
  bitmap.fillRect({10, 10, 1, 1}, 0);
  EXPECT_FALSE(changed());
  bitmap.dispose();
  EXPECT_TRUE(changed());
  EXPECT_EQ(bitmap.width(), 0);
  // A disposed picture has size 0 and can still be used: the fill does nothing and the read gives
  // 0.
  bitmap.fillRect({0, 0, 4, 4}, 0);
  EXPECT_EQ(bitmap.getPixel32(0, 0), 0u);
}

TEST(BitmapData, CopyPixelsClipsBothPictures) {
  BitmapData source(3, 3, true, 0xFF00FF00);
  BitmapData target(4, 3, true, 0);
  // Clipping to the source leaves its 2x2 corner from (1, 1). At destination row -1 the upper of
  // those rows falls off the top and the lower one lands on row 0, columns 2 and 3.
  target.copyPixels(source, {1, 1, 5, 5}, 2, -1);
  EXPECT_EQ(shape(target, 0), "..##\n....\n....\n");
  // Destination column -2 leaves only source column 2, which lands on column 0; only source row 0
  // fits, on row 2.
  target.copyPixels(source, {0, 0, 3, 3}, -2, 2);
  EXPECT_EQ(shape(target, 0), "..##\n....\n#...\n");
}

// The source rectangle's own top-left lands on the destination point, even where it
// hangs off the source; nothing is read or written outside either picture.
TEST(BitmapData, CopyPixelsPutsTheRectanglesCornerOnTheDestination) {
  struct Case {
    Rectangle from;
    int destX;
    int destY;
    std::vector<std::uint32_t> row;
  };
  const std::uint32_t a = 0xFF000001, b = 0xFF000002, c = 0xFF000003;
  const Case cases[] = {
      {{0, 0, 3, 1}, 1, 0, {0, a, b, c}},
      {{-1, 0, 3, 1}, 0, 0, {0, a, b, 0}},
      {{-2, -1, 5, 2}, 0, -1, {0, 0, a, b}},
      {{1, 0, 5, 1}, 0, 0, {b, c, 0, 0}},
      {{0, 0, 3, 1}, std::numeric_limits<int>::min(), 0, {0, 0, 0, 0}},
      {{0, 0, 3, 1}, 0, std::numeric_limits<int>::min(), {0, 0, 0, 0}},
      {{0, 0, 3, 1}, std::numeric_limits<int>::max(), 0, {0, 0, 0, 0}},
  };
  BitmapData source(3, 1, true, 0);
  for (int x = 0; x < 3; ++x) source.setPixel32(x, 0, 0xFF000001 + static_cast<std::uint32_t>(x));
  // With a rectangle starting at x = -1 and destination 0, target column 0 matches the missing
  // source column -1 and stays 0, so `a` lands on column 1. The extreme destinations must copy
  // nothing, and adding a width to the largest int would overflow if it were done in int.
  for (const Case& k : cases) {
    BitmapData target(4, 1, true, 0);
    target.copyPixels(source, k.from, k.destX, k.destY);
    EXPECT_EQ(target.pixels(), k.row) << k.from.x << "," << k.from.y << " to " << k.destX << "," << k.destY;
  }
}

TEST(BitmapData, CopyPixelsWithinOnePictureReadsTheOldPixels) {
  BitmapData strip(4, 1, true, 0);
  strip.setPixel32(0, 0, 0xFF000001);
  strip.setPixel32(1, 0, 0xFF000002);
  // Source and target overlap by two pixels. Copying left to right in place would read pixels
  // already overwritten and smear the first one over the whole strip.
  strip.copyPixels(strip, {0, 0, 3, 1}, 1, 0);
  EXPECT_EQ(strip.pixels(), (std::vector<std::uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0}));
}

TEST(BitmapData, CopyPixelsMergesAlpha) {
  BitmapData source(1, 1, true, 0x80FF0000);
  BitmapData target(1, 1, true, 0xFF0000FF);
  target.copyPixels(source, {0, 0, 1, 1}, 0, 0, true);
  // Source alpha 0x80 is 128 of 255, so red gives 128 (80) and the blue beneath keeps 127 (7F).
  // Over an empty pixel the source colour comes through as FF, not darkened to 80, because colours
  // are stored without alpha multiplied in.
  EXPECT_EQ(target.getPixel32(0, 0), 0xFF80007Fu);
  BitmapData empty(1, 1, true, 0);
  empty.copyPixels(source, {0, 0, 1, 1}, 0, 0, true);
  EXPECT_EQ(empty.getPixel32(0, 0), 0x80FF0000u);
}

TEST(BitmapData, FromImageTakesTheImagePixels) {
  const auto bitmap = BitmapData::fromImage({2, 1, {0x01020304, 0xFF000000}});
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixels(), (std::vector<std::uint32_t>{0x01020304, 0xFF000000}));
  EXPECT_TRUE(bitmap->transparent());
  testing::internal::CaptureStdout();
  // A 2x2 image needs four pixels but has three, so the result is null and a line is logged.
  EXPECT_FALSE(BitmapData::fromImage({2, 2, {1, 2, 3}}));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("openfl/BitmapData:"), std::string::npos);
}

}  // namespace
