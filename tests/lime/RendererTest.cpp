/*
 * Draws into small hidden windows and compares pixels read back from the frame. A Window is made
 * from JSON attributes and hands out its Renderer, which creates the textures; a frame then goes
 * from clear() through draw() and fillRect() to readPixels() and present(). Many cases pin down
 * shortcuts that must not show in the picture: the postponed frame fill, copies cut into opaque
 * bands, and drawing straight to the window. The last tests cover textures that outlive their
 * renderer and the attributes a Window accepts.
 */
#include "lime/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lime/Window.h"
#include "lime/ScopedEnv.h"

namespace {

// Alpha is in the top byte, as in the pixels readPixels returns, so the two compare directly.
constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

// Turning `hardware` off asks for the software renderer, which the first test confirms it got.
nlohmann::json hiddenWindow(int width, int height) {
  return {{"width", width}, {"height", height}, {"hidden", true}, {"context", {{"hardware", false}}}};
}

// A hidden 64x48 window on SDL's dummy driver, with a frame read back on demand.
class RendererTest : public testing::Test {
 protected:
  lime::Window window{hiddenWindow(64, 48)};
  // Bound to the window above, so `window` must stay declared first: members are initialised in
  // that order.
  lime::Renderer& renderer = window.renderer();

  // Reads the whole frame on each call and picks one pixel, row by row: (10, 5) in a frame 64 wide
  // is index 330. at() throws for a row below the frame, but an x beyond the width lands in the
  // next row.
  std::uint32_t pixel(int x, int y) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> frame = renderer.readPixels(w, h);
    return frame.at(static_cast<std::size_t>(y) * w + x);
  }
};

// True when every channel of `actual` is within `tolerance` of `expected`.
testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance)
      return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return testing::AssertionSuccess();
}

TEST_F(RendererTest, MakesASoftwareRendererOnTheDummyDriver) {
  EXPECT_TRUE(renderer.software());
  EXPECT_FALSE(renderer.name().empty());
  // The logical size starts out as the window's own size.
  EXPECT_EQ(renderer.logicalWidth(), 64);
  EXPECT_EQ(renderer.logicalHeight(), 48);
  EXPECT_EQ(window.width(), 64);
  EXPECT_EQ(window.height(), 48);
}

TEST_F(RendererTest, ReadPixelsReturnsTheLogicalFrame) {
  // clear() takes a colour without alpha, and the frame comes back fully opaque.
  renderer.clear(0x123456);
  int w = 0, h = 0;
  const std::vector<std::uint32_t> frame = renderer.readPixels(w, h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  ASSERT_EQ(frame.size(), 64u * 48u);
  EXPECT_EQ(frame.front(), 0xFF123456u);
  EXPECT_EQ(frame.back(), 0xFF123456u);
}

TEST_F(RendererTest, DrawsATextureAtItsPosition) {
  const std::uint32_t pixels[] = {RED, GREEN, BLUE, WHITE};
  const auto texture = renderer.createTexture(2, 2, pixels);
  renderer.clear(0);
  // An empty source rectangle stands for the whole texture.
  renderer.draw(*texture, {}, {10, 5, 2, 2});
  EXPECT_EQ(pixel(10, 5), RED);
  EXPECT_EQ(pixel(11, 5), GREEN);
  EXPECT_EQ(pixel(10, 6), BLUE);
  EXPECT_EQ(pixel(11, 6), WHITE);
  // Just left and just right of the picture the frame must still be black.
  EXPECT_EQ(pixel(9, 5), 0xFF000000u);
  EXPECT_EQ(pixel(12, 6), 0xFF000000u);
}

TEST_F(RendererTest, DrawsOnlyTheSourceRectangle) {
  const std::uint32_t pixels[] = {RED, GREEN, BLUE, WHITE};
  const auto texture = renderer.createTexture(2, 2, pixels);
  renderer.clear(0);
  // One white texel is stretched over four pixels; mixing in its neighbours would colour some of
  // them.
  renderer.draw(*texture, {1, 1, 1, 1}, {3, 3, 2, 2});
  for (const auto& [x, y] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}}) EXPECT_EQ(pixel(x, y), WHITE);
}

