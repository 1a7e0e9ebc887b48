/*
 * Builds small scenes of sprites, has the harness render them and checks the colours that come out
 * on the screen. A test adds sprites to FlxG::state through addSprite() or addBox(), changes their
 * fields, calls h.draw(), then reads the frame either one pixel at a time or as a colour's
 * bounding box from find(). Sprites reach the frame through the state and global camera, so looped
 * tests that reuse a screen position clear the state before each case. Several tests draw twice on
 * purpose, because a sheet's mirrored copy or its texture may already exist by the second frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "lime/Event.h"
#include "lime/Image.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;
using testsupport::Harness;

constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t BLUE = 0x0000FF;
constexpr std::uint32_t WHITE = 0xFFFFFF;

// The bounding box of every pixel of exactly one RGB colour in the drawn frame.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when none
  int count = 0;
  // Only meaningful after a match: for a missing colour find() leaves left at WIDTH and right at
  // -1, which makes this -WIDTH, not 0.
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool operator==(const Box&) const = default;
};

// Scans the whole frame for an exact match, so pixels blended at an edge or tinted to a nearby
// shade are not counted.
Box find(Harness& h, std::uint32_t rgb) {
  // The box starts inside out, with left and top past the last pixel and right and bottom before
  // the first, so the first match sets all four edges.
  Box box{Harness::WIDTH, Harness::HEIGHT, -1, -1, 0};
  const std::vector<std::uint32_t>& shot = h.screenshot();
  for (int y = 0; y < Harness::HEIGHT; ++y) {
    for (int x = 0; x < Harness::WIDTH; ++x) {
      // The mask drops the top byte, so only red, green and blue are compared.
      if ((shot[std::size_t(y) * Harness::WIDTH + x] & 0xFFFFFF) != rgb) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
      ++box.count;
    }
  }
  return box;
}

// The pixels are given row by row from the top and there must be w * h of them.
lime::Image image(int w, int h, std::vector<std::uint32_t> argb) { return {w, h, std::move(argb)}; }

// A 4x2 picture: left half red, right half blue.
lime::Image halves() {
  const std::uint32_t r = 0xFF000000 | RED, b = 0xFF000000 | BLUE;
  return image(4, 2, {r, r, b, b, r, r, b, b});
}

FlxSprite* addSprite(double x, double y) {
  auto* sprite = FlxG::make<FlxSprite>(x, y);
  // h.draw() shows what the state holds, so a sprite that was made but not added here would be
  // missing from the frame.
  FlxG::state->add(sprite);
  return sprite;
}

FlxSprite* addBox(double x, double y, int w, int h, std::uint32_t rgb) {
  FlxSprite* sprite = addSprite(x, y);
  // The colour constants carry no alpha, so full opacity is put in here; without it the box would
  // be transparent.
  sprite->makeGraphic(w, h, 0xFF000000 | rgb);
  return sprite;
}

// The cursor is hidden (it would sit at the screen's corner) except where it is tested.
class FlxSpriteDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { FlxG::mouse.visible = false; }
  Harness h;
};

TEST_F(FlxSpriteDrawTest, ASpriteIsDrawnAtItsPositionMinusOffset) {
  addBox(100, 50, 10, 8, RED);
  FlxSprite* shifted = addBox(300, 300, 5, 5, BLUE);
  // The offset is subtracted from the position: x is 300 - 20 = 280 and y is 300 + 10 = 310.
  shifted->offset.set(20, -10);
  h.draw();
  // Edges are inclusive: 100 + 10 - 1 = 109 and 50 + 8 - 1 = 57, with 10 * 8 = 80 pixels in all.
  EXPECT_EQ(find(h, RED), (Box{100, 50, 109, 57, 80}));
  EXPECT_EQ(find(h, BLUE), (Box{280, 310, 284, 314, 25}));
  EXPECT_EQ(h.pixel(99, 50), 0u) << "black background";
}

TEST_F(FlxSpriteDrawTest, ScrollFactorDecidesHowFarTheCameraScrollMovesASprite) {
  addBox(100, 100, 4, 4, RED);
  FlxSprite* hud = addBox(200, 100, 4, 4, BLUE);
  hud->scrollFactor.set(0, 0);
  FlxSprite* half = addBox(300, 100, 4, 4, WHITE);
  half->scrollFactor.set(0.5, 0.5);
  // Each sprite moves by scroll times its factor: red by the full (30, 20) to (70, 80), white by
  // half to (285, 90), and blue not at all.
  FlxG::camera->scroll.set(30, 20);
  h.draw();
  EXPECT_EQ(find(h, RED).left, 70);
  EXPECT_EQ(find(h, RED).top, 80);
  EXPECT_EQ(find(h, BLUE).left, 200);
  EXPECT_EQ(find(h, WHITE).left, 285);
  EXPECT_EQ(find(h, WHITE).top, 90);
}

TEST_F(FlxSpriteDrawTest, AlphaAndColourTintBlendTheFrame) {
  struct Case {
    std::uint32_t picture;
    double alpha;
    std::uint32_t tint;
    std::uint32_t expected;
  };
  // Expected is picture times tint, weighted by alpha over the black background. White at alpha
  // 0.5 gives 127.5, close to 0x80, and red tinted by 0x808080 keeps 0x80 in its red channel only.
  const std::vector<Case> cases = {
      {WHITE, 1, 0x00FF00, 0x00FF00},
      {WHITE, 0.5, WHITE, 0x808080},
      {RED, 1, 0x808080, 0x800000},
      {WHITE, 0, WHITE, 0x000000},
  };
  // The cases sit 10 pixels apart and are 4 wide, so all of them fit in a single frame without
  // touching. The second loop must step x the same way to find them again.
  int x = 10;
  for (const Case& c : cases) {
    FlxSprite* s = addBox(x, 10, 4, 4, c.picture);
    s->alpha = c.alpha;
    s->color = c.tint;
    x += 10;
  }
  h.draw();
  x = 10;
  for (const Case& c : cases) {
    const std::uint32_t got = h.pixel(x + 1, 11);
    for (const int shift : {16, 8, 0}) {
      const int channel = int((got >> shift) & 0xFF);
      const int want = int((c.expected >> shift) & 0xFF);
      // The tolerance of 2 allows for the rounding of alpha and tint to 8 bits.
      EXPECT_NEAR(channel, want, 2) << "case at x=" << x << " channel " << shift;
    }
    x += 10;
  }
}

// Locates both halves of the picture, since the outline alone would look the same mirrored. A
// negative scale and flipX cancel each other, as the fourth case shows. At 90 degrees the picture
// becomes 2 wide and 4 high about (102, 101), covering x 101 to 102 and y 99 to 102, with the
// former left half on top.
TEST_F(FlxSpriteDrawTest, NegativeScaleMirrorsAndAngleRotatesAboutTheOrigin) {
  h.addImage("test/halves.png", halves());
  struct Case {
    double scaleX;
    double angle;
    bool flipX;
    Box red;
    Box blue;
  };
  // The 4x2 picture at (100, 100); origin at its centre (102, 101).
  const std::vector<Case> cases = {
      {1, 0, false, {100, 100, 101, 101, 4}, {102, 100, 103, 101, 4}},
      {-1, 0, false, {102, 100, 103, 101, 4}, {100, 100, 101, 101, 4}},
      {1, 0, true, {102, 100, 103, 101, 4}, {100, 100, 101, 101, 4}},
      {-1, 0, true, {100, 100, 101, 101, 4}, {102, 100, 103, 101, 4}},
      {1, 90, false, {101, 99, 102, 100, 4}, {101, 101, 102, 102, 4}},
  };
  for (const Case& c : cases) {
    // The cases share one position, so the previous sprite has to go or its pixels would widen the
    // boxes.
    FlxG::state->clear();
    FlxSprite* s = addSprite(100, 100);
    s->loadGraphic("test/halves.png");
    s->scale.x = c.scaleX;
    s->angle = c.angle;
    s->flipX = c.flipX;
    h.draw();
    EXPECT_EQ(find(h, RED), c.red) << "scale " << c.scaleX << " angle " << c.angle << " flip " << c.flipX;
    EXPECT_EQ(find(h, BLUE), c.blue) << "scale " << c.scaleX << " angle " << c.angle << " flip " << c.flipX;
  }
}

// Three 4x2 frames side by side, each with a left half and a right half of its own colour.
constexpr std::uint32_t FRAME_HALVES[3][2] = {{0xFF0000, 0x0000FF}, {0x00FF00, 0xFFFF00}, {0xFF00FF, 0x00FFFF}};
lime::Image threeFrames() {
  std::vector<std::uint32_t> pixels(12 * 2);
  for (int y = 0; y < 2; ++y) {
    // x / 4 picks the frame and x % 4 / 2 the half: x = 6 is in frame 1, and 6 % 4 / 2 = 1 takes
    // its right colour, 0xFFFF00.
    for (int x = 0; x < 12; ++x) pixels[std::size_t(y) * 12 + x] = 0xFF000000 | FRAME_HALVES[x / 4][x % 4 / 2];
  }
  return image(12, 2, std::move(pixels));
}

// A left-facing sprite is drawn with SDL's flip at first; the mirrored sheet made after
// that frame then gives the same picture with a plain copy.
TEST_F(FlxSpriteDrawTest, ALeftFacingSpriteShowsTheSameFrameFromTheMirroredSheet) {
  h.addImage("test/three.png", threeFrames());
  struct Case {
    int frame;
    double scaleX;
    bool flipX;
    double angle;
    bool mirrored;  // faces left: the frame's right half shows on the left
  };
  // A case counts as mirrored when exactly one of a negative scaleX and flipX holds; the fourth
  // has both and so faces right again.
  const std::vector<Case> cases = {
      {0, 1, false, 0, false}, {1, -1, false, 0, true}, {2, 1, true, 0, true},
      {1, -1, true, 0, false}, {2, -1, false, 90, true},
  };
  bool leftSoFar = false;  // the sheet (shared by the cases) was drawn facing left
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " scale " + std::to_string(c.scaleX) + " flip " +
                 std::to_string(c.flipX) + " angle " + std::to_string(c.angle));
    FlxG::state->clear();
    FlxSprite* s = addSprite(100, 100);
    s->loadGraphic("test/three.png", true, 4, 2);
    s->animation.frameIndex = c.frame;
    s->scale.x = c.scaleX;
    s->flipX = c.flipX;
    s->angle = c.angle;
    // These are the colours expected on the left and right of the screen before any rotation, so a
    // mirrored case swaps the frame's halves.
    const std::uint32_t left = FRAME_HALVES[c.frame][c.mirrored ? 1 : 0];
    const std::uint32_t right = FRAME_HALVES[c.frame][c.mirrored ? 0 : 1];
    // Turned a quarter about its centre (102, 101), the left half lies on top.
    const Box first = c.angle == 0 ? Box{100, 100, 101, 101, 4} : Box{101, 99, 102, 100, 4};
    const Box second = c.angle == 0 ? Box{102, 100, 103, 101, 4} : Box{101, 101, 102, 102, 4};
    // The same checks run on two frames in a row, so a switch from flipping to the mirrored sheet
    // between them must not change the picture.
    for (const char* pass : {"first frame", "later frame"}) {
      SCOPED_TRACE(pass);
      h.draw();
      EXPECT_EQ(find(h, left), first);
      EXPECT_EQ(find(h, right), second);
    }
    // Stays true once set: the cases load the same key, so the mirror made in the second case is
    // still there in the fourth, which faces right.
    leftSoFar = leftSoFar || c.mirrored;
    EXPECT_EQ(s->graphic()->mirror() != nullptr, leftSoFar) << "made once the sheet is drawn facing left";
  }
}

TEST_F(FlxSpriteDrawTest, AMirroredSheetFollowsChangesToItsPixels) {
  FlxSprite* s = addBox(10, 10, 2, 1, RED);
  s->scale.x = -1;
  h.draw();
  // The null check after the pixel change would prove nothing unless a mirror existed first.
  ASSERT_NE(s->graphic()->mirror(), nullptr);
  s->pixels()->setPixel32(0, 0, 0xFF000000 | BLUE);
  EXPECT_EQ(s->graphic()->mirror(), nullptr) << "out of date";
  // This frame is drawn with no mirror available, and the next one after the mirror is back; both
  // must show the new blue pixel.
  h.draw();
  EXPECT_EQ(h.pixel(11, 10), BLUE) << "the picture's left pixel shows on the right";
  EXPECT_EQ(h.pixel(10, 10), RED);
  h.draw();
  EXPECT_NE(s->graphic()->mirror(), nullptr);
  EXPECT_EQ(h.pixel(11, 10), BLUE);
  EXPECT_EQ(h.pixel(10, 10), RED);
}

TEST_F(FlxSpriteDrawTest, ScaleGrowsAboutTheOriginAndUpdateHitboxFollows) {
  FlxSprite* s = addBox(100, 100, 10, 10, RED);
  s->scale.set(2, 3);
  h.draw();
  // The 10x10 box has its centre at (105, 105). Scaled to 20x30 about that point it spans x 95 to
  // 114 and y 90 to 119, which is 600 pixels.
  EXPECT_EQ(find(h, RED), (Box{95, 90, 114, 119, 600}));
  s->updateHitbox();
  EXPECT_EQ(s->width, 20);
  EXPECT_EQ(s->height, 30);
  // The offset is minus half the growth: -(20 - 10) / 2 = -5 and -(30 - 10) / 2 = -10. As the
  // offset is subtracted when drawing, the picture moves from (95, 90) to (100, 100).
  EXPECT_EQ(s->offset, flixel::FlxPoint(-5, -10));
  h.draw();
  EXPECT_EQ(find(h, RED), (Box{100, 100, 119, 129, 600})) << "the picture now covers the hitbox";
}

TEST_F(FlxSpriteDrawTest, ZoomKeepsTheViewCentreAndMovesTheRest) {
  addBox(395, 295, 10, 10, RED);
  addBox(300, 200, 10, 10, BLUE);
  FlxG::camera->zoom = 1.8;
  h.draw();
  const Box centre = find(h, RED);
  // The inclusive edges of a box centred on 400 add up to 2 * 400 - 1 = 799. Testing the sum
  // checks the centre without fixing the exact width, which may round either way from 18.
  EXPECT_EQ(centre.left + centre.right, 799) << "centred on x = 400";
  EXPECT_EQ(centre.top + centre.bottom, 599);
  EXPECT_NEAR(centre.width(), 18, 1);
  const Box off = find(h, BLUE);
  // Distances from the view's centre grow by the zoom: 400 + (300 - 400) * 1.8 = 220 and 300 +
  // (200 - 300) * 1.8 = 120.
  EXPECT_EQ(off.left, 220);
  EXPECT_EQ(off.top, 120);
  EXPECT_NEAR(off.width(), 18, 1);
}

TEST_F(FlxSpriteDrawTest, ChangedPixelsAreUploadedAgain) {
  FlxSprite* s = addBox(10, 10, 2, 2, RED);
  // The first frame shows the old pixels, so the later check sees a change to a picture that has
  // already been drawn.
  h.draw();
  ASSERT_EQ(h.pixel(10, 10), RED);
  s->pixels()->setPixel32(0, 0, 0xFF000000 | BLUE);
  h.draw();
  EXPECT_EQ(h.pixel(10, 10), BLUE);
  EXPECT_EQ(h.pixel(11, 10), RED);
}

TEST_F(FlxSpriteDrawTest, ALoadedImageShowsItsPixels) {
  // The last pixel is white with zero alpha, so a black result on the screen shows that its alpha
  // was respected.
  h.addImage("test/four.png", image(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF}));
  FlxSprite* s = addSprite(40, 30);
  s->loadGraphic("test/four.png");
  h.draw();
  EXPECT_EQ(h.pixel(40, 30), 0xFF0000u);
  EXPECT_EQ(h.pixel(41, 30), 0x00FF00u);
  EXPECT_EQ(h.pixel(40, 31), 0x0000FFu);
  EXPECT_EQ(h.pixel(41, 31), 0u) << "transparent";
  EXPECT_EQ(s->width, 2);
}

TEST_F(FlxSpriteDrawTest, AMissingOrBrokenImageShowsAPlaceholderAndLogs) {
  // Seven bytes are too few for a PNG, whose signature alone takes eight, so this file is found
  // but cannot be decoded.
  h.addFile("test/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  struct Case {
    std::string path;
    bool animated;
    int frameWidth, frameHeight;
    int width, height;
  };
  // The placeholder takes the requested frame size when the load is animated, here 24x20, and is
  // 16x16 otherwise.
  const std::vector<Case> cases = {
      {"assets/images/no-such-image.png", false, 0, 0, 16, 16},
      {"test/broken.png", true, 24, 20, 24, 20},
  };
  for (const Case& c : cases) {
    FlxG::state->clear();
    FlxSprite* s = addSprite(100, 100);
    testing::internal::CaptureStdout();
    s->loadGraphic(c.path, c.animated, c.frameWidth, c.frameHeight);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("flixel/FlxSprite:"), std::string::npos) << log;
    EXPECT_NE(log.find(c.path), std::string::npos) << log;
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->height, c.height);
    h.draw();
    const Box magenta = find(h, 0xFF00FF);
    EXPECT_EQ(magenta.left, 100) << c.path;
    EXPECT_EQ(magenta.right, 100 + c.width - 1) << c.path;
    EXPECT_EQ(h.pixel(100, 100), 0u) << "a black diagonal from the corner";
    // The black diagonal takes away some pixels, so the test asks for more than half: over 128 of
    // the 256 in the 16x16 case.
    EXPECT_GT(magenta.count, c.width * c.height / 2);
  }
  h.step(2);  // the game goes on
}

TEST_F(FlxSpriteDrawTest, ASpriteWithoutAPictureShowsTheDefaultOne) {
  FlxSprite* s = addSprite(60, 60);
  // No graphic is assigned until the sprite is drawn; drawing it is what gives it the default
  // picture and its size.
  EXPECT_EQ(s->graphic(), nullptr);
  h.draw();
  ASSERT_NE(s->graphic(), nullptr);
  EXPECT_EQ(s->width, 16);
  EXPECT_EQ(s->height, 16);
  EXPECT_NE(h.pixel(60, 60), 0u);
  // (75, 75) is the last pixel of a 16x16 picture at (60, 60), and (76, 76) the first one outside
  // it.
  EXPECT_NE(h.pixel(75, 75), 0u);
  EXPECT_EQ(h.pixel(76, 76), 0u);
}

TEST_F(FlxSpriteDrawTest, OnlyExistingVisibleSpritesAreDrawnOverTheBackground) {
  // A background other than black tells an undrawn sprite apart from one painted black.
  FlxG::state->bgColor = 0xFF203040;
  addBox(10, 10, 4, 4, RED)->visible = false;
  addBox(20, 10, 4, 4, BLUE)->kill();
  addBox(30, 10, 4, 4, WHITE);
  h.draw();
  EXPECT_EQ(h.pixel(11, 11), 0x203040u);
  EXPECT_EQ(h.pixel(21, 11), 0x203040u);
  EXPECT_EQ(h.pixel(31, 11), WHITE);
}

TEST_F(FlxSpriteDrawTest, TheCursorIsDrawnOnTopAtThePointerPlusOffset) {
  h.addImage("test/cursor.png", image(2, 2, std::vector<std::uint32_t>(4, 0xFF00FF00)));
  FlxG::mouse.load("test/cursor.png", 2, -1, -3);
  FlxG::mouse.visible = true;
  // The red box spans 40 to 59 both ways, right under the cursor, so finding all 16 green pixels
  // shows that the cursor is drawn later.
  addBox(40, 40, 20, 20, RED);
  lime::Event move;
  move.type = lime::Event::Type::MouseMove;
  move.x = 50;
  move.y = 50;
  FlxG::mouse.handleEvent(move);
  h.frame();
  // The 2x2 image at scale 2 covers 4x4 pixels, starting at 50 - 1 = 49 and 50 - 3 = 47.
  EXPECT_EQ(find(h, 0x00FF00), (Box{49, 47, 52, 50, 16}));
  EXPECT_EQ(FlxG::mouse.x, 50);
  FlxG::camera->scroll.set(100, 0);
  h.step();
  // The pointer has not moved on the screen; its world x is 50 plus the camera's scroll of 100,
  // and is read after a step.
  EXPECT_EQ(FlxG::mouse.x, 150) << "world position through the camera";

  FlxG::mouse.visible = false;
  h.draw();
  EXPECT_EQ(find(h, 0x00FF00).count, 0);
}

}  // namespace
