/*
 * Checks the bitmap texts that PixelText::create makes, first by their fields and then by the
 * pixels they put on the screen. The drawing tests share one path: create a text, add it to
 * FlxG::state by hand, call h.draw(), then read a box back with area(). The box is read anew after
 * a change, since area() copies the screen as it stands. Colours are compared exactly, which works
 * because the glyphs are drawn without smoothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flixel/FlxBitmapFont.h"
#include "flixel/FlxBitmapText.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "support/Harness.h"
#include "ui/PixelText.h"

namespace {

using flixel::FlxBitmapText;
using flixel::FlxG;
using testsupport::Harness;
using ui::PixelText;

// Screen pixels are compared without alpha, while textColor carries it: 0xFFFFFFFF there reads
// back as 0xFFFFFF here.
constexpr std::uint32_t WHITE = 0xFFFFFF;

class PixelTextTest : public ::testing::Test {
 protected:
  void SetUp() override { FlxG::mouse.visible = false; }

  // Screen pixels of the box (x, y, w, h), row by row.
  std::vector<std::uint32_t> area(int x, int y, int w, int h) {
    std::vector<std::uint32_t> pixels;
    for (int row = y; row < y + h; ++row) {
      // The height parameter h hides the fixture's harness of the same name, so the harness needs
      // this->.
      for (int column = x; column < x + w; ++column) pixels.push_back(this->h.pixel(column, row));
    }
    return pixels;
  }

  Harness h;
};

TEST_F(PixelTextTest, MakesAWhiteUnsmoothedTextInTheCurrentScreen) {
  struct Case {
    FlxBitmapText* text;
    std::string content;
    double x, y, scale, width, height;
  };
  // Width and height are those after scaling: "Back" is 23 by 7 at size 1 and 46 by 14 at size 2.
  // An empty text measures 0 by 0 at both sizes.
  const std::vector<Case> cases = {
      {PixelText::create(nullptr), "", 0, 0, 1, 0, 0},
      {PixelText::create(), "", 0, 0, 1, 0, 0},
      {PixelText::create("Back"), "Back", 0, 0, 1, 23, 7},
      {PixelText::create("Back", 0, 0, 2), "Back", 0, 0, 2, 46, 14},
      {PixelText::create(std::string("Arrows: 7"), 10.5, 20, 2), "Arrows: 7", 10.5, 20, 2, 106, 14},
      {PixelText::create("", 10, 10, 2), "", 10, 10, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content + " at size " + std::to_string(c.scale));
    ASSERT_NE(c.text, nullptr);
    EXPECT_EQ(c.text->text(), c.content);
    EXPECT_EQ(c.text->x, c.x);
    EXPECT_EQ(c.text->y, c.y);
    EXPECT_EQ(c.text->scale, flixel::FlxPoint(c.scale, c.scale));
    EXPECT_EQ(c.text->width, c.width);
    EXPECT_EQ(c.text->height, c.height);
    EXPECT_TRUE(c.text->useTextColor);
    EXPECT_EQ(c.text->textColor, 0xFFFFFFFFu);
    EXPECT_FALSE(c.text->antialiasing);
    EXPECT_EQ(c.text->font(), flixel::FlxBitmapFont::getDefaultFont());
    EXPECT_TRUE(c.text->autoSize());
    EXPECT_EQ(c.text->alignment(), flixel::FlxTextAlign::LEFT);
    EXPECT_EQ(c.text->ownerStore(), &FlxG::state->store());
    EXPECT_TRUE(FlxG::state->members.empty()) << "the caller adds the text, not create";
  }
}

// Size 2 is size 1 with every pixel doubled: no smoothing, nothing shifted.
TEST_F(PixelTextTest, SizeTwoDoublesEveryPixel) {
  const std::string words = "Instructions: Jim (the bird)";
  FlxBitmapText* small = PixelText::create(words, 10, 10);
  FlxBitmapText* large = PixelText::create(words, 10, 40, 2);
  FlxG::state->add(small);
  FlxG::state->add(large);
  h.draw();
  const int w = int(small->width);
  const int ht = int(small->height);
  ASSERT_EQ(w, 167);
  const std::vector<std::uint32_t> once = area(10, 10, w, ht);
  const std::vector<std::uint32_t> twice = area(10, 40, 2 * w, 2 * ht);
  int lit = 0;
  int wrong = 0;
  for (int y = 0; y < 2 * ht; ++y) {
    for (int x = 0; x < 2 * w; ++x) {
      // Both halvings round down, so each 2 by 2 block maps to one small pixel: x = 5, y = 3 reads
      // row 1, column 2, which is once[167 + 2].
      const std::uint32_t want = once[std::size_t(y / 2) * w + std::size_t(x / 2)];
      wrong += twice[std::size_t(y) * 2 * w + std::size_t(x)] != want;
      lit += want == WHITE;
    }
  }
  EXPECT_EQ(wrong, 0);
  // Two blank boxes would match as well, so some white is required. Each white pixel of the small
  // text counts four times here.
  EXPECT_GT(lit, 400) << "white glyphs were drawn";
  EXPECT_EQ(h.pixel(10 + 2 * w, 40), 0u);
  EXPECT_EQ(h.pixel(10, 40 + 2 * ht), 0u);
}

TEST_F(PixelTextTest, ChangingTheTextColourRecolours) {
  FlxBitmapText* line = PixelText::create("Right Stick: Aim bow", 33, 70, 2);
  FlxG::state->add(line);
  h.draw();
  const std::vector<std::uint32_t> white = area(33, 70, int(line->width), int(line->height));
  line->textColor = 0xFF222222;
  h.draw();
  const std::vector<std::uint32_t> dark = area(33, 70, int(line->width), int(line->height));
  int lit = 0;
  for (std::size_t i = 0; i < white.size(); ++i) {
    // There must be two values and no blend between them, or the exact mapping to the new colour
    // could not hold.
    ASSERT_TRUE(white[i] == WHITE || white[i] == 0) << i;
    EXPECT_EQ(dark[i], white[i] == WHITE ? 0x222222u : 0u) << i;
    lit += white[i] == WHITE;
  }
  EXPECT_GT(lit, 200);
}

// The HUD's texts start empty at (10, 10) and are filled later: they show exactly what a
// text made with that content shows, at the same place.
TEST_F(PixelTextTest, AnEmptyTextFilledLaterDrawsWhereItWasPut) {
  FlxBitmapText* later = PixelText::create("", 10, 10, 2);
  FlxG::state->add(later);
  h.draw();
  later->setText("Arrows: 1000");
  h.draw();
  const std::vector<std::uint32_t> filled = area(0, 0, 200, 40);
  // Clearing takes the first text off the screen before its twin is drawn. It is still read below,
  // so clear() must leave the object itself alive.
  FlxG::state->clear();
  FlxG::state->add(PixelText::create("Arrows: 1000", 10, 10, 2));
  h.draw();
  EXPECT_EQ(area(0, 0, 200, 40), filled);
  EXPECT_EQ(later->width, 142);
  EXPECT_EQ(later->height, 14);
  EXPECT_EQ(h.pixel(10, 10 + 2 * 3), WHITE) << "the 'A' crossbar starts at the left edge";
}

}  // namespace