// Tinting white gives the tint itself. Red at half alpha over blue gives about 128 of each,
// 0x800080, and alpha 0 leaves the blue exactly as it was.
TEST_F(RendererTest, TintAndAlphaMultiplyAndBlend) {
  const std::uint32_t white[] = {WHITE}, red[] = {RED};
  const auto whiteTexture = renderer.createTexture(1, 1, white);
  const auto redTexture = renderer.createTexture(1, 1, red);
  renderer.clear(0x0000FF);
  lime::DrawOptions tinted;
  tinted.tint = 0x804020;
  renderer.draw(*whiteTexture, {}, {1, 1, 1, 1}, tinted);
  lime::DrawOptions half;
  half.alpha = 0.5f;
  renderer.draw(*redTexture, {}, {2, 1, 1, 1}, half);
  lime::DrawOptions none;
  none.alpha = 0;
  renderer.draw(*redTexture, {}, {3, 1, 1, 1}, none);
  EXPECT_TRUE(near(pixel(1, 1), 0xFF804020));
  EXPECT_TRUE(near(pixel(2, 1), 0xFF800080));
  EXPECT_EQ(pixel(3, 1), BLUE);
}

TEST_F(RendererTest, TransparentTexturePixelsLeaveTheFrame) {
  // The clear pixel still carries full red, which would show if its alpha were ignored.
  const std::uint32_t pixels[] = {0x00FF0000, RED};
  const auto texture = renderer.createTexture(2, 1, pixels);
  renderer.clear(0x00FF00);
  renderer.draw(*texture, {}, {0, 0, 2, 1});
  EXPECT_EQ(pixel(0, 0), GREEN);
  EXPECT_EQ(pixel(1, 0), RED);
}

TEST_F(RendererTest, RotatesAQuarterTurnClockwiseAboutTheOrigin) {
  // 4x2: left half red, right half green. Turned about its centre (22, 21) it covers
  // x 21..22 and y 19..22, red on top.
  const std::uint32_t pixels[] = {RED, RED, GREEN, GREEN, RED, RED, GREEN, GREEN};
  const auto texture = renderer.createTexture(4, 2, pixels);
  renderer.clear(0);
  lime::DrawOptions turned;
  turned.angle = 90;
  // The origin is measured from the destination's corner, so (2, 1) in a picture at (20, 20) turns
  // it about (22, 21).
  turned.originX = 2;
  turned.originY = 1;
  renderer.draw(*texture, {}, {20, 20, 4, 2}, turned);
  for (const auto& [x, y] : {std::pair{21, 19}, {22, 19}, {21, 20}, {22, 20}}) EXPECT_EQ(pixel(x, y), RED) << x << "," << y;
  for (const auto& [x, y] : {std::pair{21, 21}, {22, 21}, {21, 22}, {22, 22}}) EXPECT_EQ(pixel(x, y), GREEN) << x << "," << y;
  // Both points lie inside the picture as it was before the turn, so black here shows it has moved
  // away.
  EXPECT_EQ(pixel(20, 20), 0xFF000000u);
  EXPECT_EQ(pixel(23, 21), 0xFF000000u);
}

TEST_F(RendererTest, FlipsHorizontally) {
  const std::uint32_t pixels[] = {RED, GREEN};
  const auto texture = renderer.createTexture(2, 1, pixels);
  renderer.clear(0);
  lime::DrawOptions flipped;
  // The flip swaps the picture's columns but leaves the destination where it is.
  flipped.flipX = true;
  renderer.draw(*texture, {}, {0, 0, 2, 1}, flipped);
  EXPECT_EQ(pixel(0, 0), GREEN);
  EXPECT_EQ(pixel(1, 0), RED);
}

// Unlike clear(), fillRect() takes an alpha in the top byte. The first rectangle covers x 4 to 6
// and y 4 to 5, so (7, 5) is just outside; white at 0x80 over black gives about 0x80.
TEST_F(RendererTest, FillRectBlendsItsColour) {
  renderer.clear(0x000000);
  renderer.fillRect({4, 4, 3, 2}, 0xFFFFFF00);
  renderer.fillRect({10, 4, 1, 1}, 0x80FFFFFF);
  EXPECT_EQ(pixel(4, 4), 0xFFFFFF00u);
  EXPECT_EQ(pixel(6, 5), 0xFFFFFF00u);
  EXPECT_EQ(pixel(7, 5), 0xFF000000u);
  EXPECT_TRUE(near(pixel(10, 4), 0xFF808080));
}

TEST_F(RendererTest, UploadReplacesTheTexturePixels) {
  const std::uint32_t before[] = {RED}, after[] = {BLUE};
  const auto texture = renderer.createTexture(1, 1, before);
  texture->upload(after);
  renderer.clear(0);
  renderer.draw(*texture, {}, {0, 0, 1, 1});
  EXPECT_EQ(pixel(0, 0), BLUE);
}

// A texture is opaque only if each of its pixels has full alpha, and one made without pixels is
// not. The answer must follow every upload: if the texture still counted as opaque after `holed`,
// its clear pixel could be copied over the green instead of blended.
TEST_F(RendererTest, OpacityIsDecidedAtEachUploadAndATransparentPictureBlendsAgain) {
  const std::uint32_t solid[] = {RED, RED}, holed[] = {RED, 0x00FF0000};
  const auto texture = renderer.createTexture(2, 1, solid);
  EXPECT_TRUE(texture->opaque());
  EXPECT_FALSE(renderer.createTexture(2, 1, holed)->opaque());
  EXPECT_FALSE(renderer.createTexture(2, 1, nullptr)->opaque());
  renderer.clear(0x00FF00);
  renderer.draw(*texture, {}, {0, 0, 2, 1});
  EXPECT_EQ(pixel(1, 0), RED);
  texture->upload(holed);
  EXPECT_FALSE(texture->opaque());
  // The frame still shows red from the first draw, so it is filled again before the second.
  renderer.clear(0x00FF00);
  renderer.draw(*texture, {}, {0, 0, 2, 1});
  EXPECT_EQ(pixel(0, 0), RED);
  EXPECT_EQ(pixel(1, 0), GREEN) << "the transparent pixel leaves the frame as it was";
}

// A 6x20 picture: rows 0-2 clear, 3-12 opaque, 13-15 half transparent, 16-19 clear
// but for one pixel at (4, 18).
std::vector<std::uint32_t> bandedPicture() {
  std::vector<std::uint32_t> pixels(6 * 20, 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 6; ++x) {
      std::uint32_t& p = pixels[std::size_t(y) * 6 + x];
      // Each opaque pixel has its own colour: columns are 16 apart in every channel and the row
      // number is added to blue, so a copy cut at the wrong column shows.
      if (y >= 3 && y <= 12) p = 0xFF000000u | std::uint32_t(0x101010 * (x + 1) + y);
      if (y >= 13 && y <= 15) p = 0x80FF0000u;
    }
  }
  pixels[18 * 6 + 4] = WHITE;
  return pixels;
}

// Content is the smallest rectangle around the pixels that are not fully clear: rows 3 to 18, the
// last only because of the single white pixel, give a height of 16. The band's `bottom` is one
// past its last row, hence 13 for rows 3 to 12. White with zero alpha has no content at all.
TEST_F(RendererTest, APictureRecordsItsContentAndItsOpaqueBands) {
  const std::vector<std::uint32_t> banded = bandedPicture();
  const auto texture = renderer.createTexture(6, 20, banded.data());
  int x = 0, y = 0, w = 0, h = 0;
  texture->content(x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 3, 6, 16}));
  ASSERT_EQ(texture->opaqueBandCount(), 1);
  EXPECT_EQ(texture->opaqueBand(0).top, 3);
  EXPECT_EQ(texture->opaqueBand(0).bottom, 13);
  const std::vector<std::uint32_t> none(4, 0x00FFFFFF);
  renderer.createTexture(2, 2, none.data())->content(x, y, w, h);
  EXPECT_EQ(w * h, 0);
}

// However a copy is cut into its content and its opaque bands, the frame shows what one
// blended copy of the whole picture would.
TEST_F(RendererTest, CopiesCutIntoContentAndBandsShowTheWholePicture) {
  const std::vector<std::uint32_t> banded = bandedPicture();
  const auto texture = renderer.createTexture(6, 20, banded.data());
  // Each case cuts the picture differently. The part starting at row 5 takes rows 5 to 16, so its
  // band must shrink to the 8 rows from 5 to 12. The part from the clear rows stops at column 3,
  // just short of the white pixel in column 4, and must draw nothing.
  const struct {
    const char* name;
    lime::FRect src, dst;
  } cases[] = {
      {"whole", {}, {10, 10, 6, 20}},
      {"partly off the top-left", {}, {-2, -5, 6, 20}},
      {"a part starting inside the band", {1, 5, 4, 12}, {20, 2, 4, 12}},
      {"a part of the clear rows only", {0, 16, 4, 4}, {30, 2, 4, 4}},
      {"scaled twice", {}, {40, 4, 12, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.clear(0x204060);
    renderer.draw(*texture, c.src, c.dst);
    // A source without a width means the whole picture.
    const lime::FRect src = c.src.w > 0 ? c.src : lime::FRect{0, 0, 6, 20};
    // One scale serves both axes, so a new case has to stretch width and height alike, as 12x40
    // does for 6x20.
    const float scale = c.dst.w / src.w;
    for (int py = 0; py < 48; ++py) {
      for (int px = 0; px < 64; ++px) {
        std::uint32_t want = 0xFF204060;
        // Maps a frame pixel back into the picture. In the doubled case row 11 gives (11 - 4) / 2
        // = 3.5, which is picture row 3, the first opaque one.
        const float u = (float(px) - c.dst.x) / scale, v = (float(py) - c.dst.y) / scale;
        if (u >= 0 && v >= 0 && u < src.w && v < src.h) {
          const std::uint32_t p = banded[std::size_t(src.y + std::floor(v)) * 6 + std::size_t(src.x + std::floor(u))];
          const std::uint32_t a = p >> 24;
          want = 0xFF000000u;
          for (const int shift : {16, 8, 0}) {
            // The usual blend over the frame's colour, in whole numbers: half-transparent red over
            // 0x20 gives (255 * 128 + 32 * 127) / 255 = 143.
            const std::uint32_t mixed = (((p >> shift) & 0xFF) * a + ((0x204060u >> shift) & 0xFF) * (255 - a)) / 255;
            want |= mixed << shift;
          }
        }
        ASSERT_TRUE(near(pixel(px, py), want)) << px << "," << py;
      }
    }
    renderer.present();
  }
}

// clear() is done by the first call that needs it; whatever comes before that must
// not change what the frame shows.
TEST_F(RendererTest, TheFrameFillShowsUnderWhateverDoesNotCoverItOpaquely) {
  std::vector<std::uint32_t> opaque(64 * 48, BLUE);
  const auto cover = renderer.createTexture(64, 48, opaque.data());
  // Each case names the colours expected at the corner and in the middle. The whole-area fill with
  // zero alpha is there because covering everything is not enough to skip the frame's colour: the
  // fill must be opaque too.
  const struct {
    const char* name;
    std::function<void()> draw;
    std::uint32_t corner;  // at (0, 0)
    std::uint32_t middle;  // at (32, 24)
  } cases[] = {
      {"nothing drawn", [] {}, 0xFF102030, 0xFF102030},
      {"an opaque fill of the whole area", [&] { renderer.fillRect({0, 0, 64, 48}, 0xFFFF0000); }, RED, RED},
      {"a fill of part of it", [&] { renderer.fillRect({16, 12, 32, 24}, 0xFFFF0000); }, 0xFF102030, RED},
      {"a blended fill of the whole area",
       [&] { renderer.fillRect({0, 0, 64, 48}, 0x00FF0000); }, 0xFF102030, 0xFF102030},
      {"an opaque picture over all of it", [&] { renderer.draw(*cover, {}, {0, 0, 64, 48}); }, BLUE, BLUE},
      {"an opaque picture short of the corner", [&] { renderer.draw(*cover, {}, {1, 0, 64, 48}); }, 0xFF102030, BLUE},
      {"an opaque picture drawn at half alpha",
       [&] {
         lime::DrawOptions half;
         // Half of blue and half of 0x102030 give 0x08, 0x10 and 0x97, the expected 0x081097;
         // without the frame's colour underneath, the red and green would differ.
         half.alpha = 0.5f;
         renderer.draw(*cover, {}, {0, 0, 64, 48}, half);
       },
       0xFF081097, 0xFF081097},
      {"an opaque picture turned off the corner",
       [&] {
         lime::DrawOptions turned;
         // Turned by 45 degrees about the middle, the picture no longer reaches (0, 0): measured
         // along its width, the corner is about 39.6 from the centre, and the picture ends at 32.
         turned.angle = 45;
         turned.originX = 32;
         turned.originY = 24;
         renderer.draw(*cover, {}, {0, 0, 64, 48}, turned);
       },
       0xFF102030, BLUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.clear(0x102030);
    c.draw();
    // When nothing has been drawn, this read is the first call that needs the fill.
    EXPECT_TRUE(near(pixel(0, 0), c.corner));
    EXPECT_TRUE(near(pixel(32, 24), c.middle));
    renderer.present();
  }
}

// A logical size other than the window's makes the renderer draw into a target first, and going
// back to 64x48 ends that. The answer is checked after clear(), once the new frame has begun.
TEST_F(RendererTest, DrawsStraightToTheWindowOnlyWhileItHasTheLogicalSize) {
  renderer.clear(0);
  EXPECT_FALSE(renderer.drawsThroughTarget());
  renderer.present();
  renderer.setLogicalSize(32, 24);
  renderer.clear(0x0000FF);
  EXPECT_TRUE(renderer.drawsThroughTarget());
  int w = 0, h = 0;
  EXPECT_EQ(renderer.readPixels(w, h).size(), 32u * 24u);
  renderer.present();
  // (31, 23) is the last pixel of the 32x24 frame, read after it was presented.
  EXPECT_EQ(pixel(31, 23), BLUE) << "the frame shown stays readable";
  renderer.setLogicalSize(64, 48);
  renderer.clear(0x00FF00);
  EXPECT_FALSE(renderer.drawsThroughTarget());
  EXPECT_EQ(renderer.readPixels(w, h).size(), 64u * 48u);
  renderer.present();
  EXPECT_EQ(pixel(63, 47), GREEN);
}

// Both calls still return a texture, so a caller can draw it and upload to it without a check; the
// bad size shows up only as a line on standard output.
TEST_F(RendererTest, BadTextureSizesGiveATextureThatDrawsNothing) {
  testing::internal::CaptureStdout();
  const auto empty = renderer.createTexture(0, 5, nullptr);
  const auto huge = renderer.createTexture(100000, 1, nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("lime/Renderer:"), std::string::npos);
  renderer.clear(0x00FF00);
  renderer.draw(*empty, {}, {0, 0, 10, 10});
  renderer.draw(*huge, {}, {0, 0, 10, 10});
  empty->upload(nullptr);
  EXPECT_EQ(pixel(0, 0), GREEN);
}

TEST_F(RendererTest, LetterboxesALogicalSizeAndMapsWindowPositionsIntoIt) {
  renderer.setLogicalSize(32, 12);  // scaled by 2 to 64x24, with bars of 12 above and below
  int w = 0, h = 0;
  renderer.clear(0xFF0000);
  EXPECT_EQ(renderer.readPixels(w, h).size(), 32u * 12u);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 12);
  // x is halved, and y loses the 12-pixel bar before it is halved. Positions outside the picture
  // are held at its edges: (70, 47) would be (35, 17.5) and becomes (32, 12), where the far edge
  // itself is allowed.
  const struct {
    float x, y, logicalX, logicalY;
  } cases[] = {{32, 24, 16, 6}, {0, 12, 0, 0}, {64, 36, 32, 12}, {0, 0, 0, 0}, {70, 47, 32, 12}};
  for (const auto& c : cases) {
    float x = c.x, y = c.y;
    renderer.toLogical(x, y);
    EXPECT_FLOAT_EQ(x, c.logicalX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(y, c.logicalY) << c.x << "," << c.y;
  }
}

// The first window, and its renderer with it, ends before the texture does. Uploading to the
// texture, drawing it elsewhere and destroying it must all work without that renderer.
TEST(RendererLifetime, ATextureOutlivingItsRendererIsSafeAndDrawsNothingElsewhere) {
  const std::uint32_t red[] = {RED};
  std::unique_ptr<lime::Texture> orphan;
  {
    lime::Window first(hiddenWindow(16, 16));
    orphan = first.renderer().createTexture(1, 1, red);
  }
  orphan->upload(red);
  lime::Window second(hiddenWindow(16, 16));
  second.renderer().clear(0x00FF00);
  // The draw would cover the whole frame, so green at (0, 0) proves nothing was drawn.
  second.renderer().draw(*orphan, {}, {0, 0, 16, 16});
  const auto other = second.renderer().createTexture(1, 1, red);
  int w = 0, h = 0;
  EXPECT_EQ(second.renderer().readPixels(w, h).at(0), GREEN);
  orphan.reset();
}

TEST(Window, TakesItsAttributesAndDefaults) {
  lime::Window plain(nlohmann::json{{"hidden", true}});
  EXPECT_EQ(plain.width(), 800);
  EXPECT_EQ(plain.height(), 600);
  EXPECT_EQ(plain.frameRate(), 60);
  EXPECT_EQ(plain.background(), 0u);
  EXPECT_FALSE(plain.fullscreen());

  // An explicit null for `x` is accepted, and the colour is read from the nested `context` object.
  lime::Window set(nlohmann::json{{"hidden", true}, {"title", "Test"}, {"width", 320}, {"height", 200}, {"frameRate", 30},
                    {"x", nullptr}, {"context", {{"background", 0x336699}, {"vsync", false}}}});
  EXPECT_EQ(set.title(), "Test");
  EXPECT_EQ(set.width(), 320);
  EXPECT_EQ(set.height(), 200);
  EXPECT_EQ(set.frameRate(), 30);
  EXPECT_EQ(set.background(), 0x336699u);
}

// A string for a number, a negative height and a zero frame rate each fall back to the default
// instead of throwing.
TEST(Window, WrongAttributeKindsTakeTheDefaults) {
  lime::Window odd(nlohmann::json{{"hidden", true}, {"width", "wide"}, {"height", -4}, {"frameRate", 0},
                    {"context", {{"background", "red"}}}});
  EXPECT_EQ(odd.width(), 800);
  EXPECT_EQ(odd.height(), 600);
  EXPECT_EQ(odd.frameRate(), 60);
  EXPECT_EQ(odd.background(), 0u);
}

TEST(Window, AnUnknownVideoDriverThrowsSdlsReason) {
  // Set before the window is made, and put back when the test ends so that later windows get the
  // driver they had.
  const testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "nonexistent");
  try {
    lime::Window window(nlohmann::json{{"hidden", true}});
    FAIL() << "a window was made";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("nonexistent"), std::string::npos) << e.what();
  }
}

}  // namespace
